// The Win32 platform: the message loop and modal loops on the UI thread's queue, calls from
// other threads through a message-only window, PNG decoding with GDI+, the system's message
// box, file dialogs and ShellExecuteW; and the application object that starts it all.
#include "kit/win32/Win32Platform.h"

#include "kit/win32/Win32Internal.h"


#include "kit/WindowImplBase.h"

namespace {

constexpr UINT kCallsMessage = WM_APP + 1;  // pending calls to run
constexpr UINT kWakeMessage = WM_APP + 2;   // look at the loops' end conditions again

HWND OwnerHandle(WindowImplBase* owner) {
    if (!owner) return nullptr;
    auto* host = dynamic_cast<CWin32WindowHost*>(owner->GetHost());
    return host && !host->IsDestroyed() ? host->Handle() : nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Desktop services

int CWin32Desktop::MessageBox(const std::string& text, const std::string& caption, unsigned flags) {
    if (!m_platform.IsUiThread()) {
        int answer = DefaultMessageBoxAnswer(flags);
        m_platform.RunOnUiThread([&] { answer = MessageBox(text, caption, flags); }, true);
        return answer;
    }
    // The kit's flags and answers are the system's values.
    const UINT type = flags & (MB_TYPEMASK | MB_ICONMASK | MB_DEFMASK);
    const int answer = MessageBoxW(nullptr, WideText(text).c_str(), WideText(caption).c_str(), type);
    return answer != 0 ? answer : DefaultMessageBoxAnswer(flags);
}

void CWin32Desktop::SetDialogLanguage(const std::string& locale) { m_bChinese = locale.rfind("zh", 0) == 0; }

bool CWin32Desktop::ChooseFile(WindowImplBase* owner, bool save, const std::string& title, const TFileFilter& filter,
                               const std::string& startFolder, std::string& path) {
    if (!m_platform.IsUiThread()) {
        bool result = false;
        m_platform.RunOnUiThread([&] { result = ChooseFile(owner, save, title, filter, startFolder, path); }, true);
        return result;
    }
    // "Name\0Pattern\0\0"
    std::wstring filterText = WideText(filter.sName) + L'\0' + WideText(filter.sPattern) + L'\0' + L'\0';
    const std::wstring titleText = WideText(title);
    std::wstring folder = WideText(startFolder);
    if (folder.empty()) {
        // The program's own folder, as the tool's dialogs start there.
        wchar_t exe[MAX_PATH * 4] = {};
        const DWORD n = GetModuleFileNameW(nullptr, exe, static_cast<DWORD>(std::size(exe)));
        folder.assign(exe, n);
        const size_t slash = folder.find_last_of(L"\\/");
        folder = slash == std::wstring::npos ? std::wstring() : folder.substr(0, slash + 1);
    }
    wchar_t file[MAX_PATH * 4] = {};
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof ofn;
    // A disabled owner (a modal dialog is open over it) would leave the dialog without input.
    HWND hOwner = OwnerHandle(owner);
    ofn.hwndOwner = hOwner && IsWindowEnabled(hOwner) ? hOwner : nullptr;
    ofn.lpstrFilter = filterText.c_str();
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = file;
    ofn.nMaxFile = static_cast<DWORD>(std::size(file));
    ofn.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    ofn.lpstrTitle = titleText.c_str();
    // Open: only an existing file in an existing folder. Save: ask before overwriting an
    // existing file and before creating a new one; unusual names are not refused. With a save
    // name the questions are asked here, about the name the file is saved under (the
    // system's would ask about the typed one), and No brings the dialog back.
    const bool ownQuestions = save && filter.fnSaveName;
    ofn.Flags = save ? (OFN_READONLY | OFN_NOVALIDATE | (ownQuestions ? 0 : OFN_OVERWRITEPROMPT | OFN_CREATEPROMPT))
                     : (OFN_READONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST);
    for (;;) {
        const BOOL ok = save ? GetSaveFileNameW(&ofn) : GetOpenFileNameW(&ofn);
        if (!ok || file[0] == 0) return false;
        if (!ownQuestions) {
            path = Utf8Text(file);
            return true;
        }
        const std::string named = filter.fnSaveName(Utf8Text(file));
        const std::wstring wide = WideText(named);
        const DWORD attributes = GetFileAttributesW(wide.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) continue;
        const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
        std::wstring question;
        if (exists) {
            const size_t slash = wide.find_last_of(L"\\/");
            const std::wstring name = slash == std::wstring::npos ? wide : wide.substr(slash + 1);
            question = name + (m_bChinese ? L" 已存在。\n要替换它吗？" : L" already exists.\nDo you want to replace it?");
        } else {
            question = WideText(CreateFileQuestion(m_bChinese));
        }
        const UINT type = MB_YESNO | (exists ? MB_ICONWARNING | MB_DEFBUTTON2 : MB_ICONQUESTION);
        if (MessageBoxW(ofn.hwndOwner, question.c_str(), titleText.c_str(), type) == IDYES) {
            path = named;
            return true;
        }
    }
}

bool CWin32Desktop::OpenUrl(const std::string& url) {
    if (!m_platform.IsUiThread()) {
        m_platform.RunOnUiThread([this, url] { OpenUrl(url); }, false);
        return true;
    }
    // The handler is started on its own; nothing here waits for it.
    const auto r = reinterpret_cast<INT_PTR>(
        ShellExecuteW(nullptr, L"open", WideText(url).c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    return r > 32;
}

// ---------------------------------------------------------------------------------------------
// Platform

CWin32Platform::CWin32Platform() : m_uiThread(std::this_thread::get_id()) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = InvokerProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"QuorinKitInvoker";
    RegisterClassW(&wc);
    m_hInvoker = CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
    SetWindowLongPtrW(m_hInvoker, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

CWin32Platform::~CWin32Platform() {
    std::deque<TCall> abandoned;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bClosed = true;
        abandoned.swap(m_calls);
    }
    // Callers still waiting are let go; their calls no longer run.
    for (TCall& call : abandoned) Release(call.state);
    DestroyWindow(m_hInvoker);
}

LRESULT CALLBACK CWin32Platform::InvokerProc(HWND hwnd, UINT msg, WPARAM w, LPARAM l) {
    auto* self = reinterpret_cast<CWin32Platform*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (self && msg == kCallsMessage) {
        self->ProcessPendingCalls();
        return 0;
    }
    if (msg == kWakeMessage) return 0;
    return DefWindowProcW(hwnd, msg, w, l);
}

std::unique_ptr<IWindowHost> CWin32Platform::CreateHost(WindowImplBase* window, WindowImplBase* owner) {
    return std::make_unique<CWin32WindowHost>(*this, window, owner);
}

bool CWin32Platform::PumpOne() {
    MSG msg;
    const BOOL r = GetMessageW(&msg, nullptr, 0, 0);
    if (r <= 0) return false;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
    return true;
}

int CWin32Platform::MessageLoop() {
    while (!m_bQuit.load()) {
        // The system's own quit (WM_QUIT from elsewhere) ends the program as ours does.
        if (!PumpOne()) PostQuit(0);
    }
    // The loop takes the quit message, as GetMessage does.
    m_bQuit = false;
    return m_nQuitCode;
}

void CWin32Platform::ModalLoop(const std::function<bool()>& done) {
    while (!m_bQuit.load() && !done()) {
        if (!PumpOne()) PostQuit(0);
    }
}

void CWin32Platform::PostQuit(int code) {
    if (!IsUiThread()) {
        RunOnUiThread([this, code] { PostQuit(code); }, false);
        return;
    }
    m_nQuitCode = code;
    m_bQuit = true;
    WakeLoops();
}

void CWin32Platform::WakeLoops() { PostMessageW(m_hInvoker, kWakeMessage, 0, 0); }

void CWin32Platform::Release(const std::shared_ptr<TCallState>& state) {
    if (!state) return;
    {
        std::lock_guard<std::mutex> lock(state->mutex);
        state->bDone = true;
    }
    state->cv.notify_all();
}

void CWin32Platform::RunOnUiThread(std::function<void()> fn, bool wait) {
    if (!fn) return;
    if (wait && IsUiThread()) {
        fn();
        return;
    }
    std::shared_ptr<TCallState> state = wait ? std::make_shared<TCallState>() : nullptr;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_bClosed) return;  // the platform is going away: nothing runs any more
        m_calls.push_back({std::move(fn), state});
        if (!m_bWakePosted) {
            m_bWakePosted = true;
            PostMessageW(m_hInvoker, kCallsMessage, 0, 0);
        }
    }
    if (!state) return;
    std::unique_lock<std::mutex> lock(state->mutex);
    state->cv.wait(lock, [&] { return state->bDone; });
}

void CWin32Platform::ProcessPendingCalls() {
    if (!IsUiThread()) return;
    {
        // Calls queued from now on post a wake-up of their own, so that a call that runs a
        // nested loop does not hold up the ones behind it.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bWakePosted = false;
    }
    for (;;) {
        TCall call;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_calls.empty()) return;
            call = std::move(m_calls.front());
            m_calls.pop_front();
        }
        call.fn();
        Release(call.state);
    }
}

