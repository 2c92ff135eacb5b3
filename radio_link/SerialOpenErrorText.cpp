/*
 * Turns the reason a port failed to open into a sentence for the user: the error picks a catalogue
 * entry, which is then looked up in the given language.
 */
#include "SerialOpenErrorText.h"

#include "parameters/CoreTexts.h"

namespace {

CoreText MessageOf(SerialOpenError error) {
    switch (error) {
        case SerialOpenError::Missing:
            return CoreText::PortMissing;
        case SerialOpenError::Busy:
            return CoreText::PortBusy;
        case SerialOpenError::Permission:
            return CoreText::PortNoPermission;
        case SerialOpenError::NotTerminal:
            return CoreText::PortNotSerial;
        case SerialOpenError::SessionTerminal:
            return CoreText::PortSessionTerminal;
        case SerialOpenError::None:
        case SerialOpenError::Other:
            break;
    }
    // None and Other end up here, so every error yields some text.
    return CoreText::PortNotOpened;
}

}  // namespace

std::string SerialOpenErrorText(SerialOpenError error, Language language) { return Text(MessageOf(error), language); }
