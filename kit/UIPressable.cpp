/*
 * Turns mouse events into two flags, hot and pushed, and picks the image that shows them. DoEvent
 * changes the flags and asks for a repaint; PaintStatusImage later reads them together with the
 * enabled state. Other events and unknown attribute names go on to TBase. The member templates are
 * defined here and not in the header, so the explicit instantiations at the end are what other
 * code links against.
 */
#include "UIPressable.h"

#include "UIContainer.h"
#include "UILabel.h"

template <class TBase>
void CPressableUI<TBase>::CopySettingsTo(CControlUI& other) const {
    TBase::CopySettingsTo(other);
    // The cast is unchecked: other has to be a CPressableUI over the same TBase. The hot and
    // pushed flags are not copied, being momentary state and not settings.
    auto& o = static_cast<CPressableUI&>(other);
    o.m_sNormalImage = m_sNormalImage;
    o.m_sHotImage = m_sHotImage;
    o.m_sPushedImage = m_sPushedImage;
    o.m_sDisabledImage = m_sDisabledImage;
}

template <class TBase>
void CPressableUI<TBase>::SetAttribute(const std::string& name, const std::string& value) {
    if (name == "normalimage") SetNormalImage(value);
    else if (name == "hotimage") SetHotImage(value);
    else if (name == "pushedimage") SetPushedImage(value);
    else if (name == "disabledimage") SetDisabledImage(value);
    else TBase::SetAttribute(name, value);
}

template <class TBase>
void CPressableUI<TBase>::SetNormalImage(const std::string& s) {
    m_sNormalImage = s;
    this->Invalidate();
}

template <class TBase>
void CPressableUI<TBase>::SetHotImage(const std::string& s) {
    m_sHotImage = s;
    this->Invalidate();
}

template <class TBase>
void CPressableUI<TBase>::SetPushedImage(const std::string& s) {
    m_sPushedImage = s;
    this->Invalidate();
}

template <class TBase>
void CPressableUI<TBase>::SetDisabledImage(const std::string& s) {
    m_sDisabledImage = s;
    this->Invalidate();
}

template <class TBase>
void CPressableUI<TBase>::SetEnabled(bool enabled) {
    if (!enabled) {
        // Cleared before the base call, so whatever that call sets off already sees a control at
        // rest. With m_bPushed false, the ButtonUp of a press in progress no longer reaches
        // OnReleased.
        m_bHot = false;
        m_bPushed = false;
    }
    TBase::SetEnabled(enabled);
}

template <class TBase>
void CPressableUI<TBase>::DoEvent(TEventUI& event) {
    switch (event.Type) {
    case UIEventType::MouseEnter:
        if (this->IsEnabled()) {
            m_bHot = true;
            this->Invalidate();
        }
        break;
    case UIEventType::MouseLeave:
        // Leaving ends hot but not pushed: a press that is dragged off the control still gets
        // OnReleased, with the point where the button went up.
        if (m_bHot) {
            m_bHot = false;
            this->Invalidate();
        }
        break;
    case UIEventType::ButtonDown:
        if (this->IsEnabled()) {
            m_bPushed = true;
            this->Invalidate();
            // Comes last because the hook may destroy the control; no member may be touched after
            // it. The same holds for OnReleased below.
            OnPressed();
        }
        break;
    case UIEventType::ButtonUp:
        if (m_bPushed) {
            m_bPushed = false;
            this->Invalidate();
            OnReleased(event.ptMouse);
        }
        break;
    default:
        TBase::DoEvent(event);
        break;
    }
}

template <class TBase>
void CPressableUI<TBase>::PaintStatusImage(IRenderer& r) {
    const std::string* state = nullptr;
    if (!this->IsEnabled()) state = &m_sDisabledImage;
    else if (m_bPushed) state = &m_sPushedImage;
    else if (m_bHot) state = &m_sHotImage;
    // The fallback goes straight to the normal image: a control that is both pushed and hot, with
    // no pushed image, does not try the hot one.
    if (state && !state->empty() && this->DrawImage(r, *state)) return;
    this->DrawImage(r, m_sNormalImage);
}

// A further base needs its own line here, or its users fail to link.
template class CPressableUI<CLabelUI>;
template class CPressableUI<CContainerUI>;
