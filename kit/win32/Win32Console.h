#pragma once
// A window program has no console of its own: text for the user who started it from a
// console (--help, --version, a usage error) goes to its redirected standard handle, or to
// the console of the parent process. False when there is neither or the write fails.
#include <string>

bool WriteToParentConsole(const std::string& sUtf8, bool bError);
