// Why a port could not be opened, in plain words for the user, in the language asked for
// (the words are the core's catalogue, CoreTexts.h): the window's status tooltip and the
// command line both say it this way.
#pragma once

#include <string>

#include "SerialPort.h"
#include "language/Language.h"

// A sentence that starts in lower case ("the port is busy: ..."), so that a caller can put it
// after a port's name or start a line with it.
std::string SerialOpenErrorText(SerialOpenError error, Language language);
