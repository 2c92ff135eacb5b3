// How the window's lists show the record's values: each entry starts with one blank
// (" SATEL", " 9600"), the current channel reads " Channel3" in the language's words, and a
// port reads " COM7". The record holds the values alone.
#pragma once

#include <string>
#include <vector>

#include "language/Language.h"

// " " + value; the "UNKNOW" link rate is shown as it is.
std::string EntryText(const std::string& value);
std::vector<std::string> EntryTexts(const std::vector<std::string>& values);
// The value an entry shows (without its blank).
std::string ValueOfEntry(const std::string& entry);
// The current channel's entries for 1..8, in the language.
std::vector<std::string> CurrentChannelEntries(Language language);
// The port list's entry for a COM number, " COM%d".
std::string PortEntry(unsigned int port);
