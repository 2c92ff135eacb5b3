// The radio's operations over the command exchange: Connect, Disconnect, Read, Write and the
// firmware upload. Each opens the port, runs its steps in order (each only while the ones
// before succeeded, as the operation says), closes the port and returns plain data: the
// values read, what the radio said at each step, and on failure the step and why. The
// window and the command line each hold one and drive the radio through it only; the
// commands themselves are the tables of RadioCommands.h.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "CommandExchange.h"
#include "RadioCommands.h"
#include "parameters/RadioParameters.h"

class CRadioLink;

enum class RadioFailure {
    None,
    PortNotOpened,    // openError says why; sDevice names the device
    NoReply,          // sCommand got no complete reply in time (radio off, wrong rate, line lost)
    UnexpectedReply,  // sCommand's reply lacked sExpected; sReply is what the radio said
    InvalidValue,     // Write: field (nChannel for a channel) refused before anything was sent; valueFault says why
    FileUnreadable,   // Upgrade: not a readable regular file of at most 16 MiB, or it changed while read
    FileTooShort,     // Upgrade: 4096 bytes or less, nothing to upload
    FileNotWholePages,  // Upgrade: the part after 4096 bytes is not whole pages (nFileSize: the size); nothing sent
    Stopped,          // stopped between steps on request (SetStopRequest, or the upload's observer):
                      // sCommand is the first command not sent; an upload leaves the radio in its loader
};

// Which port, at which rate: a COM number of the device map, or a device path.
struct CPortChoice {
    unsigned int nPort = 0;  // 0 when sDevice names the device
    std::string sDevice;
    unsigned int nRate = 38400;
    // "COM7", or the path for a port given by its device.
    std::string Name() const;
};

// One command and what came back.
struct CRadioStep {
    std::string sCommand;    // as sent; a page packet as "<page N>"
    bool bComplete = false;  // a complete reply arrived in time
    std::string sReply;      // the reply as received, without its leading CR
    bool bOk = false;        // the reply passed the step's test
    RadioField field = RadioField::None;  // the value the step reads or sends
    int nChannel = 0;                     // Channel: the slot, 1 to 8
    RadioStepKind kind = RadioStepKind::None;
};

struct CRadioResult {
    bool bOk = false;
    bool bOpenTried = false;  // false when the operation ended before opening the port
    CPortChoice port;         // the port and rate the operation used (an upload's at 115200)
    RadioFailure failure = RadioFailure::None;
    SerialOpenError openError = SerialOpenError::None;
    std::string sDevice;    // the device the port choice named (empty: none)
    // The failing step: the first that got no reply, else the last whose reply failed its
    // test (a Read goes on past a reply it cannot use, never past silence).
    std::string sCommand;   // its command
    RadioStepKind kind = RadioStepKind::None;  // its kind
    size_t nStep = 0;       // its number, from 1
    std::string sExpected;  // the text its reply had to contain
    std::string sReply;     // what the radio answered instead
    // The value refused or not acknowledged (Write), or the first value not read (Read).
    RadioField field = RadioField::None;
    int nChannel = 0;  // Channel: the slot, 1 to 8
    ValueFault valueFault = ValueFault::None;  // why the value was refused, or its reply not taken
    int nPage = -1;    // Upgrade: the page being sent when it failed, 0 for the header page
    uint64_t nFileSize = 0;  // Upgrade: the firmware file's size, once it was read
    std::vector<CRadioStep> steps;
};

struct CWriteOptions {
    bool bSendSerialNumber = false;    // the SN field was unlocked
    bool bSendHardwareVersion = false; // the hardware field was unlocked
};

// What a probe found on a port at one rate.
enum class RadioMode {
    None,    // nothing answered
    Config,  // the radio answered a read command: it is in its configuration mode
    Normal,  // it answered only "control\r": it was in its normal mode, and is left in it
    LeftInConfig,  // it answered "control\r" but did not confirm "exitcnt\r": it may be left
                   // in its configuration mode
};
struct CRadioProbe {
    RadioMode mode = RadioMode::None;
    std::string sFirmware;      // Config: the firmware version, when the radio told it
    std::string sSerialNumber;  // Config: the serial number, when the radio told it
};

// How an upload reports while it runs; called on the uploading thread.
class IUpgradeObserver {
public:
    virtual ~IUpgradeObserver() = default;
    // After each program page (not the header page): progress in ten-thousandths, the bytes
    // sent so far and the bytes the whole upload sends.
    virtual void OnUpgradeProgress(uint32_t progress, uint64_t sent, uint64_t total) = 0;
    // Asked before and after every exchange: true ends the upload there (Stopped), before
    // "ISP finish".
    virtual bool IsUpgradeStopRequested() = 0;
};

