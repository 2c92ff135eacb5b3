// Internal to kit/win32: text conversion, the GDI+ image and renderer, the platform object and
// the window host.
#pragma once

// The kit has a PostQuitMessage of its own (WindowImplBase.h): the system's declaration is
// renamed out of its way, and the system's names that are macros over A/W pairs and clash
// with the kit's method names are dropped.
#define PostQuitMessage SystemPostQuitMessage
#include <windows.h>
#include <commctrl.h>
#include <commdlg.h>
#include <gdiplus.h>
#include <shellapi.h>
#include <shlwapi.h>
#include <windowsx.h>
#undef PostQuitMessage
#undef DrawText
#undef MessageBox

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "kit/UIManager.h"
#include "kit/UIPlatform.h"
#include "kit/UIRender.h"

// The kit's text is UTF-8, the system's UTF-16.
std::wstring WideText(const std::string& utf8);
std::string Utf8Text(const wchar_t* wide, int length = -1);

class CWin32Image : public IUIImage {
public:
    explicit CWin32Image(std::unique_ptr<Gdiplus::Bitmap> bitmap) : m_pBitmap(std::move(bitmap)) {}
    int Width() const override { return static_cast<int>(m_pBitmap->GetWidth()); }
    int Height() const override { return static_cast<int>(m_pBitmap->GetHeight()); }
    Gdiplus::Bitmap& Bitmap() const { return *m_pBitmap; }

private:
    std::unique_ptr<Gdiplus::Bitmap> m_pBitmap;
};

// The skin's fonts as GDI+ fonts, made once; a face the system lacks falls back to an
// installed CJK face, since GDI+ draws nothing at all with a missing one.
class CWin32Fonts {
public:
    Gdiplus::Font& Get(const TFontInfo& font);
    // The face name in use for a skin face (for the native edit's GDI font).
    std::wstring FaceFor(const std::string& name);
    // Drops every font (before GDI+ shuts down).
    void Clear();

private:
    std::map<std::tuple<std::string, int, bool, bool, bool>, std::unique_ptr<Gdiplus::Font>> m_fonts;
    std::map<std::string, std::wstring> m_faces;
};
CWin32Fonts& Win32Fonts();

class CWin32Renderer : public IRenderer {
public:
    explicit CWin32Renderer(Gdiplus::Graphics& g);
    void PushClip(const CDuiRect& rc) override;
    void PopClip() override;
    void FillRect(const CDuiRect& rc, UIColor color) override;
    void FillGradient(const CDuiRect& rc, UIColor top, UIColor bottom) override;
    void DrawBorder(const CDuiRect& rc, int size, UIColor color) override;
    void DrawImage(const IUIImage& img, const CDuiRect& dest, const CDuiRect& source) override;
    void DrawText(const CDuiRect& rc, const std::string& text, UIColor color, const TFontInfo& font,
                  unsigned style) override;
    void DrawRuns(const CDuiRect& rc, const std::vector<TTextRun>& runs, UIColor color, UIColor linkColor,
                  const TFontInfo& font, unsigned style) override;
    int MeasureText(const std::string& text, const TFontInfo& font) override;

private:
    Gdiplus::Graphics& m_g;
    std::vector<CDuiRect> m_clips;
};

class CWin32Platform;

class CWin32Desktop : public IDesktopServices {
public:
    explicit CWin32Desktop(CWin32Platform& platform) : m_platform(platform) {}
    int MessageBox(const std::string& text, const std::string& caption, unsigned flags) override;
    bool ChooseFile(WindowImplBase* owner, bool save, const std::string& title, const TFileFilter& filter,
                    const std::string& startFolder, std::string& path) override;
    bool OpenUrl(const std::string& url) override;
    // The system's dialogs speak the system's language; the language set here is that of the
    // save dialog's own questions (see ChooseFile).
    void SetDialogLanguage(const std::string& locale) override;

private:
    CWin32Platform& m_platform;
    bool m_bChinese = false;
};

class CWin32Platform : public IPlatform {
public:
    CWin32Platform();
    ~CWin32Platform() override;

    std::unique_ptr<IWindowHost> CreateHost(WindowImplBase* window, WindowImplBase* owner) override;
    int MessageLoop() override;
    void ModalLoop(const std::function<bool()>& done) override;
    void PostQuit(int code) override;
    bool IsQuitPosted() const override { return m_bQuit.load(); }
    void RunOnUiThread(std::function<void()> fn, bool wait) override;
    bool IsUiThread() const override { return std::this_thread::get_id() == m_uiThread; }
    void ProcessPendingCalls() override;
    std::shared_ptr<IUIImage> DecodeImage(const unsigned char* data, size_t size, UIColor mask) override;
    IDesktopServices& Desktop() override { return m_desktop; }