std::shared_ptr<IUIImage> CWin32Platform::DecodeImage(const unsigned char* data, size_t size, UIColor mask) {
    IStream* stream = SHCreateMemStream(data, static_cast<UINT>(size));
    if (!stream) return nullptr;
    std::unique_ptr<Gdiplus::Bitmap> decoded(Gdiplus::Bitmap::FromStream(stream));
    stream->Release();
    if (!decoded || decoded->GetLastStatus() != Gdiplus::Ok) return nullptr;
    // A copy in 32-bit ARGB that owns its pixels (the decoded one reads from the stream).
    const INT w = static_cast<INT>(decoded->GetWidth());
    const INT h = static_cast<INT>(decoded->GetHeight());
    auto bitmap = std::make_unique<Gdiplus::Bitmap>(w, h, PixelFormat32bppARGB);
    {
        Gdiplus::Graphics g(bitmap.get());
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
        platform.reset();
        Win32Fonts().Clear();
        Gdiplus::GdiplusShutdown(token);
    }
    ULONG_PTR token = 0;
    std::unique_ptr<CWin32Platform> platform;
};

CWin32Application::CWin32Application() : m_pImpl(std::make_unique<CImpl>()) { SetUIPlatform(m_pImpl->platform.get()); }

CWin32Application::~CWin32Application() {
    if (GetUIPlatform() == m_pImpl->platform.get()) SetUIPlatform(nullptr);
}

IPlatform& CWin32Application::Platform() { return *m_pImpl->platform; }
