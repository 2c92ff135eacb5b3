// Test helpers: a private config folder per test and the simulated radio as a child process.
#pragma once

#include <chrono>
#include <string>
#include <vector>

// A fresh temporary folder, removed with everything in it on destruction.
class CTempDir {
public:
    CTempDir();
    ~CTempDir();
    CTempDir(const CTempDir&) = delete;
    CTempDir& operator=(const CTempDir&) = delete;
    const std::string& Path() const { return m_sPath; }

private:
    std::string m_sPath;
};

// The names in a folder (without "." and ".."), sorted; empty when it cannot be read.
std::vector<std::string> FolderEntries(const std::string& folder);
// A file's whole content; empty when it cannot be read.
std::string FileBytes(const std::string& path);

// Points XDG_CONFIG_HOME at a temporary folder for the object's life (the device map's
// ports folder and the settings file live there), restoring the old value afterwards.
class CScopedConfigHome {
public:
    CScopedConfigHome();
    ~CScopedConfigHome();
    const std::string& Path() const { return m_dir.Path(); }
    std::string PortsFolder() const;  // Path() + "/RororuR/ports"

private:
    CTempDir m_dir;
    std::string m_sOld;
    bool m_bHadOld = false;
};

// quorin-radiosim with these arguments alone, run to its end, as for --make-firmware: its
// exit code (-1 when it did not run, 128 + N when signal N ended it).
int RunSimulatorOnce(const std::vector<std::string>& args);

// quorin-radiosim --com N [args...] with a timestamped transcript, in the current
// XDG_CONFIG_HOME. Without a --rate among the arguments the radio answers at 38400 baud only
// (its loader at 115200), the rate the window opens at by default: a wrong line rate fails.
class CSimProcess {
public:
    static constexpr unsigned kDefaultRate = 38400;

    // A transcript line and when the radio received it (on Linux the clock of steady_clock).
    struct CTimedLine {
        std::chrono::steady_clock::time_point time;
        std::string sLine;
    };

    explicit CSimProcess(std::vector<std::string> args = {}, unsigned com = 5);
    ~CSimProcess();  // Stop()
    CSimProcess(const CSimProcess&) = delete;
    CSimProcess& operator=(const CSimProcess&) = delete;

    // Starts the simulator and waits (at most 5 s) until it printed its device path and its
    // port link exists. False when it did not come up.
    bool Start();
    // SIGTERM, wait for the exit (SIGKILL after 2 s).
    void Stop();
    bool IsRunning() const;

    unsigned Com() const { return m_nCom; }
    const std::string& DevicePath() const { return m_sDevice; }
    const std::string& TranscriptPath() const { return m_sTranscript; }
    // The commands received so far, one per line, as the transcript writes them.
    std::vector<std::string> Transcript() const;
    // The same lines with their times.
    std::vector<CTimedLine> TimedTranscript() const;
    // The transcript without its "@rate N" lines (which record each change of line rate).
    std::vector<std::string> Commands() const;
    // Waits until the transcript holds at least n lines (at most timeoutMs).
    bool WaitForTranscript(size_t n, int timeoutMs) const;

private:
    // The transcript's path as this program opens it.
    std::string TranscriptFile() const;
    std::vector<std::string> m_args;
    unsigned m_nCom;
    int m_pid = -1;
    std::string m_sDevice;
    std::string m_sTranscript;
    CTempDir m_dir;
};
