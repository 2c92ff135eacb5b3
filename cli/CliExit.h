// The command line's exit codes, one per kind of outcome; several ports give the highest.
#pragma once

#include "radio_link/RadioLink.h"

enum CliExit : int {
    kExitOk = 0,
    kExitRadio = 1,     // the radio did not answer, answered otherwise, or differs on --verify
    kExitPort = 2,      // the port could not be opened
    kExitBadInput = 3,  // a bad file or value (nothing was sent), or --cfg not written
    kExitUsage = 64,    // the command line itself is wrong (as sysexits' EX_USAGE)
};

// The exit code of one operation's result.
inline CliExit ExitOf(const CRadioResult& result) {
    if (result.bOk) return kExitOk;
    switch (result.failure) {
    case RadioFailure::PortNotOpened: return kExitPort;
    case RadioFailure::InvalidValue:
    case RadioFailure::FileUnreadable:
    case RadioFailure::FileTooShort:
    case RadioFailure::FileNotWholePages: return kExitBadInput;
    default: return kExitRadio;
    }
}
