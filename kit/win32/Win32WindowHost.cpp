// One kit window on a WS_POPUP window: GDI+ painting into a back buffer, mouse and keys to
// the kit, the caption drag, the rounded region, native tooltips, the EDIT control laid over
// an edit while it is edited and the drop-down list of a combo.
#include "kit/win32/Win32WindowHost.h"

#include <algorithm>

#include "kit/UIControls.h"
#include "kit/UIResource.h"
#include "kit/WindowImplBase.h"
#include "kit/win32/Win32Accessible.h"
#include "kit/win32/Win32Fonts.h"
#include "kit/win32/Win32Image.h"
#include "kit/win32/Win32PlatformImpl.h"
#include "kit/win32/Win32Renderer.h"
#include "kit/win32/Win32Text.h"

namespace {

const wchar_t kWindowClass[] = L"QuorinKitWindow";
const wchar_t kDropClass[] = L"QuorinKitDropDown";
constexpr int kDropDownRows = 10;
constexpr int kDefaultItemHeight = 20;
constexpr UIColor kListBack = 0xFFFFFFFF;
constexpr UIColor kListBorder = 0xFF7F9DB9;
constexpr UIColor kListHot = 0xFFCCE8FF;
constexpr UIColor kListSelected = 0xFFE5F3FF;

void RegisterClasses() {
    static bool s_bDone = false;
    if (s_bDone) return;
    s_bDone = true;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_DBLCLKS;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.hIcon = LoadIconW(wc.hInstance, MAKEINTRESOURCEW(1));
    wc.lpszClassName = kWindowClass;
    wc.lpfnWndProc = DefWindowProcW;  // replaced per window by the host's procedure
    RegisterClassExW(&wc);
    wc.style = CS_DROPSHADOW;
    wc.lpszClassName = kDropClass;
    RegisterClassExW(&wc);
}

CDuiPoint PointOf(LPARAM l) { return {GET_X_LPARAM(l), GET_Y_LPARAM(l)}; }

// The kit's keys (numbered as the virtual keys); 0 for keys it does not use.
int KeyOf(WPARAM vk) {
    const int key = static_cast<int>(vk);
    if (IsUIKeyChar(key)) return key;
    switch (vk) {
    case VK_TAB: return UIKEY_TAB;
    case VK_RETURN: return UIKEY_RETURN;
    case VK_ESCAPE: return UIKEY_ESCAPE;
    case VK_SPACE: return UIKEY_SPACE;
    case VK_UP: return UIKEY_UP;
    case VK_DOWN: return UIKEY_DOWN;
    case VK_LEFT: return UIKEY_LEFT;
    case VK_RIGHT: return UIKEY_RIGHT;
    case VK_HOME: return UIKEY_HOME;
    case VK_END: return UIKEY_END;
    case VK_F4: return UIKEY_F4;
    case VK_F10: return UIKEY_F10;
    default: return 0;
    }
}

bool ShiftDown() { return (GetKeyState(VK_SHIFT) & 0x8000) != 0; }
bool AltDown() { return (GetKeyState(VK_MENU) & 0x8000) != 0; }

// Alt with a letter, and F10, come as system keys; the kit takes those of its menus. Alt+F4
// stays the system's close.
int SystemKeyOf(WPARAM vk) {
    const int key = KeyOf(vk);
    return key == UIKEY_F10 || (IsUIKeyChar(key) && AltDown()) || (key == UIKEY_DOWN && AltDown()) ? key : 0;
}

// Paints into a 32-bit back buffer and copies it to dc in one go (no flicker). GDI+ draws on
// a bitmap of its own rather than on a device context: on a device context Wine hands the
// text to GDI, which ignores the rendering hint and draws it much thinner than GDI+ does.
template <typename F>
void PaintBuffered(HDC dc, int cx, int cy, F&& paint) {
    if (cx <= 0 || cy <= 0) return;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = cx;
    info.bmiHeader.biHeight = -cy;  // top-down rows, as GDI+ lays them out
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bmp = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bmp) return;
    {
        Gdiplus::Bitmap surface(cx, cy, cx * 4, PixelFormat32bppRGB, static_cast<BYTE*>(bits));
        Gdiplus::Graphics g(&surface);
        CWin32Renderer r(g);
        paint(r);
    }
    HDC mem = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(mem, bmp);
    BitBlt(dc, 0, 0, cx, cy, mem, 0, 0, SRCCOPY);
    SelectObject(mem, old);
    DeleteDC(mem);
    DeleteObject(bmp);
}

}  // namespace

