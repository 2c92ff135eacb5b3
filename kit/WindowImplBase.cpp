#include "WindowImplBase.h"

#include <cstdio>
#include <cstdlib>

#include "KitTexts.h"
#include "UIControls.h"
#include "UISkin.h"

void PostQuitMessage(int code) {
    if (IPlatform* platform = GetUIPlatform()) platform->PostQuit(code);
}

WindowImplBase::WindowImplBase(int cx, int cy)
    : m_cxSkin(cx), m_cySkin(cy), m_pAlive(std::make_shared<std::atomic<bool>>(true)) {
    m_pm.SetWindow(this);
}

WindowImplBase::~WindowImplBase() {
    // First of all, so that a message arriving during the teardown is not handled by a
    // half-dismantled window.
    BeginShutdown();
    // Calls still queued by other threads find the window gone.
    m_pAlive->store(false);
    m_pm.RemoveNotifier(this);
    // The native editor writes its text back while the tree is whole; then the tree goes
    // before the host that it would otherwise report to.
    m_pm.EndEdit();
    m_pm.SetHost(nullptr);
    m_pm.AttachRoot(nullptr);
    if (m_pHost && !m_pHost->IsDestroyed()) m_pHost->Destroy();
    m_pHost.reset();
}

bool WindowImplBase::BuildSkin() {
    std::unique_ptr<CControlUI> root = BuildUISkin(GetSkinText(), m_pm);
    if (!root) return false;
    m_pm.AttachRoot(std::move(root));
    return true;
}

void WindowImplBase::Create(WindowImplBase* owner, const std::string& title) {
    m_pOwner = owner;
    m_sTitle = title;
    m_pm.AddNotifier(this);
    if (IPlatform* platform = GetUIPlatform()) {
        m_pHost = platform->CreateHost(this, owner);
        m_pm.SetHost(m_pHost.get());
    }
    m_bCreated = true;
    if (!BuildSkin()) {
        GetDesktopServices().MessageBox(Text(KitText::SkinLoadFailed, Language::Chinese),
                                        Text(KitText::SkinLoadFailedCaption, Language::Chinese), UIMB_ICONERROR);
        std::fflush(nullptr);
        std::_Exit(1);
    }
    CDuiSize size = m_pm.GetInitSize();
    if (size.cx <= 0 || size.cy <= 0) {
        size = {m_cxSkin, m_cySkin};
        m_pm.SetInitSize(size.cx, size.cy);
    }
    if (m_pHost) {
        const CDuiSize corner = m_pm.GetRoundCorner();
        m_pHost->SetTitle(title);
        m_pHost->SetRoundCorner(corner.cx, corner.cy);
        m_pHost->Resize(size.cx, size.cy);
    }
    m_pm.SetClientSize(size.cx, size.cy);
    InitWindow();
    m_pm.NeedUpdate();
}

void WindowImplBase::OnNotify(TNotifyUI& msg) { (void)msg; }

bool WindowImplBase::HandleCustomMessage(uint32_t msg, UIWPARAM w, UILPARAM l, UILRESULT& result) {
    (void)msg;
    (void)w;
    (void)l;
    (void)result;
    return false;
}

// The code is for overrides. By default Close(5) arrives here with 5 and still quits with 0.
void WindowImplBase::OnCloseRequest(int code) {
    (void)code;
    PostQuitMessage(0);
}

void WindowImplBase::OnSystemClose() { PostQuitMessage(0); }

void WindowImplBase::CenterWindow() {
    if (m_pHost) m_pHost->CenterWindow();
}

void WindowImplBase::ShowWindow(bool show) {
    if (m_pHost) m_pHost->Show(show);
}

void WindowImplBase::ShowModal() {
    // The owner object must outlive the modal run, because this raw pointer is used again after
    // the loop. IsDestroyed covers only the loss of its native window.
    IWindowHost* ownerHost = m_pOwner ? m_pOwner->GetHost() : nullptr;
    if (ownerHost) ownerHost->SetEnabled(false);
    if (IPlatform* platform = GetUIPlatform()) {
        // A quit posted meanwhile ends this loop and stays posted for the outer one.
        platform->ModalLoop([this, platform] { return !IsWindow() || platform->IsQuitPosted(); });
    }
    if (ownerHost && !ownerHost->IsDestroyed()) {
        // Enabled before it is activated, since a disabled window cannot take the focus.
        ownerHost->SetEnabled(true);
        ownerHost->Activate();
    }
}

