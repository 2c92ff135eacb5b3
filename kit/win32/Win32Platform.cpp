// The Win32 platform: the message loop and modal loops on the UI thread's queue, calls from
// other threads through a message-only window, PNG decoding with GDI+; and the application
// object that starts it all.
#include "kit/win32/Win32Platform.h"

#include "kit/win32/Win32Fonts.h"
#include "kit/win32/Win32Image.h"
#include "kit/win32/Win32PlatformImpl.h"
#include "kit/win32/Win32WindowHost.h"

namespace {

constexpr UINT kCallsMessage = WM_APP + 1;  // pending calls to run
constexpr UINT kWakeMessage = WM_APP + 2;   // look at the loops' end conditions again

}  // namespace

// ---------------------------------------------------------------------------------------------
// Platform

CWin32Platform::CWin32Platform() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = InvokerProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"QuorinKitInvoker";
    RegisterClassW(&wc);
    // Posted messages land in the queue of the thread that constructs this object, so that must be
    // the thread that later runs the loops.
    m_hInvoker = CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
    SetWindowLongPtrW(m_hInvoker, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

CWin32Platform::~CWin32Platform() {
    CloseCalls();
    DestroyWindow(m_hInvoker);
}

LRESULT CALLBACK CWin32Platform::InvokerProc(HWND hwnd, UINT msg, WPARAM w, LPARAM l) {
    // Null for messages sent while CreateWindowExW is still running, before the constructor stores
    // the pointer; those take the default path.
    auto* self = reinterpret_cast<CWin32Platform*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (self && msg == kCallsMessage) {
        self->ProcessPendingCalls();
        return 0;
    }
    // Nothing to do here: the message's arrival has already made GetMessageW return, and the loop
    // then tests its condition again.
    if (msg == kWakeMessage) return 0;
    return DefWindowProcW(hwnd, msg, w, l);
}

std::unique_ptr<IWindowHost> CWin32Platform::CreateHost(WindowImplBase* window, WindowImplBase* owner) {
    return std::make_unique<CWin32WindowHost>(*this, window, owner);
}

bool CWin32Platform::PumpOne() {
    MSG msg;
    const BOOL r = GetMessageW(&msg, nullptr, 0, 0);
    // Zero is WM_QUIT and -1 a failure; both end the pumping.
    if (r <= 0) return false;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
    return true;
}

int CWin32Platform::MessageLoop() {
    while (!IsQuitPosted()) {
        // The system's own quit (WM_QUIT from elsewhere) ends the program as ours does.
        if (!PumpOne()) PostQuit(0);
    }
    return TakeQuit();
}

void CWin32Platform::ModalLoop(const std::function<bool()>& done) {
    // The quit is left posted here and taken only in MessageLoop, so one quit unwinds nested modal
    // loops and then the main loop. A condition that already holds returns without blocking.
    while (!IsQuitPosted() && !done()) {
        if (!PumpOne()) PostQuit(0);
    }
}

// PumpOne blocks until a message comes, so a condition changed outside message handling would go
// unnoticed without this.
void CWin32Platform::WakeLoops() { PostMessageW(m_hInvoker, kWakeMessage, 0, 0); }

// Addressed to a window rather than to the thread, so that loops run by the system, such as a
// message box's, dispatch it too.
void CWin32Platform::WakeForCalls() { PostMessageW(m_hInvoker, kCallsMessage, 0, 0); }

std::shared_ptr<IUIImage> CWin32Platform::DecodeImage(const unsigned char* data, size_t size, UIColor mask) {
    IStream* stream = SHCreateMemStream(data, static_cast<UINT>(size));
    if (!stream) return nullptr;
    std::unique_ptr<Gdiplus::Bitmap> decoded(Gdiplus::Bitmap::FromStream(stream));
    stream->Release();
    // FromStream can return an object for data it failed to decode, so the status is checked too.
    if (!decoded || decoded->GetLastStatus() != Gdiplus::Ok) return nullptr;
    // A copy in 32-bit ARGB that owns its pixels (the decoded one reads from the stream).
    const INT w = static_cast<INT>(decoded->GetWidth());
    const INT h = static_cast<INT>(decoded->GetHeight());
    auto bitmap = std::make_unique<Gdiplus::Bitmap>(w, h, PixelFormat32bppARGB);
    {
        Gdiplus::Graphics g(bitmap.get());
        // Copies alpha as it is instead of blending; the explicit size passed to DrawImage keeps
        // the picture's resolution (DPI) from scaling it.
        g.SetCompositingMode(Gdiplus::CompositingModeSourceCopy);
        g.DrawImage(decoded.get(), 0, 0, w, h);
    }
    if (mask != 0) {
        // Pixels of the mask colour become transparent.
        Gdiplus::BitmapData bits;
        Gdiplus::Rect all(0, 0, w, h);
        if (bitmap->LockBits(&all, Gdiplus::ImageLockModeRead | Gdiplus::ImageLockModeWrite, PixelFormat32bppARGB,
                             &bits) == Gdiplus::Ok) {
            for (INT y = 0; y < h; ++y) {
                auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(bits.Scan0) + y * bits.Stride);
                // Alpha is ignored on both sides: with mask 0xFFFF00FF a pixel 0x80FF00FF also
                // matches and becomes 0.
                for (INT x = 0; x < w; ++x)
                    if ((row[x] | 0xFF000000u) == (mask | 0xFF000000u)) row[x] = 0;
            }
            bitmap->UnlockBits(&bits);
        }
    }
    return std::make_shared<CWin32Image>(std::move(bitmap));
}

// ---------------------------------------------------------------------------------------------
// Application

struct CWin32Application::CImpl {
    CImpl() {
        INITCOMMONCONTROLSEX icc{sizeof icc, ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
        InitCommonControlsEx(&icc);
        Gdiplus::GdiplusStartupInput input;
        Gdiplus::GdiplusStartup(&token, &input, nullptr);
        platform = std::make_unique<CWin32Platform>();
    }
    ~CImpl() {
        // The order matters: the platform and the fonts go first, since GDI+ objects must be gone
        // before GdiplusShutdown.
        platform.reset();
        Win32Fonts().Clear();
        Gdiplus::GdiplusShutdown(token);
    }
    ULONG_PTR token = 0;
    std::unique_ptr<CWin32Platform> platform;
};

CWin32Application::CWin32Application() : m_pImpl(std::make_unique<CImpl>()) { SetUIPlatform(m_pImpl->platform.get()); }

CWin32Application::~CWin32Application() {
    // Runs before m_pImpl is destroyed, so no dangling platform stays installed; another one
    // installed since is left alone.
    if (GetUIPlatform() == m_pImpl->platform.get()) SetUIPlatform(nullptr);
}

IPlatform& CWin32Application::Platform() { return *m_pImpl->platform; }
