// Standard output and standard error, shared by the threads of several ports: each piece is
// written whole, and every write and flush is checked. The first that fails is reported once
// on standard error (while that still takes it), and the run's exit code then says so.
#pragma once

#include <mutex>
#include <string>

#include "CliExit.h"

class CCliTexts;

class CConsole {
public:
    explicit CConsole(const CCliTexts& texts) : m_texts(texts) {}

    // To standard output; false when it did not take the text.
    bool Write(const std::string& text);
    // To standard error, as it is: a port's failure, already named by its port.
    void WriteError(const std::string& text);
    // "quorin-cli: message" on a line of its own, to standard error.
    void Complain(const std::string& message);
    // Ends a line that standard output left open (a progress bar), so that what follows starts
    // on a line of its own.
    void EndLine();
    // Another output of the run (the trace) failed with the system's error err.
    void ReportFailure(const std::string& what, int err);
    bool Failed() const;
    // A write to standard output failed (its reader went away, the disk is full): what the
    // radios still do would be told to nobody.
    bool OutputLost() const;
    // The exit code of a run with this output: a failed output turns success into
    // kExitBadInput; an operation that failed keeps its own code.
    CliExit Exit(CliExit code) const;

    // Standard input, output or error closed when the program starts: the slot gets a
    // descriptor that refuses writes, so that no file or port opened later takes it (a port
    // as standard output would get the text) and a write to it fails as it should.
    static void KeepStandardSlots();
    // How many columns the terminal of standard output has: its own size, else $COLUMNS; 0
    // when neither tells.
    static size_t OutputColumns();

private:
    // Under m_lock.
    void NoteFailure(const std::string& what, int err);
    bool Out(const std::string& text);
    void Err(const std::string& text);

    const CCliTexts& m_texts;
    mutable std::mutex m_lock;
    bool m_bFailed = false;
    bool m_bLineOpen = false;  // standard output's last text did not end its line
    bool m_bOutputLost = false;
};
