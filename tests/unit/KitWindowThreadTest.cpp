// The kit's window base against a small single-process platform: creation order, close
// requests, custom messages, messages sent and posted from another thread, shutdown, and the
// modal run.
#include <gtest/gtest.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "kit/UIContainer.h"
#include "kit/UIControls.h"
#include "kit/WindowImplBase.h"

namespace {

using TLog = std::vector<std::string>;

// A window host that draws nothing and records calls as "name:call" in a log shared with the
// platform and the test windows. One common log is what lets a test compare the order of events
// across several objects. The log is held by reference, so it must outlive the host.
class CFakeHost : public IWindowHost {
public:
    CFakeHost(TLog& log, std::string name) : m_log(log), m_sName(std::move(name)) {}
    // Not logged, so repaints cannot disturb the exact log comparisons in the tests.
    void Invalidate(const CDuiRect&) override {}
    void SetTitle(const std::string& t) override { Log("SetTitle " + t); }
    void SetIcon(int) override {}
    void Resize(int cx, int cy) override { Log("Resize " + std::to_string(cx) + "x" + std::to_string(cy)); }
    void SetRoundCorner(int cx, int cy) override {
        Log("SetRoundCorner " + std::to_string(cx) + "," + std::to_string(cy));
    }
    void CenterWindow() override { Log("CenterWindow"); }
    void Show(bool show) override { Log(show ? "Show" : "Hide"); }
    bool IsVisible() const override { return true; }
    void Minimize() override { Log("Minimize"); }
    // The state is stored as well as logged, because the modal test asks for it once the run is
    // over.
    void SetEnabled(bool enabled) override {
        m_bEnabled = enabled;
        Log(enabled ? "Enable" : "Disable");
    }
    bool IsEnabled() const override { return m_bEnabled; }
    void Activate() override { Log("Activate"); }
    bool IsActive() const override { return true; }
    CDuiRect GetWindowRect() const override { return {}; }
    void MoveTo(int, int) override {}
    // Only marks the host as destroyed. The object itself lives on until its unique_ptr lets go,
    // so IsDestroyed can still be asked afterwards.
    void Destroy() override {
        m_bDestroyed = true;
        Log("Destroy");
    }
    bool IsDestroyed() const override { return m_bDestroyed; }
    void BeginEdit(CEditUI*) override {}
    void EndEdit() override {}
    void ShowDropDown(CComboBoxUI*) override {}

private:
    void Log(const std::string& s) { m_log.push_back(m_sName + ":" + s); }
    TLog& m_log;
    std::string m_sName;
    bool m_bEnabled = true;
    bool m_bDestroyed = false;
};

// One UI thread (the one that made it); calls from other threads are queued, and a sending
// thread waits until the UI thread has run its call.
class CFakePlatform : public IPlatform {
public:
    // The constructing thread becomes the UI thread, and the object registers itself as the
    // current platform until its destructor clears that again. Tests declare the log first, then
    // the platform, then the windows, so that destruction runs in the opposite order.
    explicit CFakePlatform(TLog& log) : m_log(log), m_ui(std::this_thread::get_id()) { SetUIPlatform(this); }
    ~CFakePlatform() override { SetUIPlatform(nullptr); }

