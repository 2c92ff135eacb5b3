#include "UIPlatform.h"

#include <atomic>

#include "KitTexts.h"

namespace {

std::atomic<IPlatform*> g_platform{nullptr};
std::atomic<IDesktopServices*> g_desktopOverride{nullptr};

// Without a platform: message boxes take their default answer and dialogs are cancelled.
class CNullDesktop : public IDesktopServices {
public:
    int MessageBox(const std::string&, const std::string&, unsigned flags) override {
        return DefaultMessageBoxAnswer(flags);
    }
    bool ChooseFile(WindowImplBase*, bool, const std::string&, const TFileFilter&, const std::string&,
                    std::string&) override {
        return false;
    }
    bool OpenUrl(const std::string&) override { return false; }
    void SetDialogLanguage(const std::string&) override {}
};

}  // namespace

int DefaultMessageBoxAnswer(unsigned flags) {
    // The low four bits are compared as one value, so any set other than Yes/No answers OK, even
    // with UIMB_DEFBUTTON2.
    if ((flags & 0xF) != UIMB_YESNO) return UIID_OK;
    return (flags & UIMB_DEFBUTTON2) ? UIID_NO : UIID_YES;
}

const char* CreateFileQuestion(Language language) {
    return Text(KitText::CreateFileQuestion, language);
}

IPlatform* GetUIPlatform() { return g_platform.load(); }

void SetUIPlatform(IPlatform* platform) { g_platform.store(platform); }

IDesktopServices& GetDesktopServices() {
    if (IDesktopServices* o = g_desktopOverride.load()) return *o;
    if (IPlatform* p = g_platform.load()) return p->Desktop();
    return NullDesktopServices();
}

IDesktopServices& NullDesktopServices() {
    // Built on the first call and kept until program exit, so the returned reference stays valid.
    static CNullDesktop null;
    return null;
}

void SetDesktopServicesOverride(IDesktopServices* services) { g_desktopOverride.store(services); }
