// What the kit needs from the operating system: a native window per kit window, the message
// loop, cross-thread calls, image decoding and the desktop services. kit/qt implements it on
// Qt 6 Widgets and kit/win32 on Win32, both on CUIPlatformBase and CUIDesktopBase, which hold
// what the hosts do alike; tests may replace the desktop services with a scripted fake.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "UIAccessibleTypes.h"
#include "UIDefs.h"
#include "UIRender.h"
#include "language/Language.h"

class WindowImplBase;
class CEditUI;
class CComboBoxUI;

// The native side of one kit window. Created by IPlatform::CreateHost; the kit window owns it.
class IWindowHost {
public:
    virtual ~IWindowHost() = default;

    virtual void Invalidate(const CDuiRect& rc) = 0;
    virtual void SetTitle(const std::string& title) = 0;
    virtual void SetIcon(int resourceId) = 0;
    // Client size; the window has no native frame and cannot be resized by the user.
    virtual void Resize(int cx, int cy) = 0;
    // Window shape: a rectangle with rounded corners of the given ellipse, rebuilt on resize.
    virtual void SetRoundCorner(int cx, int cy) = 0;
    // Centre over the owner's window rectangle, or on the work area without owner, kept inside
    // the work area of the nearest screen.
    virtual void CenterWindow() = 0;
    virtual void Show(bool show) = 0;
    virtual bool IsVisible() const = 0;
    virtual void Minimize() = 0;
    // Disabled windows receive no input (the owner of a modal dialog).
    virtual void SetEnabled(bool enabled) = 0;
    virtual bool IsEnabled() const = 0;
    // Bring the window to the front and give it the keyboard focus.
    virtual void Activate() = 0;
    virtual bool IsActive() const = 0;
    // Position of the window on the screen (client origin) and its size.
    virtual CDuiRect GetWindowRect() const = 0;
    virtual void MoveTo(int x, int y) = 0;
    // Destroys the native window; the host object stays until the kit window releases it.
    virtual void Destroy() = 0;
    virtual bool IsDestroyed() const = 0;

    // Lays a native line edit over the edit control while it has the focus. The host writes
    // the text back with CEditUI::SetText when the edit ends (EndEdit or the native editor
    // losing the focus). BeginEdit may come again for the edit already open (a press on it):
    // keep the editor then; EndEdit with no editor open does nothing. The kit calls EndEdit
    // before the edit loses the kit focus, is hidden, disabled or destroyed.
    virtual void BeginEdit(CEditUI* edit) = 0;
    virtual void EndEdit() = 0;
    // Opens the combo's entries in a popup below it; a choice calls CComboBoxUI::SelectItem.
    virtual void ShowDropDown(CComboBoxUI* combo) = 0;
    // The tooltip of the control that has the keyboard focus, for the controls that show it
    // then (CControlUI::IsToolTipShownWithFocus): shown below rc (window coordinates) until
    // the next call, which replaces it; an empty text hides it. The mouse's tooltips still
    // come and go over other controls. A host without tooltips ignores it.
    virtual void ShowFocusToolTip(const std::string& text, const CDuiRect& rc) {
        (void)text;
        (void)rc;
    }

    // Assistive technology: a control's focus, name, value or states changed (see
    // CAccessibleTrackerUI). Called on the UI thread once the change has settled, only after
    // the host started the window's tracker listening; the control is a node of the window's
    // tree, alive for the call. A host without assistive technology ignores it.
    virtual void NotifyAccessibility(const TAccEvent& event) { (void)event; }
};

// Filter of a file dialog: display text and pattern, for example "Config File(*.cfg)", "*.cfg".
// In save mode fnSaveName, when set, gives the name that a typed name is saved under (with its
// extension added, say); the dialog asks its overwrite and create questions about that name
// and returns it.
struct TFileFilter {
    std::string sName;
    std::string sPattern;
    std::function<std::string(const std::string&)> fnSaveName;
};

// Desktop services. Every call blocks until the user answers; calls from a thread other than
// the UI thread are carried out on the UI thread while the caller waits. While a quit is
// posted, message boxes and file dialogs return at once, cancelled.
class IDesktopServices {
public:
    virtual ~IDesktopServices() = default;
    // Message box without owner window; flags are UIMB_* values. Returns the button chosen
    // (UIID_*); a box closed without a choice gives No for Yes/No, OK otherwise.
    virtual int MessageBox(const std::string& text, const std::string& caption, unsigned flags) = 0;
    // Open mode accepts only an existing file in an existing folder; save mode asks before it
    // overwrites an existing file and before it creates a new one, and offers the file name
    // that path holds on entry (none when empty). Returns false on cancel.
    // An empty startFolder leaves the folder to the host (Qt: home; Win32: the system's choice).
    virtual bool ChooseFile(WindowImplBase* owner, bool save, const std::string& title,
                            const TFileFilter& filter, const std::string& startFolder,
                            std::string& path) = 0;
    // Opens a web or mail address with the desktop's handler; does not wait for it.
    virtual bool OpenUrl(const std::string& url) = 0;
    // The language of the dialogs' own words (buttons, labels, their questions) from now on,
    // as a locale name: "zh_CN" for Chinese; "en" (or a language without a translation)
    // for English.
    virtual void SetDialogLanguage(const std::string& locale) = 0;
};

// The button that Enter chooses in a message box of these flags.
int DefaultMessageBoxAnswer(unsigned flags);
// The save dialogs' question before they create a new file, in Chinese or English.
const char* CreateFileQuestion(Language language);

class IPlatform {
public:
    virtual ~IPlatform() = default;

    virtual std::unique_ptr<IWindowHost> CreateHost(WindowImplBase* window, WindowImplBase* owner) = 0;

    // Runs the message loop until a quit is posted; returns the quit code.
    virtual int MessageLoop() = 0;
    // Processes events until done() is true or a quit is posted (the modal loop of a dialog).
    virtual void ModalLoop(const std::function<bool()>& done) = 0;
    // Ends every loop that runs: the message loop, the modal loops, and the desktop
    // services' dialogs, which are cancelled (a caller on another thread sees the cancel).
    virtual void PostQuit(int code) = 0;
    virtual bool IsQuitPosted() const = 0;

    // Runs fn on the UI thread. wait = true blocks the caller until fn has run (a sent
    // message); false queues it (a posted message). Called on the UI thread with wait = true,
    // fn runs at once.
    virtual void RunOnUiThread(std::function<void()> fn, bool wait) = 0;
    virtual bool IsUiThread() const = 0;
    // Runs the calls that other threads queued with RunOnUiThread, now, on the UI thread
    // (used while the UI thread waits for another thread at the end of the program).
    virtual void ProcessPendingCalls() = 0;

    // Decodes a PNG; pixels equal to mask (when mask is not 0) become transparent.
    virtual std::shared_ptr<IUIImage> DecodeImage(const unsigned char* data, size_t size,
                                                  UIColor mask) = 0;

    virtual IDesktopServices& Desktop() = 0;
};

// The platform in use; set once by the host at program start (or by a test).
IPlatform* GetUIPlatform();
void SetUIPlatform(IPlatform* platform);

// The desktop services in use: the override when one is set (a test's scripted fake),
// otherwise the platform's own, otherwise the stand-in below. Set the platform and the
// override before other threads start using them.
IDesktopServices& GetDesktopServices();
void SetDesktopServicesOverride(IDesktopServices* services);
// The stand-in: message boxes answered with their default button, dialogs cancelled, no URL
// opened.
IDesktopServices& NullDesktopServices();
