// A pseudo-terminal whose radio end the test holds, linked as a COM port of the device map:
// the test plays the radio byte by byte where the simulator cannot (a reply cut short, a line
// that does not drain, bytes left unread in the driver).
#pragma once

#include <string>

class CPtyLine {
public:
    // Links the line as COM com in the ports folder of the current XDG_CONFIG_HOME.
    explicit CPtyLine(unsigned com);
    ~CPtyLine();
    CPtyLine(const CPtyLine&) = delete;
    CPtyLine& operator=(const CPtyLine&) = delete;

    bool IsOpen() const { return m_hMaster >= 0 && m_hSlave >= 0 && m_bLinked; }
    // The radio's end (non-blocking).
    int Radio() const { return m_hMaster; }
    // A descriptor of the tool's end that the test keeps: it holds the line up and lets the
    // test look at the line's settings and queues.
    int ToolSide() const { return m_hSlave; }

    // What the tool sent, until count bytes arrived or timeoutMs passed.
    std::string Receive(size_t count, int timeoutMs);
    // Writes the bytes to the tool, as the radio would.
    bool Send(const std::string& bytes);

private:
    int m_hMaster = -1;
    int m_hSlave = -1;
    bool m_bLinked = false;
};
