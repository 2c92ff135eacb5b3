// A frame of one-pixel grey lines with a caption set into its top edge. Controls added to it
// go into an inner content area, spread evenly over its height by spacers between them.
#pragma once

#include <string>

#include "kit/UIContainer.h"
#include "kit/UIControls.h"

class CGroupBoxUI : public CContainerUI {
public:
    explicit CGroupBoxUI(const std::string& caption);

    std::string GetClass() const override;
    // The frame and its content, then the caption over the top line (see CCaptionUI).
    void DoPaint(IRenderer& r, const CDuiRect& clip) override;
    // Adds to the content area, then a spacer; false (and no spacer) when the content area
    // refuses the control.
    bool Add(CControlUI* pControl) override;

    // Replaces the caption and sizes its label to the new text; nothing for a group built
    // without a caption.
    void SetCaption(const std::string& caption);

    CVerticalLayoutUI* GetContentLayout() const { return m_pContentLayout; }
    CLabelUI* GetCaptionLabel() const;

    // Caption label width for a text: truncated n * factor + 2, n the text's GBK byte count.
    static int CaptionWidth(const std::string& caption, double factor);

private:
    class CCaptionUI;
    CVerticalLayoutUI* m_pContentLayout = nullptr;
    CCaptionUI* m_pCaptionLabel = nullptr;
    bool m_bInsertSpacers = false;
};