// Posted and not called directly, so the caller, often a handler of this window, finishes before
// the close request is handled.
void WindowImplBase::Close(int code) { PostMessage(UIWM_CLOSE, static_cast<UIWPARAM>(code), 0); }

void WindowImplBase::DestroyWindow() {
    if (m_bDestroyed) return;
    // Set before the calls below, so that a nested DestroyWindow coming out of either returns at
    // once. The editor has to end while the host still exists.
    m_bDestroyed = true;
    m_pm.EndEdit();
    if (m_pHost && !m_pHost->IsDestroyed()) m_pHost->Destroy();
}

bool WindowImplBase::IsWindow() const {
    if (!m_bCreated || m_bDestroyed) return false;
    // A window without a host counts as existing from Create until DestroyWindow.
    return !m_pHost || !m_pHost->IsDestroyed();
}

void WindowImplBase::SetWindowText(const std::string& title) {
    m_sTitle = title;
    if (m_pHost) m_pHost->SetTitle(title);
}

void WindowImplBase::Minimize() {
    if (m_pHost) m_pHost->Minimize();
}

UILRESULT WindowImplBase::HandleMessage(uint32_t msg, UIWPARAM w, UILPARAM l) {
    if (msg == UIWM_CLOSE) {
        OnCloseRequest(static_cast<int>(w));
        return 0;
    }
    if (msg >= UIWM_USER) {
        UILRESULT result = 0;
        // The result counts only when the handler returns true; otherwise the answer is 0 whatever
        // it wrote there.
        if (HandleCustomMessage(msg, w, l, result)) return result;
    }
    return 0;
}

UILRESULT WindowImplBase::SendMessage(uint32_t msg, UIWPARAM w, UILPARAM l) {
    if (m_bShuttingDown.load()) return 0;
    IPlatform* platform = GetUIPlatform();
    // On the UI thread the call is made directly, because queueing it and waiting would block the
    // very thread that has to run it.
    if (!platform || platform->IsUiThread()) return HandleMessage(msg, w, l);
    UILRESULT result = 0;
    std::shared_ptr<std::atomic<bool>> alive = m_pAlive;
    // Runs on the UI thread; the window may be gone or going by then.
    platform->RunOnUiThread(
        [this, alive, msg, w, l, &result] {
            // The order of the tests matters: alive belongs to the lambda, while m_bShuttingDown
            // lies in the window and may be read only if that still exists. Capturing result by
            // reference works because the caller waits; a dropped call leaves it 0.
            if (alive->load() && !m_bShuttingDown.load()) result = HandleMessage(msg, w, l);
        },
        true);
    return result;
}

void WindowImplBase::PostMessage(uint32_t msg, UIWPARAM w, UILPARAM l) {
    if (m_bShuttingDown.load()) return;
    IPlatform* platform = GetUIPlatform();
    if (!platform) return;  // nothing would ever deliver it
    // The lambda holds its own share of the flag, since it may run long after this call has
    // returned and the window is gone.
    std::shared_ptr<std::atomic<bool>> alive = m_pAlive;
    platform->RunOnUiThread(
        [this, alive, msg, w, l] {
            if (alive->load() && !m_bShuttingDown.load()) HandleMessage(msg, w, l);
        },
        false);
}

void WindowImplBase::BeginShutdown() { m_bShuttingDown.store(true); }

void WindowImplBase::OnHostKeyDown(int key, bool shift, bool alt) {
    if (m_pm.OnKeyDown(key, shift, alt)) return;
    // Reached only when the manager had no use for the key, so an Escape that closes a menu does
    // not also close the window.
    if (key == UIKEY_ESCAPE && !alt) PostMessage(UIWM_CLOSE, 0, 0);
}

void WindowImplBase::OnHostActivate(bool active) {
    if (!active) OnWindowFocusLost();
}

void WindowImplBase::OnHostMouseMove(CDuiPoint pt) {
    m_pm.OnMouseMove(pt);
    OnWindowMouseMove(pt);
}

void WindowImplBase::OnHostClose() { OnSystemClose(); }
