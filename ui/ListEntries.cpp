#include "ui/ListEntries.h"

#include "parameters/RadioParameters.h"
#include "ui/WindowTexts.h"

std::string EntryText(const std::string& value) { return value == kUnknownLinkRate ? value : " " + value; }

std::vector<std::string> EntryTexts(const std::vector<std::string>& values) {
    std::vector<std::string> entries;
    for (const std::string& value : values) entries.push_back(EntryText(value));
    return entries;
}

std::string ValueOfEntry(const std::string& entry) { return !entry.empty() && entry[0] == ' ' ? entry.substr(1) : entry; }

std::vector<std::string> CurrentChannelEntries(Language language) {
    std::vector<std::string> entries;
    for (int i = 1; i <= kRadioChannels; ++i) entries.push_back(FormatText(Text(WindowText::CurrentChannelEntry, language), i));
    return entries;
}

std::string PortEntry(unsigned int port) { return " COM" + std::to_string(port); }