CWin32WindowHost::CWin32WindowHost(CWin32Platform& platform, WindowImplBase* window, WindowImplBase* owner)
    : m_platform(platform), m_pWindow(window) {
    RegisterClasses();
    HWND hOwner = nullptr;
    if (owner)
        if (auto* host = dynamic_cast<CWin32WindowHost*>(owner->GetHost())) hOwner = host->Handle();
    // No frame: the skin draws the caption and its buttons. WS_SYSMENU and WS_MINIMIZEBOX
    // give the taskbar's menu and minimising.
    m_hWnd = CreateWindowExW(0, kWindowClass, L"", WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN,
                             CW_USEDEFAULT, CW_USEDEFAULT, 100, 100, hOwner, nullptr, GetModuleHandleW(nullptr),
                             nullptr);
    if (!m_hWnd) return;
    SetWindowLongPtrW(m_hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(WindowProc));

    m_hToolTip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                                 CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, m_hWnd, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    if (m_hToolTip) {
        TTTOOLINFOW ti{};
        ti.cbSize = sizeof ti;
        ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        ti.hwnd = m_hWnd;
        ti.uId = reinterpret_cast<UINT_PTR>(m_hWnd);
        ti.lpszText = const_cast<wchar_t*>(L"");
        SendMessageW(m_hToolTip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
        SendMessageW(m_hToolTip, TTM_SETMAXTIPWIDTH, 0, 400);
        // The face that the skin's fonts map to, at the system's tooltip size: the system's
        // own tooltip face may lack what the texts use (Wine's Tahoma has no "～"), and the
        // tooltip's Chinese then looks like the window's, as on the Qt host.
        LOGFONTW lf{};
        const auto current = reinterpret_cast<HFONT>(SendMessageW(m_hToolTip, WM_GETFONT, 0, 0));
        if (!current || GetObjectW(current, sizeof lf, &lf) == 0) lf.lfHeight = -12;
        const std::wstring face = Win32Fonts().FaceFor(TFontInfo{}.sName);
        lstrcpynW(lf.lfFaceName, face.c_str(), LF_FACESIZE);
        lf.lfCharSet = DEFAULT_CHARSET;
        m_hToolTipFont = CreateFontIndirectW(&lf);
        if (m_hToolTipFont) SendMessageW(m_hToolTip, WM_SETFONT, reinterpret_cast<WPARAM>(m_hToolTipFont), FALSE);
    }
    // The focus's tooltip is a tooltip of its own, which the host places and shows (tracking),
    // so that the mouse's tooltip still works beside it.
    m_hFocusToolTip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                                      CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, m_hWnd, nullptr,
                                      GetModuleHandleW(nullptr), nullptr);
    if (m_hFocusToolTip) {
        TTTOOLINFOW ti = FocusToolInfo();
        ti.uFlags |= TTF_TRACK | TTF_ABSOLUTE;
        ti.lpszText = const_cast<wchar_t*>(L"");
        SendMessageW(m_hFocusToolTip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
        SendMessageW(m_hFocusToolTip, TTM_SETMAXTIPWIDTH, 0, 400);
    }
}

CWin32WindowHost::~CWin32WindowHost() { Destroy(); }

CPaintManagerUI& CWin32WindowHost::Manager() { return m_pWindow->GetManager(); }

void CWin32WindowHost::Invalidate(const CDuiRect& rc) {
    if (!m_hWnd) return;
    const RECT r{rc.left, rc.top, rc.right, rc.bottom};
    InvalidateRect(m_hWnd, &r, FALSE);
}

void CWin32WindowHost::SetTitle(const std::string& title) {
    if (m_hWnd) SetWindowTextW(m_hWnd, WideText(title).c_str());
}

void CWin32WindowHost::SetIcon(int resourceId) {
    if (!m_hWnd) return;
    const TResourceData res = FindUIResource(resourceId);
    if (!res.pData) return;
    const std::shared_ptr<IUIImage> image = m_platform.DecodeImage(res.pData, res.nSize, 0);
    const auto* bitmap = dynamic_cast<const CWin32Image*>(image.get());
    HICON icon = nullptr;
    if (!bitmap || bitmap->Bitmap().GetHICON(&icon) != Gdiplus::Ok || !icon) return;
    SendMessageW(m_hWnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    SendMessageW(m_hWnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    if (m_hIcon) DestroyIcon(m_hIcon);
    m_hIcon = icon;
}

void CWin32WindowHost::Resize(int cx, int cy) {
    if (m_hWnd) SetWindowPos(m_hWnd, nullptr, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CWin32WindowHost::SetRoundCorner(int cx, int cy) {
    m_cxRound = cx;
    m_cyRound = cy;
    UpdateShape();
}

void CWin32WindowHost::UpdateShape() {
    if (!m_hWnd) return;
    RECT rc;
    GetClientRect(m_hWnd, &rc);
    if (m_cxRound <= 0 && m_cyRound <= 0) {
        SetWindowRgn(m_hWnd, nullptr, TRUE);
        return;
    }
    // The system owns the region once it is set.
    SetWindowRgn(m_hWnd, CreateRoundRectRgn(0, 0, rc.right + 1, rc.bottom + 1, m_cxRound, m_cyRound), TRUE);
}

void CWin32WindowHost::CenterWindow() {
    if (!m_hWnd) return;
    RECT rc;
    ::GetWindowRect(m_hWnd, &rc);
    const int w = rc.right - rc.left;
    const int h = rc.bottom - rc.top;
    HWND owner = GetWindow(m_hWnd, GW_OWNER);
    MONITORINFO mi{};
    mi.cbSize = sizeof mi;
    GetMonitorInfoW(MonitorFromWindow(owner ? owner : m_hWnd, MONITOR_DEFAULTTONEAREST), &mi);
    RECT around = mi.rcWork;
    if (owner) ::GetWindowRect(owner, &around);
    int x = around.left + (around.right - around.left - w) / 2;
    int y = around.top + (around.bottom - around.top - h) / 2;
    x = std::max<int>(mi.rcWork.left, std::min<int>(x, mi.rcWork.right - w));
    y = std::max<int>(mi.rcWork.top, std::min<int>(y, mi.rcWork.bottom - h));
    SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CWin32WindowHost::Show(bool show) {
    if (m_hWnd) ShowWindow(m_hWnd, show ? SW_SHOW : SW_HIDE);
}

bool CWin32WindowHost::IsVisible() const { return m_hWnd && IsWindowVisible(m_hWnd); }

void CWin32WindowHost::Minimize() {
    if (m_hWnd) ShowWindow(m_hWnd, SW_MINIMIZE);
}

void CWin32WindowHost::SetEnabled(bool enabled) {
    if (!m_hWnd) return;
    if (!enabled) CloseDropDown();
    EnableWindow(m_hWnd, enabled);
}

bool CWin32WindowHost::IsEnabled() const { return m_hWnd && IsWindowEnabled(m_hWnd); }

void CWin32WindowHost::Activate() {
    if (!m_hWnd) return;
    SetForegroundWindow(m_hWnd);
    SetActiveWindow(m_hWnd);
    SetFocus(m_hEdit ? m_hEdit : m_hWnd);
}

bool CWin32WindowHost::IsActive() const { return m_hWnd && GetActiveWindow() == m_hWnd; }

CDuiRect CWin32WindowHost::GetWindowRect() const {
    if (!m_hWnd) return {};
    RECT rc;
    ::GetWindowRect(m_hWnd, &rc);
    return {rc.left, rc.top, rc.right, rc.bottom};
}

void CWin32WindowHost::MoveTo(int x, int y) {
    if (m_hWnd) SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CWin32WindowHost::Destroy() {
    if (!m_hWnd) return;
    // Objects that assistive technology still holds answer no more.
    if (m_pAccessTarget) *m_pAccessTarget = TWin32AccessTarget{};
    CloseDropDown();
    m_pEdit = nullptr;
    m_pEditWatch.reset();
    HWND hwnd = m_hWnd;
    m_hWnd = nullptr;
    // The handle is gone first, so that messages during the destruction find no host.
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    DestroyWindow(hwnd);
    // The tooltip, owned by the window, went with it.
    if (m_hToolTipFont) DeleteObject(m_hToolTipFont);
    m_hToolTipFont = nullptr;
    m_hToolTip = nullptr;
    if (m_hEditFont) DeleteObject(m_hEditFont);
    m_hEditFont = nullptr;
    m_hEdit = nullptr;
    if (m_hIcon) DestroyIcon(m_hIcon);
    m_hIcon = nullptr;
    // A modal loop waiting for this window looks again.
    m_platform.WakeLoops();
}

// ---------------------------------------------------------------------------------------------
// Messages

LRESULT CALLBACK CWin32WindowHost::WindowProc(HWND hwnd, UINT msg, WPARAM w, LPARAM l) {
    auto* self = reinterpret_cast<CWin32WindowHost*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!self || self->m_hWnd != hwnd) return DefWindowProcW(hwnd, msg, w, l);
    return self->OnMessage(msg, w, l);
}

void CWin32WindowHost::Paint(HDC dc, const RECT& rc) {
    CPaintManagerUI& pm = Manager();
    // Every layout change invalidates the whole window, so this paint covers what moved.
    if (pm.IsUpdateNeeded()) pm.UpdateLayout();
    RECT client;
    GetClientRect(m_hWnd, &client);
    PaintBuffered(dc, client.right, client.bottom,
                  [&](CWin32Renderer& r) { pm.Paint(r, {rc.left, rc.top, rc.right, rc.bottom}); });
}

LRESULT CWin32WindowHost::OnMessage(UINT msg, WPARAM w, LPARAM l) {
    const HWND hwnd = m_hWnd;
    switch (msg) {
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        Paint(dc, ps.rcPaint);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_SIZE: {
        UpdateShape();
        Manager().SetClientSize(LOWORD(l), HIWORD(l));
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        const CDuiPoint pt = PointOf(l);
        CPaintManagerUI& pm = Manager();
        if (pm.IsCaptionPoint(pt)) {
            // The caption only drags; a double click there does nothing (no maximise).
            if (msg == WM_LBUTTONDOWN) {
                ReleaseCapture();
                SendMessageW(hwnd, WM_NCLBUTTONDOWN, HTCAPTION, 0);
            }
            return 0;
        }
        SetCapture(hwnd);
        // The edit's text must be back in the kit before anything of this press happens there
        // (its "killfocus" handler reads it).
        if (m_pEdit && !m_pEdit->GetPos().Contains(pt)) FinishEdit();
        if (!m_hWnd) return 0;
        if (!m_hEdit) SetFocus(hwnd);
        pm.OnMouseDown(pt);
        // Windows follows a change of capture with a move at the pointer, Wine does not: the
        // window's hook learns of the press point here, without the user moving (a header
        // press opens its drop-down from there), as on the Qt host.
        if (m_hWnd) m_pWindow->OnHostMouseMove(pt);
        return 0;
    }
    case WM_MOUSEMOVE: {
        if (!m_bTracking) {
            TRACKMOUSEEVENT tme{sizeof tme, TME_LEAVE, hwnd, 0};
            m_bTracking = TrackMouseEvent(&tme) != FALSE;
        }
        const CDuiPoint pt = PointOf(l);
        UpdateToolTip(pt);
        // The window's hook passes the move on to the manager itself.
        m_pWindow->OnHostMouseMove(pt);
        return 0;
    }
    case WM_LBUTTONUP:
        if (GetCapture() == hwnd) ReleaseCapture();
        Manager().OnMouseUp(PointOf(l));
        return 0;
    case WM_MOUSELEAVE:
        m_bTracking = false;
        Manager().OnMouseLeave();
        return 0;
    case WM_KEYDOWN:
        // The window keeps the keyboard focus while its list is open: the list's keys go there.
        if (m_hDrop) return SendMessageW(m_hDrop, WM_KEYDOWN, w, l);
        if (const int key = KeyOf(w)) {
            m_pWindow->OnHostKeyDown(key, ShiftDown(), AltDown());
            return 0;
        }
        break;
    case WM_SYSKEYDOWN:
        if (const int key = SystemKeyOf(w)) {
            m_pWindow->OnHostKeyDown(key, ShiftDown(), AltDown());
            return 0;
        }
        break;
    case WM_GETDLGCODE:
        return DLGC_WANTALLKEYS;
    case WM_ACTIVATE: {
        // Our own drop-down list taking the input is no loss of focus.
        const bool active = LOWORD(w) != WA_INACTIVE || (m_hDrop && reinterpret_cast<HWND>(l) == m_hDrop);
        if (!active) CloseDropDown();
        if (active != m_bActive) {
            m_bActive = active;
            m_pWindow->OnHostActivate(active);
            // The focus's tooltip is topmost: it stays out of other programs' windows.
            TrackFocusToolTip();
        }
        if (active && m_hWnd) SetFocus(m_hEdit ? m_hEdit : hwnd);
        return 0;
    }
    case WM_GETOBJECT:
        if (static_cast<LONG>(l) != OBJID_CLIENT) break;
        if (!m_pAccessTarget) {
            m_pAccessTarget = std::make_shared<TWin32AccessTarget>();
            m_pAccessTarget->hWnd = hwnd;
            m_pAccessTarget->pManager = &Manager();
            m_pAccessTarget->bDialog = GetWindow(hwnd, GW_OWNER) != nullptr;
        }
        return CWin32Accessible::Answer(m_pAccessTarget, w);
    case WM_CLOSE:
        // Alt+F4 and the taskbar's close: the window decides.
        m_pWindow->OnHostClose();
        return 0;
    case WM_SYSCOMMAND:
        if ((w & 0xFFF0) == SC_CLOSE) {
            m_pWindow->OnHostClose();
            return 0;
        }
        // F10 and Alt open the kit's menus, not the system's keyboard menu.
        if ((w & 0xFFF0) == SC_KEYMENU) return 0;
        break;
    case WM_CTLCOLOREDIT: {
        if (!m_pEdit) break;
        CPaintManagerUI& pm = Manager();
        const UIColor text = m_pEdit->GetTextColor() ? m_pEdit->GetTextColor() : pm.GetDefaultFontColor();
        const UIColor back = m_pEdit->GetBkColor() ? m_pEdit->GetBkColor() : 0xFFFFFFFFu;
        HDC dc = reinterpret_cast<HDC>(w);
        SetTextColor(dc, RGB((text >> 16) & 0xFF, (text >> 8) & 0xFF, text & 0xFF));
        SetBkColor(dc, RGB((back >> 16) & 0xFF, (back >> 8) & 0xFF, back & 0xFF));
        SetDCBrushColor(dc, RGB((back >> 16) & 0xFF, (back >> 8) & 0xFF, back & 0xFF));
        return reinterpret_cast<LRESULT>(GetStockObject(DC_BRUSH));
    }
    default:
        break;
    }
    return DefWindowProcW(hwnd, msg, w, l);
}

TTTOOLINFOW CWin32WindowHost::FocusToolInfo() const {
    TTTOOLINFOW ti{};
    ti.cbSize = sizeof ti;
    ti.uFlags = TTF_IDISHWND;
    ti.hwnd = m_hWnd;
    ti.uId = reinterpret_cast<UINT_PTR>(m_hWnd);
    return ti;
}

void CWin32WindowHost::ShowFocusToolTip(const std::string& text, const CDuiRect& rc) {
    m_sFocusToolTip = WideText(text);
    m_rcFocusToolTip = rc;
    if (!m_hFocusToolTip || !m_hWnd) return;
    TTTOOLINFOW ti = FocusToolInfo();
    ti.lpszText = const_cast<wchar_t*>(m_sFocusToolTip.c_str());
    SendMessageW(m_hFocusToolTip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&ti));
    TrackFocusToolTip();
}

void CWin32WindowHost::TrackFocusToolTip() {
    if (!m_hFocusToolTip || !m_hWnd) return;
    TTTOOLINFOW ti = FocusToolInfo();
    if (m_sFocusToolTip.empty() || !m_bActive) {
        SendMessageW(m_hFocusToolTip, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&ti));
        return;
    }
    // Just below the control's lower left corner.
    POINT pt{m_rcFocusToolTip.left, m_rcFocusToolTip.bottom + 2};
    ClientToScreen(m_hWnd, &pt);
    SendMessageW(m_hFocusToolTip, TTM_TRACKPOSITION, 0, MAKELPARAM(pt.x, pt.y));
    SendMessageW(m_hFocusToolTip, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&ti));
}

void CWin32WindowHost::UpdateToolTip(CDuiPoint pt) {
    if (!m_hToolTip) return;
    const std::string tip = Manager().GetToolTipAt(pt);
    if (tip == m_sToolTip) return;
    m_sToolTip = tip;
    const std::wstring text = WideText(tip);
    TTTOOLINFOW ti{};
    ti.cbSize = sizeof ti;
    ti.hwnd = m_hWnd;
    ti.uId = reinterpret_cast<UINT_PTR>(m_hWnd);
    ti.lpszText = const_cast<wchar_t*>(text.c_str());
    SendMessageW(m_hToolTip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&ti));
    SendMessageW(m_hToolTip, TTM_ACTIVATE, !tip.empty(), 0);
}

// ---------------------------------------------------------------------------------------------
// The native edit over an edit

void CWin32WindowHost::BeginEdit(CEditUI* edit) {
    if (!edit || !m_hWnd) return;
    if (edit == m_pEdit && m_pEditWatch && m_pEditWatch->Get() && m_hEdit) return;
    if (m_pEdit) CommitEdit();
    CPaintManagerUI& pm = Manager();
    const TFontInfo& font = pm.GetFont(edit->GetFont());
    if (!m_hEdit) {
        m_hEdit = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | ES_AUTOHSCROLL | ES_LEFT, 0, 0, 10, 10, m_hWnd, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
        if (!m_hEdit) return;
        SetWindowSubclass(m_hEdit, EditProc, 1, reinterpret_cast<DWORD_PTR>(this));
    }
    if (m_hEditFont) DeleteObject(m_hEditFont);
    m_hEditFont = CreateFontW(-font.nSize, 0, 0, 0, font.bBold ? FW_BOLD : FW_NORMAL, font.bItalic, font.bUnderline,
                              FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY,
                              DEFAULT_PITCH, Win32Fonts().FaceFor(font.sName).c_str());
    SendMessageW(m_hEdit, WM_SETFONT, reinterpret_cast<WPARAM>(m_hEditFont), FALSE);
    m_pEdit = edit;
    m_pEditWatch = std::make_unique<CPaintManagerUI::CControlWatch>(pm, edit);

    const CDuiRect& pos = edit->GetPos();
    const CDuiRect& pad = edit->GetTextPadding();
    // The edit control's own line height, centred in the kit's edit.
    const int line = font.nSize + 4;
    const int top = pos.top + std::max(1, (pos.GetHeight() - line) / 2);
    const std::wstring text = WideText(edit->GetText());
    // The limit stops typing; a longer text the program set stays whole.
    const int limit = edit->GetMaxChar() > 0 ? std::max<int>(edit->GetMaxChar(), static_cast<int>(text.size())) : 0;
    SendMessageW(m_hEdit, EM_SETLIMITTEXT, limit, 0);
    SetWindowTextW(m_hEdit, text.c_str());
    SetWindowPos(m_hEdit, HWND_TOP, pos.left + pad.left, top, std::max(1, pos.GetWidth() - pad.left - pad.right),
                 std::min(line, pos.GetHeight() - 2), SWP_SHOWWINDOW);
    SendMessageW(m_hEdit, EM_SETSEL, 0, -1);
    SetFocus(m_hEdit);
}

void CWin32WindowHost::EndEdit() { CommitEdit(); }

void CWin32WindowHost::CommitEdit() {
    if (!m_pEdit || m_bCommitting) return;
    m_bCommitting = true;
    CEditUI* edit = m_pEditWatch && m_pEditWatch->Get() ? m_pEdit : nullptr;
    m_pEdit = nullptr;
    m_pEditWatch.reset();
    std::string text;
    if (m_hEdit) {
        const int n = GetWindowTextLengthW(m_hEdit);
        std::wstring wide(static_cast<size_t>(n) + 1, L'\0');
        GetWindowTextW(m_hEdit, wide.data(), n + 1);
        text = Utf8Text(wide.c_str());
        const bool hadFocus = GetFocus() == m_hEdit;
        ShowWindow(m_hEdit, SW_HIDE);
        if (hadFocus && m_hWnd) SetFocus(m_hWnd);
    }
    if (edit) edit->SetText(text);
    m_bCommitting = false;
}

void CWin32WindowHost::FinishEdit() {
    if (!m_pEdit) return;
    CPaintManagerUI& pm = Manager();
    if (pm.GetEditing() == m_pEdit) pm.EndEdit();  // calls EndEdit here
    CommitEdit();
}

LRESULT CALLBACK CWin32WindowHost::EditProc(HWND hwnd, UINT msg, WPARAM w, LPARAM l, UINT_PTR, DWORD_PTR data) {
    auto* self = reinterpret_cast<CWin32WindowHost*>(data);
    switch (msg) {
    case WM_GETDLGCODE:
        return DLGC_WANTALLKEYS | DefSubclassProc(hwnd, msg, w, l);
    case WM_KEYDOWN: {
        const int key = KeyOf(w);
        // Escape ends the typing, not the program: the text stays and the edit the focus.
        if (key == UIKEY_RETURN || key == UIKEY_ESCAPE) {
            self->FinishEdit();
            return 0;
        }
        if (key == UIKEY_TAB) {
            const bool shift = ShiftDown();
            self->FinishEdit();
            if (self->m_hWnd) self->m_pWindow->OnHostKeyDown(key, shift);
            return 0;
        }
        break;
    }
    case WM_SYSKEYDOWN: {
        // The menus' keys leave the text for the window.
        const int key = SystemKeyOf(w);
        if (key && key != UIKEY_DOWN) {
            self->FinishEdit();
            if (self->m_hWnd) self->m_pWindow->OnHostKeyDown(key, false, AltDown());
            return 0;
        }
        break;
    }
    case WM_CHAR:
        // Handled as keys above; the edit control would beep.
        if (w == '\r' || w == '\t' || w == 27) return 0;
        break;
    case WM_KILLFOCUS:
        // Focus going elsewhere ends the edit, unless it goes back to the host window on a
        // press there (the press ends it itself, in order).
        if (self->m_pEdit && reinterpret_cast<HWND>(w) != self->m_hWnd) {
            const LRESULT r = DefSubclassProc(hwnd, msg, w, l);
            self->FinishEdit();
            return r;
        }
        break;
    case WM_NCDESTROY:
        RemoveWindowSubclass(hwnd, EditProc, 1);
        break;
    default:
        break;
    }
    return DefSubclassProc(hwnd, msg, w, l);
}

void CWin32WindowHost::NotifyAccessibility(const TAccEvent& event) { CWin32Accessible::Notify(m_pAccessTarget, event); }

// ---------------------------------------------------------------------------------------------
// The drop-down list

CComboBoxUI* CWin32WindowHost::DropCombo() const {
    return m_pDropWatch ? static_cast<CComboBoxUI*>(m_pDropWatch->Get()) : nullptr;
}

void CWin32WindowHost::ShowDropDown(CComboBoxUI* combo) {
    if (!combo || !m_hWnd) return;
    CloseDropDown();
    m_dropItems.clear();
    int itemHeight = 0;
    int selectedRow = -1;
    for (int i = 0; i < combo->GetCount(); ++i) {
        CControlUI* entry = combo->GetItemAt(i);
        if (!entry || !entry->IsVisible()) continue;
        if (i == combo->GetCurSel()) selectedRow = static_cast<int>(m_dropItems.size());
        m_dropItems.push_back(i);
        itemHeight = std::max(itemHeight, entry->GetFixedHeight());
    }
    const int count = static_cast<int>(m_dropItems.size());
    if (count == 0) return;
    m_nDropItemHeight = itemHeight > 0 ? itemHeight : kDefaultItemHeight;
    m_nDropRows = std::min(count, kDropDownRows);
    m_nDropTop = std::clamp(selectedRow - m_nDropRows / 2, 0, count - m_nDropRows);
    m_nDropHot = selectedRow;
    m_pDropWatch = std::make_unique<CPaintManagerUI::CControlWatch>(Manager(), combo);

    const CDuiRect& pos = combo->GetPos();
    const int height = m_nDropRows * m_nDropItemHeight + 2;
    POINT at{pos.left, pos.bottom};
    ClientToScreen(m_hWnd, &at);
    MONITORINFO mi{};
    mi.cbSize = sizeof mi;
    GetMonitorInfoW(MonitorFromWindow(m_hWnd, MONITOR_DEFAULTTONEAREST), &mi);
    if (at.y + height > mi.rcWork.bottom) {
        at = {pos.left, pos.top - height};
        ClientToScreen(m_hWnd, &at);
    }
    // Not activated: the window keeps the keyboard focus while its list is open.
    m_hDrop = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, kDropClass, L"", WS_POPUP, at.x,
                              at.y, std::max(1, pos.GetWidth()), height, m_hWnd, nullptr, GetModuleHandleW(nullptr),
                              nullptr);
    if (!m_hDrop) return;
    SetWindowLongPtrW(m_hDrop, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrW(m_hDrop, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(DropProc));
    ShowWindow(m_hDrop, SW_SHOWNOACTIVATE);
    // Every click goes to the list until it closes: one outside it closes it.
    SetCapture(m_hDrop);
    Manager().GetAccessibility().SetOpenDropDown(combo);
}

void CWin32WindowHost::CloseDropDown() {
    if (!m_hDrop) return;
    HWND drop = m_hDrop;
    m_hDrop = nullptr;
    if (GetCapture() == drop) ReleaseCapture();
    DestroyWindow(drop);
    m_pDropWatch.reset();
    m_dropItems.clear();
    Manager().GetAccessibility().SetOpenDropDown(nullptr);
}

int CWin32WindowHost::DropRowAt(int y) const {
    const int row = (y - 1) / m_nDropItemHeight;
    if (y < 1 || row < 0 || row >= m_nDropRows) return -1;
    return m_nDropTop + row;
}

void CWin32WindowHost::PaintDropDown(HDC dc) {
    RECT client;
    GetClientRect(m_hDrop, &client);
    CComboBoxUI* combo = DropCombo();
    PaintBuffered(dc, client.right, client.bottom, [&](CWin32Renderer& r) {
        const CDuiRect all{0, 0, client.right, client.bottom};
        r.FillRect(all, kListBack);
        r.DrawBorder(all, 1, kListBorder);
        if (!combo) return;
        const CDuiRect list{1, 1, client.right - 1, client.bottom - 1};
        r.PushClip(list);
        for (int row = 0; row < m_nDropRows; ++row) {
            const int index = m_nDropTop + row;
            if (index >= static_cast<int>(m_dropItems.size())) break;
            CControlUI* entry = combo->GetItemAt(m_dropItems[static_cast<size_t>(index)]);
            if (!entry) break;
            const CDuiRect rc{list.left, list.top + row * m_nDropItemHeight, list.right,
                              list.top + (row + 1) * m_nDropItemHeight};
            if (index == m_nDropHot) r.FillRect(rc, kListHot);
            else if (m_dropItems[static_cast<size_t>(index)] == combo->GetCurSel()) r.FillRect(rc, kListSelected);
            // The entry paints itself as in the window, a little in from the frame.
            entry->SetPos({rc.left + 2, rc.top, rc.right, rc.bottom});
            entry->DoPaint(r, rc);
        }
        r.PopClip();
    });
}

LRESULT CALLBACK CWin32WindowHost::DropProc(HWND hwnd, UINT msg, WPARAM w, LPARAM l) {
    auto* self = reinterpret_cast<CWin32WindowHost*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!self || self->m_hDrop != hwnd) return DefWindowProcW(hwnd, msg, w, l);
    return self->OnDropMessage(msg, w, l);
}

LRESULT CWin32WindowHost::OnDropMessage(UINT msg, WPARAM w, LPARAM l) {
    const HWND hwnd = m_hDrop;
    const int count = static_cast<int>(m_dropItems.size());
    switch (msg) {
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        PaintDropDown(dc);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_MOUSEMOVE: {
        const int row = DropRowAt(GET_Y_LPARAM(l));
        if (row != m_nDropHot && row >= 0) {
            m_nDropHot = row;
            InvalidateRect(hwnd, nullptr, FALSE);
        }
        return 0;
    }
    case WM_MOUSEWHEEL: {
        const int step = GET_WHEEL_DELTA_WPARAM(w) > 0 ? -1 : 1;
        m_nDropTop = std::clamp(m_nDropTop + step, 0, std::max(0, count - m_nDropRows));
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    }
    case WM_LBUTTONUP: {
        RECT rc;
        GetClientRect(hwnd, &rc);
        const POINT pt{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
        // The release of the press that opened the list falls outside it or on it: only a
        // release on an entry chooses.
        if (!PtInRect(&rc, pt)) return 0;
        const int row = DropRowAt(pt.y);
        CComboBoxUI* combo = DropCombo();
        const int index = row >= 0 && row < count ? m_dropItems[static_cast<size_t>(row)] : -1;
        CloseDropDown();
        if (combo && index >= 0) combo->SelectItem(index);
        return 0;
    }
    case WM_LBUTTONDOWN: {
        RECT rc;
        GetClientRect(hwnd, &rc);
        const POINT pt{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
        if (!PtInRect(&rc, pt)) CloseDropDown();
        return 0;
    }
    case WM_KEYDOWN: {
        // Up and Down move the highlight, and Home, End and letters as they move the closed
        // list's selection; Enter chooses it, Escape closes; other keys wait.
        CComboBoxUI* combo = DropCombo();
        const int key = KeyOf(w);
        int hot = -1;
        if (w == VK_UP || w == VK_DOWN) {
            hot = std::clamp(m_nDropHot + (w == VK_UP ? -1 : 1), 0, std::max(0, count - 1));
        } else if (w == VK_RETURN) {
            const int index = m_nDropHot >= 0 && m_nDropHot < count ? m_dropItems[static_cast<size_t>(m_nDropHot)] : -1;
            CloseDropDown();
            if (combo && index >= 0) combo->SelectItem(index);
            return 0;
        } else if (w == VK_ESCAPE) {
            CloseDropDown();
            return 0;
        } else if (combo && (key == UIKEY_HOME || key == UIKEY_END || IsUIKeyChar(key))) {
            const int from = m_nDropHot >= 0 && m_nDropHot < count ? m_dropItems[static_cast<size_t>(m_nDropHot)] : -1;
            const auto it = std::find(m_dropItems.begin(), m_dropItems.end(), combo->EntryForKey(key, from));
            if (it != m_dropItems.end()) hot = static_cast<int>(it - m_dropItems.begin());
        }
        if (hot < 0) return 0;
        m_nDropHot = hot;
        if (hot < m_nDropTop) m_nDropTop = hot;
        else if (hot >= m_nDropTop + m_nDropRows) m_nDropTop = hot - m_nDropRows + 1;
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    }
    case WM_CAPTURECHANGED:
        if (reinterpret_cast<HWND>(l) != hwnd) CloseDropDown();
        return 0;
    default:
        break;
    }
    return DefWindowProcW(hwnd, msg, w, l);
}
