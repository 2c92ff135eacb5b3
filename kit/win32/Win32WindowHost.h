// The native window of one kit window on Win32: a frameless window painted through GDI+, a
// native edit laid over the edit being edited, a popup for a combo's entries, and tooltips.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/UIManager.h"
#include "kit/UIPlatform.h"
#include "kit/win32/Win32Api.h"

class CWin32Platform;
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
    void ShowFocusToolTip(const std::string& text, const CDuiRect& rc) override;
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
    // The focus's tooltip shown where it belongs while the window is active, hidden otherwise.
    void TrackFocusToolTip();
    TTTOOLINFOW FocusToolInfo() const;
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
    HFONT m_hToolTipFont = nullptr;
    std::string m_sToolTip;
    HWND m_hFocusToolTip = nullptr;
    std::wstring m_sFocusToolTip;
    CDuiRect m_rcFocusToolTip;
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
