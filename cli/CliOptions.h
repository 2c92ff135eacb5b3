// The command line as the program understands it: the command, its file, the ports and the
// options, checked for form only (values of --set are checked by CliSettings).
#pragma once

#include <string>
#include <vector>

#include "language/Language.h"
#include "radio_link/RadioLink.h"

class CCliTexts;

enum class CliCommand { None, Ports, Connect, Disconnect, Read, Write, Upgrade, Detect };

struct CCliOptions {
    CliCommand command = CliCommand::None;
    std::string sFile;  // write: the .cfg file (optional); upgrade: the .dwn file
    std::vector<CPortChoice> ports;  // detect: none given means every listed port
    unsigned int nRate = 38400;       // the last --baud
    std::vector<unsigned int> rates;  // every --baud, in the order given (detect tries each)
    bool bJson = false;
    std::string sCfgOut;  // read --cfg
    std::vector<std::string> settings;  // --set KEY=VALUE, in the order given
    bool bUnlockSn = false;
    bool bUnlockHardware = false;
    bool bVerify = false;
    std::string sTrace;  // "" none, "-" standard error
    bool bHelp = false;
    bool bVersion = false;
    std::string sLang;  // "zh", "en" or "" (the locale decides)
};

// False with a message in the language of texts when the command line is not usable; the
// usage exit code follows. Options may stand before and after the command.
bool ParseCliOptions(const std::vector<std::string>& args, const CCliTexts& texts, CCliOptions& options,
                     std::string& error);
// The value of --lang (or --lang=X) in the arguments, looked for before anything else so that
// every message is in that language; "" when not given.
std::string FindLangOption(const std::vector<std::string>& args);
// The language a value of --lang names ("zh", "en"); false for any other.
bool ParseLanguage(const std::string& text, Language& language);

// The command as the command line names it ("read"), as JSON names it too.
const char* CommandWord(CliCommand command);

// "7", "COM7", "com7" name a COM number; a path ("/dev/ttyUSB0") names the device.
bool ParsePortChoice(const std::string& text, CPortChoice& port);
