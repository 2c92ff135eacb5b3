/*
 * Holds a process-wide table from number to embedded bytes, and parses image strings into
 * TImageInfo. Registering and finding both take the same mutex, so they may run on different
 * threads. The parser keeps no shared state and skips what it does not understand.
 */
#include "UIResource.h"

#include <cstdlib>
#include <map>
#include <mutex>

#include "UIAttributes.h"

namespace {

// A static inside a function is built on first use, so registration works even from other static
// initialisers, whatever their order. The table below relies on the same.
std::mutex& ResourceMutex() {
    static std::mutex m;
    return m;
}

std::map<int, TResourceData>& Resources() {
    static std::map<int, TResourceData> table;
    return table;
}

}  // namespace

void RegisterUIResource(int id, const unsigned char* data, size_t size) {
    std::lock_guard<std::mutex> lock(ResourceMutex());
    // Only the pointer is stored, so the bytes must stay in place as long as they can be looked
    // up. Registering an id again replaces its entry.
    Resources()[id] = {data, size};
}

TResourceData FindUIResource(int id) {
    std::lock_guard<std::mutex> lock(ResourceMutex());
    auto it = Resources().find(id);
    return it == Resources().end() ? TResourceData{} : it->second;
}

TImageInfo TImageInfo::Parse(const std::string& s) {
    TImageInfo info;
    size_t i = 0;
    const size_t n = s.size();
    while (i < n) {
        while (i < n && (s[i] == ' ' || s[i] == '\t')) ++i;
        const size_t keyStart = i;
        while (i < n && s[i] != '=' && s[i] != ' ') ++i;
        const std::string key = s.substr(keyStart, i - keyStart);
        // A word without '=' is dropped and the scan goes on behind it.
        if (i >= n || s[i] != '=') {
            ++i;
            continue;
        }
        ++i;
        // An unquoted value is not accepted: in res=159 the 159 is read next as a key without '='
        // and dropped.
        if (i >= n || (s[i] != '\'' && s[i] != '"')) continue;
        const char quote = s[i++];
        const size_t valueStart = i;
        while (i < n && s[i] != quote) ++i;
        const std::string value = s.substr(valueStart, i - valueStart);
        // Steps over the closing quote; when that is missing, the value has run to the end of the
        // string.
        if (i < n) ++i;

        if (key == "res") {
            char* end = nullptr;
            long id = std::strtol(value.c_str(), &end, 10);
            // strtol leaves end at the start when it finds no number, and then the info stays
            // invalid. Trailing text is tolerated: '12x' gives 12.
            if (end != value.c_str()) {
                info.nResource = static_cast<int>(id);
                info.bValid = true;
            }
        } else if (key == "restype") {
            info.sResType = value;
        } else if (key == "source") {
            info.rcSource = ParseUIRect(value);
            info.bSource = true;
        } else if (key == "dest") {
            info.rcDest = ParseUIRect(value);
            info.bDest = true;
        } else if (key == "corner") {
            info.rcCorner = ParseUIRect(value);
        } else if (key == "mask") {
            info.dwMask = ParseUIColor(value);
        }
    }
    return info;
}