    // The log name depends only on whether there is an owner: a window created with one logs its
    // host calls as "dialog".
    std::unique_ptr<IWindowHost> CreateHost(WindowImplBase*, WindowImplBase* owner) override {
        std::string name = owner ? "dialog" : "main";
        m_log.push_back(name + ":created");
        return std::make_unique<CFakeHost>(m_log, name);
    }
    // Drains the queue repeatedly, without sleeping, until a quit is posted. If one is already
    // posted, it returns the code at once and leaves queued calls alone.
    int MessageLoop() override {
        while (!IsQuitPosted()) ProcessPendingCalls();
        return m_nQuitCode;
    }
    // Checks both conditions before running anything. It never clears the quit flag, so an outer
    // loop still sees a quit that ended this one.
    void ModalLoop(const std::function<bool()>& done) override {
        while (!done() && !IsQuitPosted()) ProcessPendingCalls();
    }
    void PostQuit(int code) override {
        m_nQuitCode = code;
        m_bQuit = true;
    }
    bool IsQuitPosted() const override { return m_bQuit; }
    void RunOnUiThread(std::function<void()> fn, bool wait) override {
        // A waiting call made on the UI thread must run directly: if queued, it would wait for a
        // queue that only this same thread empties. Calls that do not wait are queued even from
        // the UI thread.
        if (wait && IsUiThread()) {
            fn();
            return;
        }
        // std::function needs a copyable callable and a promise can only be moved, so the lambda
        // shares it through a pointer. That also keeps it alive when the caller does not wait.
        auto done = std::make_shared<std::promise<void>>();
        std::future<void> f = done->get_future();
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_calls.push_back([fn = std::move(fn), done] {
                fn();
                done->set_value();
            });
        }
        m_cv.notify_all();
        // Waits after the lock has been released; holding it here would stop the UI thread from
        // taking the call out of the queue.
        if (wait) f.wait();
    }
    bool IsUiThread() const override { return std::this_thread::get_id() == m_ui; }
    // Runs calls in the order they were queued until none are left, whether or not a quit is
    // posted.
    void ProcessPendingCalls() override {
        for (;;) {
            std::function<void()> call;
            {
                // The lock covers only the removal of one call. The call then runs unlocked, so it
                // may queue further calls, which this same loop picks up.
                std::lock_guard<std::mutex> lock(m_mutex);
                if (m_calls.empty()) return;
                call = std::move(m_calls.front());
                m_calls.pop_front();
            }
            call();
        }
    }
    // Waits until another thread has queued a call.
    void WaitForCall() {
        std::unique_lock<std::mutex> lock(m_mutex);
        // The predicate covers a call queued before the wait began, in which case this returns
        // immediately.
        m_cv.wait(lock, [this] { return !m_calls.empty(); });
    }
    std::shared_ptr<IUIImage> DecodeImage(const unsigned char*, size_t, UIColor) override { return nullptr; }
    IDesktopServices& Desktop() override { return NullDesktopServices(); }

    // Starts at -1 so that a test can tell a quit with code 0 from no quit at all.
    int m_nQuitCode = -1;

private:
    TLog& m_log;
    std::thread::id m_ui;
    bool m_bQuit = false;
    // Guards m_calls, which worker threads fill and the UI thread empties.
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::deque<std::function<void()>> m_calls;
};

class CTestWindow : public WindowImplBase {
public:
    CTestWindow(TLog& log, std::string name) : WindowImplBase(588, 489), m_log(log), m_sName(std::move(name)) {}
    // The size comes from the constructor's 588 by 489, so the Resize entry in the log shows that
    // the number passed through the skin text.
    std::string GetSkinText() const override {
        return "<Window size=\"" + std::to_string(GetSkinSize().cx) + "," + std::to_string(GetSkinSize().cy) +
               "\" caption=\"0,0,0,36\" roundcorner=\"5,5\"><VerticalLayout name=\"main\">"
               "<Button name=\"b\" height=\"20\"/></VerticalLayout></Window>";
    }
    // Logs whether "main" can be found, which shows that the tree is already attached when this
    // hook runs.
    void InitWindow() override {
        m_log.push_back(m_sName + ":InitWindow root=" +
                        (GetManager().FindControl("main") ? std::string("main") : std::string("none")));
    }
    void OnWindowFocusLost() override { m_log.push_back(m_sName + ":FocusLost"); }
    void OnWindowMouseMove(CDuiPoint pt) override {
        m_log.push_back(m_sName + ":MouseMove " + std::to_string(pt.x) + "," + std::to_string(pt.y) +
                        (GetManager().GetHot() ? " hot" : ""));
    }
    // Handles only message 4025 and answers with the sum of both parameters, so 7 and 1 give 8.
    // Returning false marks a message as not handled.
    bool HandleCustomMessage(uint32_t msg, UIWPARAM w, UILPARAM l, UILRESULT& result) override {
        if (msg != 4025) return false;
        // Without a platform there is no UI thread to compare with, so the call counts as being on
        // the right one.
        m_bOnUiThread = !GetUIPlatform() || GetUIPlatform()->IsUiThread();
        ++m_nHandled;
        result = static_cast<UILRESULT>(w) + l;
        return true;
    }
    // With the flag set, a close request ends just this window, as a dialog needs. Otherwise the
    // base class handles it, which in these tests posts a quit.
    void OnCloseRequest(int code) override {
        m_log.push_back(m_sName + ":CloseRequest " + std::to_string(code));
        if (m_bDestroyOnClose) DestroyWindow();
        else WindowImplBase::OnCloseRequest(code);
    }

    bool m_bDestroyOnClose = false;
    bool m_bOnUiThread = false;
    int m_nHandled = 0;

private:
    TLog& m_log;
    std::string m_sName;
};

}  // namespace

