// Why a radio operation failed, for the status label's tooltip: the core's reason in the
// window's voice, a refused value named by the label beside it.
#include <string>

#include "radio_link/RadioFailureText.h"
#include "ui/DlgMain.h"

std::string DlgMain::FailureReason(const CRadioResult& result) const {
    // A value is named by its label's caption, without the colon.
    auto caption = [this](RadioField field, int channel) {
        const CLabelUI* label = m_view.FieldLabel(field, channel);
        std::string text = label ? label->GetText() : std::string();
        if (!text.empty() && text.back() == ':') text.pop_back();
        return text;
    };
    return RadioFailureText(result, m_texts.GetLanguage(), FailureReader::Window, caption);
}
