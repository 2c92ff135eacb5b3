// The configuration file (.cfg): sixteen lines "key,value" with CR LF, written from and
// applied to the parameter record. Plain logic; the front ends choose the file and show
// the record.
#pragma once

#include <string>
#include <vector>

#include "RadioValues.h"

// Splits at every separator; an empty last field is dropped ("a,,b" -> a, "", b; "a," -> a;
// ",a" -> "", a; "" -> nothing).
std::vector<std::string> SplitString(const std::string& text, const std::string& separator);

// The sixteen lines, channel texts in the file's GBK bytes.
std::string FormatConfigFile(const RadioParameters& p);

// The keys in the order they are tested against a line's first field: the file's order.
const std::vector<std::string>& ConfigKeys();
// The value a key names: its field, and the slot for a channel.
struct CConfigKey {
    RadioField field = RadioField::None;
    int nChannel = 0;
};
CConfigKey ConfigKeyAt(int key);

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

// A line that names a key with a value its rule refuses.
struct CConfigProblem {
    int nLine = 0;  // from 1
    std::string sKey;
    std::string sValue;
    RadioField field = RadioField::None;
    ValueFault fault = ValueFault::None;
};
struct CConfigImport {
    int nKeys = 0;  // pieces that named a key
    std::vector<CConfigProblem> problems;
};

// Applies a file to the record in file order, only when every line that names a key meets
// its rule (a file with a bad value changes nothing): channel texts replace the slots' texts
// (the radio's channels 1 to 8 must be frequencies or empty; the spare slots 0 and 9 are
// never sent and taken as they are), list values (whole numbers) select entries (a protocol
// refills the link rates at once, so a later LinkBaudRate line indexes the new list). A key
// missing from the file leaves its value as it was.
CConfigImport ImportConfigFile(const std::string& fileBytes, RadioParameters& p);

// Why a configuration file was not read.
enum class EConfigReadFailure {
    None,
    Unreadable,  // not a regular file (a folder, pipe or device), or a read failed
    TooLarge,    // more than 1 MiB: not one of ours
};

// Reads a configuration file to import, whole. False, with bytes empty and *pWhy (when given)
// saying why, when it cannot be opened as a regular file or read (a pipe would block, a
// device never ends), or when it is larger than 1 MiB: a configuration file is sixteen short
// lines, and the first part of a larger file is not the user's configuration.
bool ReadConfigFile(const std::string& path, std::string& bytes, EConfigReadFailure* pWhy = nullptr);

// ".cfg" appended unless the name already ends in it (lower case, at least 5 characters).
std::string ConfigSaveName(const std::string& path);
// The name Export suggests: the radio's serial number when there is one, else "radio.cfg".
// A character no file name may hold (a separator, a Windows reserved one, a control) becomes
// '_', and names made only of dots are none.
std::string ConfigSuggestedName(const std::string& serialNumber);
