/*
 * Turns the command line's arguments into a CCliOptions, or into one error text in the language of
 * the given texts. ParseCliOptions first goes through the arguments in any order, storing options
 * and collecting operands, ports and rates as text; only then does it settle the command and check
 * the rest against it, since the command may come after its options. It stops at the first error,
 * so the order of the checks decides which complaint the user sees, and o may then be partly
 * filled.
 */
#include "CliOptions.h"

#include "CliTexts.h"

#include <cstdlib>
#include <strings.h>

#include "parameters/RadioParameters.h"

namespace {

struct CCommandName {
    const char* pszName;
    CliCommand command;
};
// Read both ways: from word to command when parsing, from command to word in CommandWord.
// CliCommand::None has no entry, so it gives an empty word.
const CCommandName kCommands[] = {
    {"ports", CliCommand::Ports},     {"connect", CliCommand::Connect}, {"disconnect", CliCommand::Disconnect},
    {"read", CliCommand::Read},       {"write", CliCommand::Write},     {"upgrade", CliCommand::Upgrade},
    {"detect", CliCommand::Detect},
};

// The whole text is a decimal number from 1 up.
bool ParsePositive(const std::string& text, unsigned int& value) {
    // Nine digits reach at most 999999999, which fits a 32-bit unsigned int, so strtoul cannot
    // overflow. Refusing a leading 0 rules out zero itself as well as "05".
    if (text.empty() || text.size() > 9 || text[0] == '0') return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    value = static_cast<unsigned int>(std::strtoul(text.c_str(), nullptr, 10));
    return true;
}

// One of the port rates the window offers.
bool ParseRate(const std::string& text, unsigned int& rate) {
    const std::vector<std::string>& rates = PortRates();
    for (size_t i = 0; i < rates.size(); ++i) {
        // The text must match the list exactly: "019200" is refused although its number would be a
        // valid rate.
        if (rates[i] != text) continue;
        rate = PortRateAt(static_cast<int>(i));
        return true;
    }
    return false;
}

}  // namespace

const char* CommandWord(CliCommand command) {
    for (const CCommandName& c : kCommands) {
        if (c.command == command) return c.pszName;
    }
    return "";
}

bool ParsePortChoice(const std::string& text, CPortChoice& port) {
    port = CPortChoice();
    // A device path: /dev/ttyUSB0, or \\.\COM12 on Windows.
    if (text.find_first_of("/\\") != std::string::npos) {
        port.sDevice = text;
        return true;
    }
    // "COM5", "com5" and "5" all give port 5. A bare "com" is not cut, and ParsePositive refuses
    // it for its letters.
    const std::string digits = text.size() > 3 && strncasecmp(text.c_str(), "com", 3) == 0 ? text.substr(3) : text;
    return ParsePositive(digits, port.nPort);
}

// Looks for --lang alone and judges neither its value nor the other arguments: ParseCliOptions
// needs its texts before it has read any option. The last --lang wins, as it does there; an empty
// result means none was given, or one with an empty value.
std::string FindLangOption(const std::vector<std::string>& args) {
    std::string lang;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--lang" && i + 1 < args.size()) lang = args[i + 1];
        if (args[i].rfind("--lang=", 0) == 0) lang = args[i].substr(7);
    }
    return lang;
}

bool ParseLanguage(const std::string& text, Language& language) {
    static const struct {
        const char* pszName;
        Language language;
    } kLanguages[] = {{"zh", Language::Chinese}, {"en", Language::English}};
    for (const auto& l : kLanguages) {
        if (text != l.pszName) continue;
        language = l.language;
        return true;
    }
    return false;
}

