// quorin-cli as a child process, as a user or a script runs it: its standard output and
// error go to files, its environment is the test's with a few variables changed.
#pragma once

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/core/SimProcess.h"

struct CCliOutcome {
    int nExit = -1;  // the exit code; 128 + N when signal N ended it
    std::string sOut;
    std::string sErr;
};

class CCliProcess {
public:
    // env: "NAME=VALUE" to set, "NAME" alone to remove.
    explicit CCliProcess(std::vector<std::string> args, std::vector<std::string> env = {});
    ~CCliProcess();  // kills a child still running
    CCliProcess(const CCliProcess&) = delete;
    CCliProcess& operator=(const CCliProcess&) = delete;

    // Standard input and output on a pseudo-terminal that is the child's controlling terminal,
    // in a session of its own, as in a user's terminal; call before Start.
    void SetTerminalOutput() { m_bTerminal = true; }
    // Standard error on that terminal too, where a user sees both.
    void SetTerminalError() { m_bTerminalError = true; }
    // Standard output to this file (/dev/full) instead, or closed when path is empty; call
    // before Start.
    void SetOutputFile(std::string path) {
        m_bOutputFile = true;
        m_sOutputFile = std::move(path);
    }
    // Standard error to this file instead; call before Start.
    void SetErrorFile(std::string path) { m_sErrorFile = std::move(path); }
    // That terminal's own end, for a look at its line settings (-1 before Start).
    int TerminalMaster() const { return m_hMaster; }
    bool Start();
    void Signal(int signal) const;
    // Waits for the end (at most timeoutMs; then kills the child).
    CCliOutcome Wait(int timeoutMs = 60000);
    // True once standard output holds text (at most timeoutMs).
    bool WaitForOutput(const std::string& text, int timeoutMs) const;
    std::string Output() const;

private:
    std::vector<std::string> m_args;
    std::vector<std::string> m_env;
    int m_pid = -1;
    bool m_bTerminal = false;
    bool m_bTerminalError = false;
    bool m_bOutputFile = false;
    std::string m_sOutputFile;
    std::string m_sErrorFile;
    int m_hMaster = -1;
    std::thread m_reader;  // drains the terminal, so that the child never blocks on it
    mutable std::mutex m_lock;
    std::string m_sTerminal;
    CTempDir m_dir;
};

// Starts, waits and returns the outcome.
CCliOutcome RunCli(const std::vector<std::string>& args, const std::vector<std::string>& env = {});
