// A platform without windows, for the kit's model tests and benchmarks: no native hosts,
// loops that return at once, calls run at once on the calling thread, and the null desktop.
// Subclasses say how an image decodes.
#pragma once

#include <functional>
#include <memory>

#include "kit/UIPlatform.h"

class CInlinePlatform : public IPlatform {
public:
    std::unique_ptr<IWindowHost> CreateHost(WindowImplBase*, WindowImplBase*) override { return nullptr; }
    int MessageLoop() override { return 0; }
    void ModalLoop(const std::function<bool()>&) override {}
    void PostQuit(int) override {}
    bool IsQuitPosted() const override { return false; }
    void RunOnUiThread(std::function<void()> fn, bool) override { fn(); }
    bool IsUiThread() const override { return true; }
    void ProcessPendingCalls() override {}
    IDesktopServices& Desktop() override { return NullDesktopServices(); }
};
