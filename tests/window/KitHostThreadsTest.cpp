// Loops and threads of the Qt platform: sent messages wait until the UI thread has handled
// them, posted ones run later, pending calls can be drained by hand, modal loops end with
// their window or a posted quit (which stays posted), the message loop returns the code.
#include <gtest/gtest.h>

#include <QTimer>

#include <atomic>
#include <thread>

#include "kit/qt/QtWindowHost.h"
#include "tests/support/app/KitTestWindow.h"

namespace {

std::string PlainSkin(int cx, int cy) {
    return KitSkinHeader(cx, cy) + "<Container name=\"main\" bkcolor=\"#FFFFFFFF\" /></Window>";
}

class KitHostThreads : public testing::Test {
protected:
    void SetUp() override {
        m_platform = GetUIPlatform();
        ASSERT_NE(m_platform, nullptr);
        m_wnd = std::make_unique<CKitTestWindow>(200, 100, PlainSkin(200, 100));
        m_wnd->Create(nullptr, "threads");
        m_wnd->ShowWindow(true);
    }
    void TearDown() override {
        // A quit left posted by a test is taken by a loop of its own.
        if (m_platform->IsQuitPosted()) m_platform->MessageLoop();
        m_wnd.reset();
    }
    IPlatform* m_platform = nullptr;
    std::unique_ptr<CKitTestWindow> m_wnd;
};

TEST_F(KitHostThreads, SendFromAnotherThreadWaitsUntilTheUiThreadHandledIt) {
    int seen = 0;  // written by the handler, read by the sender after the send: no lock
    m_wnd->m_onMessage = [&](uint32_t, UIWPARAM w) { seen = static_cast<int>(w); };
    std::atomic<bool> sent{false};
    UILRESULT result = 0;
    int seenBySender = -1;
    std::thread sender([&] {
        result = m_wnd->SendMessage(UIWM_USER + 1, 41, 0);
        seenBySender = seen;
        sent = true;
    });
    ASSERT_TRUE(KitWaitFor([&] { return sent.load(); }));
    sender.join();
    EXPECT_EQ(result, 42);
    EXPECT_EQ(seenBySender, 41);
    EXPECT_EQ(m_wnd->m_messageThread, std::this_thread::get_id());
}

TEST_F(KitHostThreads, SendOnTheUiThreadRunsAtOnceAndPostRunsLater) {
    EXPECT_EQ(m_wnd->SendMessage(UIWM_USER + 1, 1, 0), 2);
    EXPECT_EQ(m_wnd->m_nMessages.load(), 1);
    m_wnd->PostMessage(UIWM_USER + 1, 5, 0);
    EXPECT_EQ(m_wnd->m_nMessages.load(), 1);
    std::thread poster([&] { m_wnd->PostMessage(UIWM_USER + 1, 6, 0); });
    poster.join();
    ASSERT_TRUE(KitWaitFor([&] { return m_wnd->m_nMessages.load() == 3; }));
}

TEST_F(KitHostThreads, PendingCallsRunWhenTheUiThreadDrainsThemItself) {
    // As at program end: the UI thread waits for a worker that sends to the window.
    std::atomic<int> done{0};
    std::thread worker([&] {
        for (int i = 0; i < 20; ++i) m_wnd->SendMessage(UIWM_USER + 1, static_cast<UIWPARAM>(i), 0);
        done = 1;
    });
    for (int spins = 0; !done.load() && spins < 200000; ++spins) {
        m_platform->ProcessPendingCalls();
        std::this_thread::yield();
    }
    worker.join();
    EXPECT_EQ(m_wnd->m_nMessages.load(), 20);
}

TEST_F(KitHostThreads, ModalLoopEndsWhenItsWindowIsDestroyed) {
    auto dlg = std::make_unique<CKitTestWindow>(100, 60, PlainSkin(100, 60));
    dlg->Create(m_wnd.get(), "dialog");
    dlg->m_bDestroyOnClose = true;
    dlg->CenterWindow();
    dlg->ShowWindow(true);
    bool ownerDisabledMeanwhile = false;
    // A close request arrives from another thread while the dialog runs.
    std::thread closer([&] { dlg->Close(2); });
    QTimer::singleShot(0, [&] { ownerDisabledMeanwhile = !m_wnd->GetHost()->IsEnabled(); });
    dlg->ShowModal();
    closer.join();
    EXPECT_FALSE(dlg->IsWindow());
    EXPECT_EQ(dlg->m_closeRequests, (std::vector<int>{2}));
    EXPECT_TRUE(ownerDisabledMeanwhile);
    EXPECT_TRUE(m_wnd->GetHost()->IsEnabled());
    EXPECT_FALSE(m_platform->IsQuitPosted());
}

TEST_F(KitHostThreads, QuitPostedInAModalLoopEndsItAndStaysPosted) {
    auto dlg = std::make_unique<CKitTestWindow>(100, 60, PlainSkin(100, 60));
    dlg->Create(m_wnd.get(), "dialog");
    dlg->ShowWindow(true);
    // The default system close posts the quit, as Alt+F4 does.
    std::thread quitter([&] { m_platform->RunOnUiThread([] { PostQuitMessage(7); }, false); });
    dlg->ShowModal();
    quitter.join();
    EXPECT_TRUE(dlg->IsWindow());
    EXPECT_TRUE(m_platform->IsQuitPosted());
    EXPECT_TRUE(m_wnd->GetHost()->IsEnabled());
    // The outer loop ends at once with the code, and takes the quit.
    EXPECT_EQ(m_platform->MessageLoop(), 7);
    EXPECT_FALSE(m_platform->IsQuitPosted());
}

TEST_F(KitHostThreads, MessageLoopRunsUntilTheQuitAndReturnsItsCode) {
    int ran = 0;
    m_platform->RunOnUiThread([&] { ++ran; }, false);
    m_platform->RunOnUiThread([&] { ++ran; PostQuitMessage(3); }, false);
    m_platform->RunOnUiThread([&] { ++ran; }, false);  // queued behind the quit: not lost
    EXPECT_EQ(m_platform->MessageLoop(), 3);
    EXPECT_GE(ran, 2);
    EXPECT_TRUE(KitWaitFor([&] { return ran == 3; }));
}

TEST_F(KitHostThreads, WindowGoneBeforeItsPostedMessageRunsIsNotCalled) {
    auto dlg = std::make_unique<CKitTestWindow>(100, 60, PlainSkin(100, 60));
    dlg->Create(nullptr, "gone");
    std::thread poster([&] { dlg->PostMessage(UIWM_USER + 1, 1, 0); });
    poster.join();
    dlg.reset();  // the queued call finds the window gone
    KitProcessEvents();
    SUCCEED();
}

}  // namespace