    // Wakes the loop so that it looks at its end conditions again (a window went away).
    void WakeLoops();

private:
    struct TCallState {
        std::mutex mutex;
        std::condition_variable cv;
        bool bDone = false;
    };
    struct TCall {
        std::function<void()> fn;
        std::shared_ptr<TCallState> state;  // null for a posted call
    };
    static LRESULT CALLBACK InvokerProc(HWND hwnd, UINT msg, WPARAM w, LPARAM l);
    static void Release(const std::shared_ptr<TCallState>& state);
    // Takes and dispatches one message, waiting for it; false when the queue saw WM_QUIT.
    bool PumpOne();

    const std::thread::id m_uiThread;
    CWin32Desktop m_desktop{*this};
    HWND m_hInvoker = nullptr;  // message-only window of the UI thread: calls and wake-ups
    std::atomic<bool> m_bQuit{false};
    int m_nQuitCode = 0;

    std::mutex m_mutex;  // guards the three below
    std::deque<TCall> m_calls;
    bool m_bWakePosted = false;
    bool m_bClosed = false;
};

struct TWin32AccessTarget;

class CWin32WindowHost : public IWindowHost {
public:
    CWin32WindowHost(CWin32Platform& platform, WindowImplBase* window, WindowImplBase* owner);
    ~CWin32WindowHost() override;

    void Invalidate(const CDuiRect& rc) override;
    void SetTitle(const std::string& title) override;
    void SetIcon(int resourceId) override;
    void Resize(int cx, int cy) override;
    void SetRoundCorner(int cx, int cy) override;
    void CenterWindow() override;
    void Show(bool show) override;
    bool IsVisible() const override;
    void Minimize() override;
    void SetEnabled(bool enabled) override;
    bool IsEnabled() const override;
    void Activate() override;
    bool IsActive() const override;
    CDuiRect GetWindowRect() const override;
    void MoveTo(int x, int y) override;
    void Destroy() override;
    bool IsDestroyed() const override { return m_hWnd == nullptr; }
    void BeginEdit(CEditUI* edit) override;
    void EndEdit() override;
    void ShowDropDown(CComboBoxUI* combo) override;
    void NotifyAccessibility(const TAccEvent& event) override;

    HWND Handle() const { return m_hWnd; }

private:
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM w, LPARAM l);
    static LRESULT CALLBACK EditProc(HWND hwnd, UINT msg, WPARAM w, LPARAM l, UINT_PTR id, DWORD_PTR data);
    static LRESULT CALLBACK DropProc(HWND hwnd, UINT msg, WPARAM w, LPARAM l);
    LRESULT OnMessage(UINT msg, WPARAM w, LPARAM l);
    LRESULT OnDropMessage(UINT msg, WPARAM w, LPARAM l);
    CPaintManagerUI& Manager();
    void Paint(HDC dc, const RECT& rc);
    void PaintDropDown(HDC dc);
    void UpdateShape();
    void UpdateToolTip(CDuiPoint pt);
    // Writes the native edit's text back and removes the native edit.
    void CommitEdit();
    void FinishEdit();
    void CloseDropDown();
    CComboBoxUI* DropCombo() const;
    int DropRowAt(int y) const;

    CWin32Platform& m_platform;
    WindowImplBase* m_pWindow;
    HWND m_hWnd = nullptr;
    HWND m_hToolTip = nullptr;
    std::string m_sToolTip;
    HWND m_hEdit = nullptr;
    HFONT m_hEditFont = nullptr;
    CEditUI* m_pEdit = nullptr;
    std::unique_ptr<CPaintManagerUI::CControlWatch> m_pEditWatch;
    HWND m_hDrop = nullptr;
    std::unique_ptr<CPaintManagerUI::CControlWatch> m_pDropWatch;
    std::vector<int> m_dropItems;  // child index of each row
    int m_nDropTop = 0;
    int m_nDropRows = 0;
    int m_nDropItemHeight = 20;
    int m_nDropHot = -1;
    HICON m_hIcon = nullptr;
    int m_cxRound = 0;
    int m_cyRound = 0;
    bool m_bTracking = false;  // WM_MOUSELEAVE requested
    bool m_bActive = false;
    bool m_bCommitting = false;
    // Shared with the accessible objects handed out (kit/win32/Win32Accessible.h).
    std::shared_ptr<TWin32AccessTarget> m_pAccessTarget;
};
