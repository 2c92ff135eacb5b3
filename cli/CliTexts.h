// The command line's messages in one language, from its catalogue (CliCatalogue.h): results,
// failures in plain words with what to check, and the help text.
#pragma once

#include <string>
#include <vector>

#include "CliCatalogue.h"
#include "CliOptions.h"
#include "language/Language.h"
#include "parameters/AtomicFile.h"
#include "parameters/ShownText.h"
#include "radio_link/RadioLink.h"

class CCliTexts {
public:
    explicit CCliTexts(Language language) : m_language(language) {}

    Language GetLanguage() const { return m_language; }
    // A text of the catalogue, and a format text of it filled in as printf does.
    const char* Text(CliText message) const { return ::Text(message, m_language); }
    template <class... Values>
    std::string Format(CliText message, const Values&... values) const {
        return TextWith(message, m_language, values...);
    }

    // The command as the results name it ("read").
    const char* CommandName(CliCommand command) const;
    // Why a file was not written.
    std::string WriteFailure(EFileWriteFailure why) const;
    // What the command line calls the values it prints, in the order it prints them.
    enum class JsonForm { Text, Integer, Decimal };  // how JSON gives the value
    struct CValueWords {
        RadioField field;
        CliText caption;  // a channel's takes its number
        JsonForm json;
    };
    static const std::vector<CValueWords>& ValueWords();
    // Why an operation failed: the step, what came back instead, and what to check (the
    // core's failure texts, in the command line's voice).
    std::string Failure(const CRadioResult& result) const;
    // What a signal (SIGINT for Ctrl+C, SIGTERM, SIGHUP) stopped, and what it left
    // unfinished: "stopped by SIGTERM before cfg_sern\r: the read was left unfinished". For a
    // write, sent of total commands went out first; a read before a write without a file is
    // named as such (reading true). Signal 0: stopped because standard output was lost.
    std::string Stopped(CliCommand command, int signal, const CRadioResult& result, bool reading, size_t sent,
                        size_t total) const;
    // "Ctrl+C", "SIGTERM", "SIGHUP", "signal 10".
    std::string SignalName(int signal) const;
    // The line that ends one port's run: "COM5: read succeeded" or "COM5: read failed: ...".
    std::string ResultLine(const CPortChoice& port, CliCommand command, const CRadioResult& result) const;

    // A failure in a few words, by the reason JSON names it with ("no-reply": "no reply").
    std::string ReasonWords(const std::string& reason) const;
    // "3 of 4 radios written": how many of the ports the command succeeded on.
    std::string SummaryLine(CliCommand command, size_t succeeded, size_t ports) const;

private:
    Language m_language;
};
