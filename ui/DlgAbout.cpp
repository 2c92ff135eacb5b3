#include "ui/DlgAbout.h"

#include <atomic>

#include "kit/UIBuild.h"
#include "kit/UIPlatform.h"
#include "ui/Skin.h"
#include "ui/TitleBar.h"
#include "ui/WindowTexts.h"

const char* const DlgAbout::kWebAddress = "https://www.quorin.example";
const char* const DlgAbout::kMailAddress = "info@quorin.example";

namespace {

// Non-null only around ShowModal. The atomic covers the pointer itself, not the lifetime of the
// dialog behind it.
std::atomic<DlgAbout*> g_pOpenDialog{nullptr};

}  // namespace

DlgAbout::DlgAbout(WindowImplBase* owner, Language language)
    : WindowImplBase(kWidth, kHeight), m_language(language) {
    Create(owner, Text(WindowText::About, m_language));
    CenterWindow();
    ShowWindow(true);
    g_pOpenDialog = this;
    ShowModal();
    g_pOpenDialog = nullptr;
}

DlgAbout::~DlgAbout() {
    DlgAbout* self = this;
    // Clears the pointer only if it still names this dialog, so another one's entry survives. The
    // local copy is needed because a failed exchange overwrites its first argument.
    g_pOpenDialog.compare_exchange_strong(self, nullptr);
}

DlgAbout* DlgAbout::GetOpenDialog() { return g_pOpenDialog; }

std::string DlgAbout::GetSkinText() const { return BuildSkinText(kWidth, kHeight); }

void DlgAbout::InitWindow() {
    auto* root = dynamic_cast<CContainerUI*>(m_pm.FindControl("main"));
    if (!root) return;
    // release() gives up the unique_ptr's hold, so the controls are not deleted at the end of the
    // statement.
    root->Add(BuildTitleBar().release());
    root->Add(BuildContent().release());
}

std::unique_ptr<CHorizontalLayoutUI> DlgAbout::BuildTitleBar() {
    auto bar = ::BuildTitleBar(88, Text(WindowText::About, m_language), nullptr, {{45, 185, &m_pCloseButton}});
    // A screen reader hears a title bar with a close button, not an unnamed picture.
    CAccessibilityUI& a = m_pm.GetAccessibility();
    a.SetRole(bar.get(), UIAccRole::TitleBar);
    const std::string closeName = Text(WindowText::Close, m_language);
    a.SetNameSource(m_pCloseButton, [closeName] { return closeName; });
    return bar;
}

std::unique_ptr<CHorizontalLayoutUI> DlgAbout::BuildContent() {
    auto row = std::make_unique<CHorizontalLayoutUI>();
    row->SetChildPadding(10);
    row->SetPadding({10, 10, 10, 4});
    row->SetInset({10, 10, 10, 10});
    row->SetBorderColor(0xFF666666);
    row->SetBorderSize(1);

    auto* texts = AddNew<CVerticalLayoutUI>(row.get());
    texts->SetFixedWidth(150);
    texts->SetChildPadding(10);

    auto* product = AddNew<CLabelUI>(texts);
    product->SetText(Text(WindowText::ProductLine, m_language));
    product->SetFixedHeight(18);
    product->SetFont(2);
    product->SetTextStyle(UIDT_LEFT | UIDT_VCENTER);
    AddCopy(texts, product)->SetText(Text(WindowText::CopyrightLine, m_language));

    m_pWebLink = AddNew<CButtonUI>(texts);
    m_pWebLink->SetShowHtml(true);
    m_pWebLink->SetText(std::string("{u}{a}") + kWebAddress + "{/a}{/u}");
    m_pWebLink->SetFixedHeight(18);
    m_pWebLink->SetFont(2);
    m_pWebLink->SetTextStyle(UIDT_LEFT | UIDT_VCENTER);
    m_pMailLink = AddCopy(texts, m_pWebLink);
    // Appended piece by piece: GCC 12 at -O3 warns wrongly of a literal before a string.
    std::string mail = "{u}{a}";
    mail += FormatText(Text(WindowText::MailLink, m_language), kMailAddress);
    mail += "{/a}{/u}";
    m_pMailLink->SetText(mail);

    auto* buttons = AddNew<CVerticalLayoutUI>(row.get());
    buttons->SetFixedWidth(70);
    AddNew<CControlUI>(buttons);
    m_pOkButton = AddNew<CButtonUI>(buttons);
    m_pOkButton->SetFixedHeight(22);
    m_pOkButton->SetText(Text(WindowText::Ok, m_language));
    m_pOkButton->SetNormalImage("res='160' restype='png' corner='2,2,2,2'");
    m_pOkButton->SetHotImage("res='161' restype='png' corner='2,2,2,2'");
    m_pOkButton->SetPushedImage("res='162' restype='png' corner='2,2,2,2'");
    AddNew<CControlUI>(buttons);
    return row;
}

void DlgAbout::OnNotify(TNotifyUI& msg) {
    if (msg.sType == "click") {
        if (msg.pSender == m_pCloseButton || msg.pSender == m_pOkButton) {
            Close(2);
        } else if (msg.pSender == m_pWebLink) {
            GetDesktopServices().OpenUrl(kWebAddress);
        } else if (msg.pSender == m_pMailLink) {
            // The address needs the mailto: scheme here; the "email:" in the label is only for
            // display.
            GetDesktopServices().OpenUrl(std::string("mailto:") + kMailAddress);
        }
    }
    // Runs for handled clicks too, so the base class sees every notification.
    WindowImplBase::OnNotify(msg);
}

void DlgAbout::OnCloseRequest(int code) {
    (void)code;
    // The code is dropped because a constructor has no result to pass it on with.
    DestroyWindow();
}

void DlgAbout::OnSystemClose() { DestroyWindow(); }
