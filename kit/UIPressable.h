// The base of a control that the mouse presses (push buttons, drop-down lists): its hot and
// pushed states and its four state images. Defined for the two bases the kit's pressable
// controls have (a label, a container) in UIPressable.cpp.
#pragma once

#include <string>

#include "UIControl.h"

// Hot while the mouse is over the enabled control, pushed from a press on it until the mouse
// button goes up; disabling it clears both. Painting draws the image of the state (disabled,
// pushed, hot), or the normal image when that one is empty or cannot be drawn.
template <class TBase>
class CPressableUI : public TBase {
public:
    void SetAttribute(const std::string& name, const std::string& value) override;
    bool IsFocusable() const override { return true; }
    void SetEnabled(bool enabled) override;

    const std::string& GetNormalImage() const { return m_sNormalImage; }
    void SetNormalImage(const std::string& s);
    const std::string& GetHotImage() const { return m_sHotImage; }
    void SetHotImage(const std::string& s);
    const std::string& GetPushedImage() const { return m_sPushedImage; }
    void SetPushedImage(const std::string& s);
    const std::string& GetDisabledImage() const { return m_sDisabledImage; }
    void SetDisabledImage(const std::string& s);

    bool IsHot() const { return m_bHot; }
    bool IsPushed() const { return m_bPushed; }

    void DoEvent(TEventUI& event) override;

protected:
    void CopySettingsTo(CControlUI& other) const override;
    void PaintStatusImage(IRenderer& r) override;
    // The press that pushed the control; the control may be destroyed by it.
    virtual void OnPressed() {}
    // The mouse button that pushed the control went up at pt; the control may be destroyed.
    virtual void OnReleased(CDuiPoint pt) { (void)pt; }

    std::string m_sNormalImage;
    std::string m_sHotImage;
    std::string m_sPushedImage;
    std::string m_sDisabledImage;
    bool m_bHot = false;
    bool m_bPushed = false;
};