class CRadioLink : public CCommandExchange {
public:
    static constexpr unsigned int kFirmwareRate = 115200;

    // Opens the chosen port and starts its monitor. On failure fills result (PortNotOpened).
    bool OpenPort(const CPortChoice& port, CRadioResult& result);
    // Called on the operation's thread after every step an operation records, with the number
    // of steps so far: for a front end that shows how far the operation has come.
    void SetStepObserver(std::function<void(size_t)> observer) { m_onStep = std::move(observer); }
    // The port is open or its monitor still runs: between operations it is neither, during
    // an upload it is both.
    bool IsPortOpen() { return m_serialPort.IsOpen() || m_serialPort.IsMonitorRunning(); }

    // "control\r" answered with "into config", "exitcnt\r" with "exit config".
    CRadioResult Connect(const CPortChoice& port);
    CRadioResult Disconnect(const CPortChoice& port);

    // Reads every value the radio reports into p, each reply taken by its value's rule.
    // Values of the steps after a failure keep what p held; the link rates become "UNKNOW"
    // when the rate cannot be read; the SN and hardware texts are cut to what the radio
    // stores; a protocol the tool does not know keeps the one shown and marks it unknown.
    // Success only when no value that a Write sends still holds one from before this Read:
    // the first value not read is the failure (field, nChannel, valueFault).
    CRadioResult Read(const CPortChoice& port, RadioParameters& p);

    // The first value a Write would refuse, before anything is sent, by its rule
    // (RadioValues.h): a channel that is not a frequency of 410-470 MHz, a list without a
    // selection, an SN or hardware text to be sent that the radio cannot keep and give back
    // whole. True when every value passes; the rules keep every command within one send.
    static bool CheckWriteValues(const RadioParameters& p, const CWriteOptions& options, CRadioResult& result);
    // The values a Write sends, in the radio's order (channels 1 to 8 one by one; the SN and
    // the hardware version only when unlocked).
    struct CValueSlot {
        RadioField field;
        int nChannel;
    };
    static std::vector<CValueSlot> WrittenValues(const CWriteOptions& options);
    // The commands a Write sends, in order, in the radio's code page.
    static std::vector<std::string> WriteCommands(const RadioParameters& p, const CWriteOptions& options);
    // Checks, then sends the commands one at a time, each acknowledged with "OK", and stops
    // at the first that is not.
    CRadioResult Write(const CPortChoice& port, const RadioParameters& p, const CWriteOptions& options);

    // The line rates a search for a radio tries, in order: the window's default first, then
    // the others from the fastest down.
    static const std::vector<unsigned int>& ProbeRates();
    // Whether a radio answers at port.nRate, sending read commands and the mode's two only,
    // never a write: "cfg_firm\r" for the firmware, and after a reply "cfg_ch_n\r", whose
    // reply names "current channel" only from a radio in its configuration mode (then
    // "cfg_sern\r" for the serial number); else "control\r" and, whatever came back,
    // "exitcnt\r", so that the radio is left in the mode it was found in: the normal mode when
    // the first is answered "into config" and the second "exit config", LeftInConfig when
    // "into config" came (also late) without "exit config". A try that finds nothing costs
    // three reply waits; a stop that comes after "control\r" went waits for "exitcnt\r". bOk
    // for Config and Normal; PortNotOpened as for the others.
    CRadioResult Probe(const CPortChoice& port, CRadioProbe& probe);

    // Uploads a .dwn file to the radio's loader at 115200 baud, whatever port.nRate says.
    CRadioResult Upgrade(const CPortChoice& port, const std::string& path, IUpgradeObserver& observer);

private:
    // Probe's "control\r" and "exitcnt\r": sets probe.mode to Normal, LeftInConfig or leaves it.
    void ProbeNormalMode(CRadioResult& result, CRadioProbe& probe);
    // Sends a read command and records it; true when its reply names a value that the
    // value's rule takes.
    bool StepNamesValue(CRadioResult& result, const CRadioCommand& command);
    // Sends the command's text (or the bytes given for it), waits, records the step and its
    // outcome (and the failure when it failed).
    bool Step(CRadioResult& result, const CRadioCommand& command, const void* bytes = nullptr, size_t count = 0);
    // Records a step that was sent already (the reply is in the buffer).
    void Record(CRadioResult& result, const CRadioCommand& command, bool complete, bool ok);
    void Note(const std::string& text);
    std::function<void(size_t)> m_onStep;
    // The operation's last step: closes the port and fills in the outcome.
    void Finish(CRadioResult& result, bool ok, const char* operation);
};

// The reply without the CR that starts it.
std::string ReplyBody(const std::string& reply);
