// The device manager's Ports class as the Windows port list asks it: the seam between the list
// and SetupAPI, so that a test can answer in SetupAPI's place with adapters that Wine has not.
// Internal to radio_link and its tests.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "SerialPorts.h"

// What the list asks of one device.
enum class PortDeviceValue {
    PortName,                // "PortName" of the device's own key: COM3, or LPT1 for a printer port
    FriendlyName,            // the name Device Manager shows, "USB Serial Port (COM3)"
    Mfg,                     // the maker its driver names, "FTDI"
    BusReportedDescription,  // a USB device's product string, "FT232R USB UART"
};

// Contract: the instance ids are the device manager's ("USB\VID_0403&PID_6001\A50285BI"); a
// value the device lacks, or of an id the manager does not know, is empty; so is the parent of
// a device at the top. Answers come from one look at the system, made when the object is.
class IPortDevices {
public:
    virtual ~IPortDevices() = default;
    // The present devices of the Ports class, in the manager's order.
    virtual std::vector<std::string> PresentPorts() = 0;
    virtual std::string Value(const std::string& instance, PortDeviceValue which) = 0;
    virtual std::string Parent(const std::string& instance) = 0;
};

// SetupAPI's answers: one look at the present Ports class devices.
std::unique_ptr<IPortDevices> SystemPortDevices();

// The number of a port named COM<n> (any case, n of digits alone, from 1); 0 for any other
// name: LPT1, COM, COM3x, a device path.
unsigned int ComPortNumber(const std::string& name);

// One value of the serial device map, HKLM\HARDWARE\DEVICEMAP\SERIALCOMM: the system's device
// name (\Device\VCP0) and the port's name (COM3).
struct CSerialDeviceMapValue {
    std::string sName;
    std::string sPort;
};

// The ports of the device map, in its order, only values named COM<n>, each number once and
// without the Nmserial ones, each with what the
// device manager tells of the device whose PortName is the port's: its friendly name (else
// the device map's device name), maker, and for a USB adapter the USB device's product
// string, vendor and product IDs and serial number.
std::vector<CSerialPortInfo> DescribeSerialPorts(const std::vector<CSerialDeviceMapValue>& map, IPortDevices& devices);

// The port list's tooltip for one port: "\\.\COM3 (USB Serial Port (COM3), FTDI FT232R USB
// UART, USB 0403:6001)", the parts it has.
std::string SerialPortInfoText(const CSerialPortInfo& info);
