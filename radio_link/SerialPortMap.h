// The device map behind ListSerialPorts, with its roots as parameters so that it can be
// built from a fake tree. Internal to radio_link and its tests.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "SerialPorts.h"

struct CSerialPortMapEntry {
    unsigned int nPort = 0;
    std::string sDevice;   // the path that Open uses
    std::string sSysName;  // name under the sysfs tty class; empty for a link
};

struct CSerialPortMapRoots {
    std::string sLinkFolder;  // folder of the comN links
    std::string sSysClassTty; // normally /sys/class/tty
    std::string sDevRoot;     // normally /dev
    bool operator==(const CSerialPortMapRoots&) const = default;
};

// The roots in effect: the link folder of SerialPortLinkFolder, and /sys/class/tty and /dev
// unless QUORIN_SYSFS_ROOT / QUORIN_DEV_ROOT name others.
CSerialPortMapRoots SerialPortMapRoots();

// The numbers real devices were given, kept so that a number goes on meaning the device it
// meant when the port list was made: a device plugged in or pulled out later must not shift
// COM N onto another device (a firmware upload would go to the wrong radio).
struct CSerialPortNumbering {
    std::map<std::string, unsigned int> byDevice;  // device path -> number
};

// Links first (by number), then the real devices that no link names, with the lowest free
// numbers in device-name order. With a numbering, a device keeps the number it had, and a
// number once given is not given to another device.
std::vector<CSerialPortMapEntry> BuildSerialPortMap(const CSerialPortMapRoots& roots,
                                                    CSerialPortNumbering* numbering = nullptr);

// The entry's number and path and, for a USB adapter, the maker, product and serial number
// from the USB device's folder.
CSerialPortInfo SerialPortInfoOf(const CSerialPortMapEntry& entry, const CSerialPortMapRoots& roots);
// The entry's path and, for a USB adapter, "maker product" from the USB device's folder.
std::string DescribeSerialPort(const CSerialPortMapEntry& entry, const CSerialPortMapRoots& roots);
