// The device map behind ListSerialPorts, with its roots as parameters so that it can be
// built from a fake tree. Internal to radio_link and its tests.
#pragma once

#include <string>
#include <vector>

struct CSerialPortMapEntry {
    unsigned int nPort = 0;
    std::string sDevice;   // the path that Open uses
    std::string sSysName;  // name under the sysfs tty class; empty for a link
};

struct CSerialPortMapRoots {
    std::string sLinkFolder;  // folder of the comN links
    std::string sSysClassTty; // normally /sys/class/tty
    std::string sDevRoot;     // normally /dev
};

// The roots in effect: the link folder of SerialPortLinkFolder, and /sys/class/tty and /dev
// unless QUORIN_SYSFS_ROOT / QUORIN_DEV_ROOT name others.
CSerialPortMapRoots SerialPortMapRoots();

// Links first (by number), then the real devices that no link names, with the lowest free
// numbers in device-name order.
std::vector<CSerialPortMapEntry> BuildSerialPortMap(const CSerialPortMapRoots& roots);

// The entry's path and, for a USB adapter, "maker product" from the USB device's folder.
std::string DescribeSerialPort(const CSerialPortMapEntry& entry, const CSerialPortMapRoots& roots);
