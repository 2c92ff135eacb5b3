// The configuration file (.cfg): sixteen lines "key,value" with CR LF, written from and
// applied to the parameter record. Plain logic; the front ends choose the file and show
// the record.
#pragma once

#include <string>
#include <vector>

#include "RadioParameters.h"

// Splits at every separator; an empty last field is dropped ("a,,b" -> a, "", b; "a," -> a;
// ",a" -> "", a; "" -> nothing).
std::vector<std::string> SplitString(const std::string& text, const std::string& separator);

// The sixteen lines, channel texts in the file's GBK bytes.
std::string FormatConfigFile(const RadioParameters& p);

// The keys in the order they are tested against a line's first field.
const std::vector<std::string>& ConfigKeys();

// One line of a file as the import handles it: the file is read in pieces of at most 254
// characters, each ending at a line feed or at the 254th character.
std::vector<std::string> SplitConfigPieces(const std::string& fileBytes);

// What one piece says: its key index into ConfigKeys() (-1 to skip the piece) and its value
// with trailing CR and LF removed (channel texts converted from GBK to UTF-8).
struct ConfigLine {
    int nKey = -1;
    std::string sValue;
};
ConfigLine ParseConfigPiece(const std::string& piece);

// Applies a file's pieces to the record in file order:
// channel texts replace the slots' texts, list values select entries (a protocol refills the
// link-rate entries at once, so a later LinkBaudRate line indexes the new list). Returns how
// many pieces named a key.
int ApplyConfigFile(const std::string& fileBytes, RadioParameters& p);

// Reads a configuration file to import: its first 1 MiB (a configuration file is sixteen
// short lines; anything beyond is not one of ours). False when it cannot be opened as a
// regular file or read: folders, pipes and devices are refused (a pipe would block, a device
// never ends).
bool ReadConfigFile(const std::string& path, std::string& bytes);

// ".cfg" appended unless the name already ends in it (lower case, at least 5 characters).
std::string ConfigSaveName(const std::string& path);
