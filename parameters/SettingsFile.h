// The stored settings: $XDG_CONFIG_HOME/RororuR/settings, lines Name=Value (UTF-8), read
// in file order like a registry enumeration. Unreadable or corrupt content counts as absent.
// On Windows the store is the registry itself: the "path" names a key under
// HKEY_CURRENT_USER (Software\RororuR), whose REG_SZ values are read in enumeration order.
#pragma once

#include <string>
#include <utility>
#include <vector>

#ifndef _WIN32
// $XDG_CONFIG_HOME/RororuR (~/.config/RororuR when unset); empty without either.
std::string SettingsFolder();
#endif
std::string SettingsFilePath();   // SettingsFolder() + "/settings"; Windows: "Software\RororuR"
// Whether the store at path is the user's alone (Linux: a path in a folder that neither the
// folders above it nor itself let another user change, see the reader and writer; Windows:
// always). Reads and writes anywhere else fail.
bool IsSafeSettingsPath(const std::string& path);

// The values in file order; names or values longer than 255 bytes, lines without '=', and
// a file that is not text (NUL bytes) or larger than 64 KiB give nothing for those lines or
// for the whole file. False when there is no readable file, or it is not in a safe place. A file of the user's that the
// user cannot read gets the owner's read and write bits back first.
bool ReadSettingsFile(const std::string& path, std::vector<std::pair<std::string, std::string>>& values);
// Whether the store takes this name and value and gives them back as they are (Linux: at most
// 255 bytes each, no line end or NUL, no '=' in the name; Windows: under 256 bytes, no NUL).
// A writer asked to store any other fails whole.
bool IsStorableSetting(const std::string& name, const std::string& value);
// Writes the values atomically (a new file is the owner's alone), creating the folder when
// needed; false on any failure, and where the place is not safe. A file that already holds exactly these values is left as it is.
bool WriteSettingsFile(const std::string& path, const std::vector<std::pair<std::string, std::string>>& values);
