/*
 * Builds the bar from left to right, so the order of the AddNew calls is the order on screen:
 * icon, title, spacer, then the buttons as listed. The caller owns the returned bar, while the
 * label and button pointers handed out belong to it and are valid only as long as it lives.
 */
#include "ui/TitleBar.h"

#include "kit/UIBuild.h"

namespace {

std::string ImageOf(int resource) { return "res='" + std::to_string(resource) + "' restype='png'"; }

}  // namespace

std::unique_ptr<CHorizontalLayoutUI> BuildTitleBar(int titleWidth, const std::string& title, CLabelUI** ppTitle,
                                                   std::initializer_list<TTitleButton> buttons) {
    auto bar = std::make_unique<CHorizontalLayoutUI>();
    bar->SetFixedHeight(33);
    bar->SetInset({3, 2, 3, 2});
    bar->SetBkColor(0xFFD1E8F5);
    bar->SetBkColor2(0xFFC9E3F4);

    auto* iconBox = AddNew<CVerticalLayoutUI>(bar.get());
    iconBox->SetFixedWidth(26);
    iconBox->SetInset({0, 5, 5, 0});
    AddNew<CControlUI>(iconBox)->SetBkImage(ImageOf(174));

    auto* label = AddNew<CLabelUI>(bar.get());
    label->SetFixedWidth(titleWidth);
    label->SetTextStyle(UIDT_LEFT | UIDT_VCENTER);
    label->SetFont(1);
    label->SetTextColor(0xFF447AA1);
    label->SetText(title);
    if (ppTitle) *ppTitle = label;

    // Without a fixed width it takes the room left over and so pushes the buttons to the right
    // end.
    AddNew<CControlUI>(bar.get());

    for (const TTitleButton& b : buttons) {
        auto* button = AddNew<CButtonUI>(bar.get());
        button->SetFixedWidth(b.nWidth);
        button->SetFixedHeight(17);
        // The three images must have consecutive resource numbers: a first image of 200 uses 200,
        // 201 and 202.
        button->SetNormalImage(ImageOf(b.nFirstImage));
        button->SetHotImage(ImageOf(b.nFirstImage + 1));
        button->SetPushedImage(ImageOf(b.nFirstImage + 2));
        button->SetTabStop(false);  // the window's keys (Escape, Alt+F4) do what they do
        if (b.ppButton) *b.ppButton = button;
    }
    return bar;
}
