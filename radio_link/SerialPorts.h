// The serial ports the system offers: their COM numbers, the device each names, and what the
// system tells of each device.
#pragma once

#include <string>
#include <vector>

// The serial ports the system offers, as COM numbers, in device-map order. Linux: first the
// links comN in $XDG_CONFIG_HOME/RororuR/ports/ (N decimal), then the real serial devices of
// /sys/class/tty that no link names, numbered with the lowest free numbers. Windows: the
// values of HKLM\HARDWARE\DEVICEMAP\SERIALCOMM in enumeration order. Entries whose names
// contain "Nmserial" are skipped.
std::vector<unsigned int> ListSerialPorts();

// The device path that COM port maps to (empty when none; "\\.\COMn" on Windows), and a
// description of it for the port list's tooltip: the path and, for a USB adapter, its maker
// and product names (Windows: the device manager's name of the port, its maker and product,
// and a USB adapter's vendor and product IDs; the device map's device name when the manager
// knows no device). Both look the port up in the latest listing (on Linux a comN link is
// read afresh), so that an Open or a tooltip does not scan the system again; without a
// listing they make one.
std::string SerialPortDevicePath(unsigned int port);
std::string SerialPortDescription(unsigned int port);

// One port of the list with what the system tells of it, for a program that shows the
// parts separately (the command line's port list).
struct CSerialPortInfo {
    unsigned int nPort = 0;
    std::string sDevice;
    // For a USB adapter, from its USB device; empty for other ports and unknown strings.
    // Windows: the maker is the one the driver names (Mfg), for every port that has one.
    std::string sMaker;
    std::string sProduct;
    std::string sSerialNumber;
    // Windows only: the name Device Manager shows ("USB Serial Port (COM3)"), else the device
    // map's device name (\Device\Serial0); and a USB adapter's vendor and product IDs, "0403:6001".
    std::string sFriendlyName;
    std::string sUsbId;
};
// Every port of ListSerialPorts, in its order, from one look at the system.
std::vector<CSerialPortInfo> ListSerialPortInfo();
// The same listing with only the device each number names, which costs no look at the
// adapters' USB strings (the window's port list, which describes the selected port alone).
struct CSerialPortListing {
    unsigned int nPort = 0;
    std::string sDevice;
};
std::vector<CSerialPortListing> ListSerialPortDevices();

#ifndef _WIN32
// The ports folder of the device map ($XDG_CONFIG_HOME/RororuR/ports, ~/.config/... when
// XDG_CONFIG_HOME is unset).
std::string SerialPortLinkFolder();
#endif