TEST(KitWindow, CreateBuildsTheSkinThenCallsInitWindow) {
    TLog log;
    CFakePlatform platform(log);
    CTestWindow w(log, "main");
    w.Create(nullptr, "title");
    // Comparing the whole log fixes the order: the host exists first, the settings read from the
    // skin reach it next, and InitWindow comes last.
    EXPECT_EQ(log, (TLog{"main:created", "main:SetTitle title", "main:SetRoundCorner 5,5", "main:Resize 588x489",
                         "main:InitWindow root=main"}));
    EXPECT_EQ(w.GetManager().GetClientSize(), (CDuiSize{588, 489}));
    EXPECT_EQ(w.GetManager().GetCaptionRect(), (CDuiRect{0, 0, 0, 36}));
    EXPECT_TRUE(w.IsWindow());
    log.clear();
    w.CenterWindow();
    w.ShowWindow();
    w.SetWindowText("other");
    w.Minimize();
    EXPECT_EQ(log, (TLog{"main:CenterWindow", "main:Show", "main:SetTitle other", "main:Minimize"}));
    EXPECT_EQ(w.GetWindowText(), "other");
}

TEST(KitWindow, WithoutAPlatformTheModelStillWorks) {
    TLog log;
    CTestWindow w(log, "bare");
    w.Create(nullptr, "t");
    EXPECT_EQ(log, (TLog{"bare:InitWindow root=main"}));
    EXPECT_EQ(w.GetHost(), nullptr);
    w.GetManager().UpdateLayout();
    // The button has a height of 20 and no width, so the vertical layout stretches it across the
    // 588 of the client area.
    EXPECT_EQ(w.GetManager().FindControl("b")->GetPos(), (CDuiRect{0, 0, 588, 20}));
    // Harmless without a platform.
    w.Close(0);
    w.ShowModal();
    PostQuitMessage(0);
    EXPECT_EQ(CPaintManagerUI::MessageLoop(), 0);
    GetDesktopServices().MessageBox("x", "y", UIMB_ICONERROR);
    std::string path;
    EXPECT_FALSE(GetDesktopServices().ChooseFile(nullptr, false, "t", {"Config File(*.cfg)", "*.cfg"}, "", path));
    // With no platform to queue on, the message is handled directly and returns 2 + 3.
    EXPECT_EQ(w.SendMessage(4025, 2, 3), 5);
}

TEST(KitWindow, CloseRequestsAndHostEvents) {
    TLog log;
    CFakePlatform platform(log);
    CTestWindow w(log, "main");
    w.Create(nullptr, "t");
    log.clear();
    w.OnHostKeyDown(UIKEY_ESCAPE, false);  // posted, not handled at once
    EXPECT_TRUE(log.empty());
    platform.ProcessPendingCalls();
    EXPECT_EQ(log, (TLog{"main:CloseRequest 0"}));
    EXPECT_TRUE(platform.IsQuitPosted());
    // The quit is already posted, so the loop returns its code without waiting.
    EXPECT_EQ(CPaintManagerUI::MessageLoop(), 0);

    log.clear();
    w.Close(2);
    // The earlier quit is still posted, but draining the queue ignores it, so the second request
    // is delivered.
    platform.ProcessPendingCalls();
    EXPECT_EQ(log, (TLog{"main:CloseRequest 2"}));

    log.clear();
    w.OnHostActivate(true);
    w.OnHostActivate(false);
    w.OnHostMouseMove({5, 5});  // the manager sees the move before the window's hook
    // Only the deactivation is logged. The " hot" suffix appears because the manager had already
    // set its hot control when the hook ran.
    EXPECT_EQ(log, (TLog{"main:FocusLost", "main:MouseMove 5,5 hot"}));

    EXPECT_EQ(w.HandleMessage(4025, 40, 2), 42);
    EXPECT_EQ(w.HandleMessage(UIWM_USER + 1, 40, 2), 0);  // not handled
    EXPECT_EQ(w.HandleMessage(0x0113, 0, 0), 0);
}

TEST(KitWindow, SystemCloseQuits) {
    TLog log;
    CFakePlatform platform(log);
    CTestWindow w(log, "main");
    w.Create(nullptr, "t");
    w.OnHostClose();
    // No queue was drained in between, so a system close posts the quit directly instead of
    // queueing a close request.
    EXPECT_TRUE(platform.IsQuitPosted());
    EXPECT_EQ(platform.m_nQuitCode, 0);
}

