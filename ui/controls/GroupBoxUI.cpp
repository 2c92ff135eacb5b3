#include "ui/controls/GroupBoxUI.h"

#include <memory>

#include "kit/UIBuild.h"
#include "parameters/TextCodec.h"

namespace {

constexpr UIColor kLineColor = 0xFF888888;

CControlUI* AddLine(IContainerUI& parent, int width, int height) {
    CControlUI* line = AddNew<CControlUI>(&parent);
    if (width) line->SetFixedWidth(width);
    if (height) line->SetFixedHeight(height);
    line->SetBkColor(kLineColor);
    return line;
}

}  // namespace

// The caption's label in the 12-pixel top row. The skin font's glyphs are taller than that
// row (descenders, brackets, the tops of Chinese characters), so the row would cut them: the
// label draws no text in the row, and the group draws it over the finished frame, centred
// where the label would centre it and cut only at the label's sides.
class CGroupBoxUI::CCaptionUI : public CLabelUI {
public:
    void PaintCaption(IRenderer& r) {
        if (!IsVisible() || m_rcItem.IsEmpty()) return;
        const int room = m_rcItem.GetHeight();
        PaintTextIn(r, {m_rcItem.left, m_rcItem.top - room, m_rcItem.right, m_rcItem.bottom + room});
    }

protected:
    void PaintText(IRenderer&) override {}
};

int CGroupBoxUI::CaptionWidth(const std::string& caption, double factor) {
    return static_cast<int>(static_cast<double>(GbkByteLength(caption)) * factor + 2.0);
}

CGroupBoxUI::CGroupBoxUI(const std::string& caption) {
    m_bInsertSpacers = true;

    // The outer frame is the group's only direct child: it goes in through the base's add.
    auto frame = std::make_unique<CVerticalLayoutUI>();
    CVerticalLayoutUI* pFrame = frame.get();
    if (CContainerUI::Add(pFrame)) (void)frame.release();

    CHorizontalLayoutUI* top = AddNew<CHorizontalLayoutUI>(pFrame);
    top->SetFixedHeight(12);

    CHorizontalLayoutUI* corner = AddNew<CHorizontalLayoutUI>(top);
    corner->SetFixedWidth(11);
    corner->SetInset({0, 6, 0, 0});
    AddLine(*corner, 1, 0);
    AddLine(*corner, 0, 1);

    if (!caption.empty()) {
        m_pCaptionLabel = AddNew<CCaptionUI>(top);
        m_pCaptionLabel->SetText(caption);
        m_pCaptionLabel->SetTextStyle(UIDT_CENTER | UIDT_VCENTER);
        m_pCaptionLabel->SetTextPadding({1, 0, 0, 0});
        m_pCaptionLabel->SetFixedWidth(CaptionWidth(caption, 6.3));
    }

    CHorizontalLayoutUI* right = AddNew<CHorizontalLayoutUI>(top);
    right->SetInset({0, 6, 0, 0});
    AddLine(*right, 0, 1);
    AddLine(*right, 1, 0);

    CHorizontalLayoutUI* middle = AddNew<CHorizontalLayoutUI>(pFrame);
    AddLine(*middle, 1, 0);
    m_pContentLayout = AddNew<CVerticalLayoutUI>(middle);
    m_pContentLayout->SetInset({12, 0, 12, 0});
    if (m_bInsertSpacers) AddNew<CControlUI>(m_pContentLayout);
    AddLine(*middle, 1, 0);

    AddLine(*pFrame, 0, 1);
}

std::string CGroupBoxUI::GetClass() const { return "GroupBox"; }

CLabelUI* CGroupBoxUI::GetCaptionLabel() const { return m_pCaptionLabel; }

void CGroupBoxUI::DoPaint(IRenderer& r, const CDuiRect& clip) {
    CContainerUI::DoPaint(r, clip);
    if (IsVisible() && m_pCaptionLabel) m_pCaptionLabel->PaintCaption(r);
}

bool CGroupBoxUI::Add(CControlUI* pControl) {
    if (!m_pContentLayout->Add(pControl)) return false;
    if (!m_bInsertSpacers) return true;
    auto spacer = std::make_unique<CControlUI>();
    if (!m_pContentLayout->Add(spacer.get())) return false;
    (void)spacer.release();
    return true;
}

void CGroupBoxUI::SetCaption(const std::string& caption) {
    if (!m_pCaptionLabel) return;
    m_pCaptionLabel->SetText(caption);
    m_pCaptionLabel->SetFixedWidth(CaptionWidth(caption, 6.7));
}