// o must come in fresh: an unknown command is recognised by o.command still being None, and ports
// already in o.ports would count as given twice.
bool ParseCliOptions(const std::vector<std::string>& args, const CCliTexts& t, CCliOptions& o, std::string& error) {
    std::vector<std::string> operands;
    std::vector<std::string> ports;
    std::vector<std::string> rates;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        std::string value;
        bool hasValue = false;
        // --name=value as well as --name value.
        const size_t eq = arg.find('=');
        // Cut at the first "=" only, so "--set=KEY=5" becomes "--set" with the value "KEY=5".
        // Short options are not cut: "-p=COM5" ends as an unknown option.
        if (arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg.resize(eq);
            hasValue = true;
        }
        auto take = [&](std::string& out) {
            if (!hasValue) {
                if (i + 1 >= args.size()) {
                    error = t.Format(CliText::OptionNeedsValue, ShownText(arg).c_str());
                    return false;
                }
                // Moves the outer loop on, so the value is not read again as an argument. Whatever
                // comes next is taken, even an option: "--port --json" makes "--json" the port's
                // name, which is refused further down.
                value = args[++i];
            }
            out = value;
            return true;
        };
        std::string v;
        if (arg == "--port" || arg == "-p") {
            if (!take(v)) return false;
            ports.push_back(v);
        } else if (arg == "--baud" || arg == "-b") {
            if (!take(v)) return false;
            rates.push_back(v);
        } else if (arg == "--cfg" || arg == "--trace") {
            // An empty name is a script's empty variable: its save or trace would be lost unnoticed.
            if (!take(arg == "--cfg" ? o.sCfgOut : o.sTrace)) return false;
            // The check also lets an empty sCfgOut or sTrace mean "not given" in the checks at the
            // end.
            if (value.empty()) {
                error = t.Format(CliText::OptionNeedsFileName, arg.c_str());
                return false;
            }
        } else if (arg == "--set") {
            if (!take(v)) return false;
            o.settings.push_back(v);
        } else if (arg == "--lang") {
            Language language = Language::English;
            if (!take(o.sLang)) return false;
            // Only checks the word; the parsed language is dropped and o.sLang keeps the text.
            if (!ParseLanguage(o.sLang, language)) {
                error = t.Text(CliText::LangValues);
                return false;
            }
        } else if (hasValue) {
            // This branch has to stand before the plain switches: "--json=1" has been cut to
            // "--json" and would otherwise pass as the switch. The argument is shown uncut, "=1"
            // included.
            error = t.Format(CliText::UnknownOption, ShownText(args[i]).c_str());
            return false;
        } else if (arg == "--json") {
            o.bJson = true;
        } else if (arg == "--unlock-sn") {
            o.bUnlockSn = true;
        } else if (arg == "--unlock-hw") {
            o.bUnlockHardware = true;
        } else if (arg == "--verify") {
            o.bVerify = true;
        } else if (arg == "--help" || arg == "-h") {
            o.bHelp = true;
        } else if (arg == "--version") {
            o.bVersion = true;
        } else if (arg.size() > 1 && arg[0] == '-') {
            error = t.Format(CliText::UnknownOption, ShownText(arg).c_str());
            return false;
        } else {
            // A lone "-" and an empty argument land here too, as operands.
            operands.push_back(arg);
        }
    }
    // Help and version need no command, so o.command stays None here. A bad option anywhere on the
    // line has still been refused by the loop.
    if (o.bHelp || o.bVersion) return true;

    if (operands.empty()) {
        error = t.Text(CliText::NoCommand);
        return false;
    }
    for (const CCommandName& c : kCommands) {
        if (operands[0] == c.pszName) o.command = c.command;
    }
    if (o.command == CliCommand::None) {
        error = t.Format(CliText::UnknownCommand, ShownText(operands[0]).c_str());
        return false;
    }
    const bool takesFile = o.command == CliCommand::Write || o.command == CliCommand::Upgrade;
    if (operands.size() > (takesFile ? 2u : 1u)) {
        // Names the first operand too many: the third for write and upgrade, which take a file,
        // the second for the others.
        error = t.Format(CliText::UnexpectedArgument, ShownText(operands[takesFile ? 2 : 1]).c_str());
        return false;
    }
    if (operands.size() == 2) o.sFile = operands[1];
    if (o.command == CliCommand::Upgrade && o.sFile.empty()) {
        error = t.Text(CliText::UpgradeNeedsFile);
        return false;
    }
    // An unlock switch alone is enough for a write without a file or --set.
    if (o.command == CliCommand::Write && o.sFile.empty() && o.settings.empty() && !o.bUnlockSn && !o.bUnlockHardware) {
        error = t.Text(CliText::WriteNeedsInput);
        return false;
    }

    for (const std::string& text : rates) {
        if (!ParseRate(text, o.nRate)) {
            error = t.Text(CliText::BaudValues);
            return false;
        }
        // After "--baud 9600 --baud 19200", o.rates holds both in that order and o.nRate the last,
        // 19200. The ports below copy o.nRate, so the rates have to be parsed first.
        o.rates.push_back(o.nRate);
    }
    if (o.command == CliCommand::Ports) {
        if (!ports.empty() || !rates.empty()) {
            error = t.Text(CliText::PortsTakesNoPort);
            return false;
        }
    } else if (ports.empty() && o.command != CliCommand::Detect) {
        // detect is the one command that may go either way, with ports or without.
        error = t.Text(CliText::PortMissingOption);
        return false;
    }
    for (const std::string& text : ports) {
        CPortChoice port;
        if (!ParsePortChoice(text, port)) {
            error = t.Format(CliText::NotAPort, ShownText(text).c_str());
            return false;
        }
        port.nRate = o.nRate;
        for (const CPortChoice& other : o.ports) {
            // Compared by name, not by the text typed, so "COM5" and "5" are the same port given
            // twice.
            if (other.Name() == port.Name()) {
                error = t.Format(CliText::PortTwice, port.Name().c_str());
                return false;
            }
        }
        o.ports.push_back(port);
    }

    // Options that belong to one command only.
    struct COnly {
        bool bGiven;
        const char* pszOption;
        CliCommand command;
    };
    const COnly only[] = {
        {!o.sCfgOut.empty(), "--cfg", CliCommand::Read},
        {!o.settings.empty(), "--set", CliCommand::Write},
        {o.bUnlockSn, "--unlock-sn", CliCommand::Write},
        {o.bUnlockHardware, "--unlock-hw", CliCommand::Write},
        {o.bVerify, "--verify", CliCommand::Write},
    };
    for (const COnly& c : only) {
        // An option is refused with every command but its own: "read --verify" fails with a
        // message that names --verify and "write".
        if (c.bGiven && o.command != c.command) {
            error = t.Format(CliText::OptionOnlyWith, c.pszOption, CommandWord(c.command));
            return false;
        }
    }
    // Only read gets this far with --cfg, after the table above; several ports would share the one
    // file name.
    if (!o.sCfgOut.empty() && o.ports.size() > 1) {
        error = t.Text(CliText::CfgOnePortOnly);
        return false;
    }
    if (o.command == CliCommand::Ports && !o.sTrace.empty()) {
        error = t.Text(CliText::PortsTakesNoTrace);
        return false;
    }
    return true;
}