TEST(KitWindowThread, SentFromAWorkerRunsOnTheUiThreadAndWaits) {
    TLog log;
    CFakePlatform platform(log);
    CTestWindow w(log, "main");
    w.Create(nullptr, "t");
    UILRESULT result = 0;
    std::thread worker([&] { result = w.SendMessage(4025, 7, 1); });
    // Without this wait the drain could find the queue still empty, and join would then hang on a
    // worker whose message is never run.
    platform.WaitForCall();
    platform.ProcessPendingCalls();
    worker.join();
    // Read only after the join, which makes the worker's write visible here.
    EXPECT_EQ(result, 8);
    EXPECT_TRUE(w.m_bOnUiThread);
    EXPECT_EQ(w.m_nHandled, 1);

    // Posted from a worker: queued, handled later on the UI thread.
    std::thread poster([&] { w.PostMessage(4025, 1, 1); });
    // The join succeeds before any draining because a post does not wait for its handler, so the
    // count is still 1 below.
    poster.join();
    EXPECT_EQ(w.m_nHandled, 1);
    platform.ProcessPendingCalls();
    EXPECT_EQ(w.m_nHandled, 2);
}

TEST(KitWindowThread, ShutdownAnswersAtOnceAndDropsQueuedCalls) {
    TLog log;
    CFakePlatform platform(log);
    auto w = std::make_unique<CTestWindow>(log, "main");
    w->Create(nullptr, "t");
    CTestWindow* pw = w.get();

    // A send that is already queued when the shutdown begins is answered without handling.
    UILRESULT queued = -1;
    std::thread early([&] { queued = pw->SendMessage(4025, 1, 1); });
    platform.WaitForCall();
    pw->BeginShutdown();
    UILRESULT late = -1;
    std::thread after([&] { late = pw->SendMessage(4025, 1, 1); });
    after.join();  // returns without the UI thread doing anything
    EXPECT_EQ(late, 0);
    // Has to come before early.join(): that thread stays blocked until its queued call has run,
    // even though the call now only answers 0.
    platform.ProcessPendingCalls();
    early.join();
    EXPECT_EQ(queued, 0);
    EXPECT_EQ(pw->m_nHandled, 0);

    // A call posted before the window went away finds it gone.
    auto w2 = std::make_unique<CTestWindow>(log, "second");
    w2->Create(nullptr, "t");
    w2->PostMessage(4025, 1, 1);
    // The posted call stays in the platform's queue after its window is gone, so it must notice
    // this by itself when it is drained.
    w2.reset();
    w.reset();
    platform.ProcessPendingCalls();  // nothing runs on the destroyed windows
}

TEST(KitWindow, ModalRunDisablesTheOwnerUntilTheDialogIsGone) {
    TLog log;
    CFakePlatform platform(log);
    CTestWindow main(log, "main");
    main.Create(nullptr, "t");
    CTestWindow dialog(log, "dialog");
    // Makes the close request destroy the dialog; the base handling would post a quit and end the
    // whole application loop.
    dialog.m_bDestroyOnClose = true;
    dialog.Create(&main, "about");
    log.clear();
    // Queued beforehand because ShowModal blocks this thread, leaving nobody to ask for the close
    // later.
    dialog.Close(2);  // handled inside the modal loop
    dialog.ShowModal();
    // The owner is enabled again before it is activated, and both happen only after the dialog has
    // been destroyed.
    EXPECT_EQ(log, (TLog{"main:Disable", "dialog:CloseRequest 2", "dialog:Destroy", "main:Enable", "main:Activate"}));
    EXPECT_FALSE(dialog.IsWindow());
    EXPECT_TRUE(main.GetHost()->IsEnabled());
    EXPECT_FALSE(platform.IsQuitPosted());

    // A quit posted meanwhile ends the modal loop and stays posted for the outer loop.
    CTestWindow second(log, "dialog");
    second.Create(&main, "about");
    log.clear();
    second.OnHostClose();
    second.ShowModal();
    // The modal loop stopped at its first check, so the dialog was never asked to close and still
    // exists.
    EXPECT_TRUE(second.IsWindow());
    EXPECT_TRUE(platform.IsQuitPosted());
    // The owner gets its input back even when a quit, and not the dialog's end, stops the run.
    EXPECT_EQ(log, (TLog{"main:Disable", "main:Enable", "main:Activate"}));
}
