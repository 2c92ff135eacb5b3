// Why a file the programs write (a .cfg, the trace) could not be written or opened, in the
// short words of a terminal line, in the language asked for (from the core's catalogue,
// CoreTexts.h): the command line's messages and the window's line on standard error both
// say it so.
#pragma once

#include <string>

#include "language/Language.h"
#include "parameters/AtomicFile.h"

// The reason alone: "the name is a link another user put in a shared folder", ...
std::string FileWriteFailureReason(EFileWriteFailure why, Language language);
// "cannot open the trace file NAME: REASON", NAME as given (already shown escaped).
std::string TraceOpenFailureText(const std::string& shownName, EFileWriteFailure why, Language language);
