// The Windows port list's descriptions: what the device manager tells of each port (friendly
// name, maker, a USB adapter's product, IDs and serial number), from a fake of the SetupAPI
// questions with adapters Wine has not; and the listing made afresh when the list opens, on
// the system's own device map.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <windows.h>

#include "radio_link/SerialPorts.h"
#include "radio_link/SerialPortDevicesWindows.h"

namespace {

struct CFakeDevice {
    std::string sPortName, sFriendlyName, sMfg, sBusReported, sParent;
};

// The device manager of a machine with adapters of the common kinds: answers by instance id
// from a table, as SetupAPI would from its device tree.
class CFakePortDevices : public IPortDevices {
public:
    std::vector<std::string> ports;                 // the Ports class, in the manager's order
    std::map<std::string, CFakeDevice> devices;     // the Ports class and their ancestors

    std::vector<std::string> PresentPorts() override { return ports; }
    std::string Value(const std::string& instance, PortDeviceValue which) override {
        const auto d = devices.find(instance);
        if (d == devices.end()) return {};
        switch (which) {
        case PortDeviceValue::PortName: return d->second.sPortName;
        case PortDeviceValue::FriendlyName: return d->second.sFriendlyName;
        case PortDeviceValue::Mfg: return d->second.sMfg;
        case PortDeviceValue::BusReportedDescription: return d->second.sBusReported;
        }
        return {};
    }
    std::string Parent(const std::string& instance) override {
        const auto d = devices.find(instance);
        return d == devices.end() ? std::string() : d->second.sParent;
    }
};

const char* const kFtdiPort = "FTDIBUS\\VID_0403+PID_6001+A50285BIA\\0000";
const char* const kFtdiUsb = "USB\\VID_0403&PID_6001\\A50285BI";
const char* const kAcmInterface = "USB\\VID_2341&PID_0043&MI_00\\6&1F2A3B&0&0000";
const char* const kAcmUsb = "USB\\VID_2341&PID_0043\\8573432343035170E1B2";
const char* const kCh340 = "USB\\VID_1A86&PID_7523\\5&2F1C&0&3";
const char* const kOnBoard = "ACPI\\PNP0501\\1";
const char* const kPrinter = "ACPI\\PNP0401\\1";

CFakePortDevices Machine() {
    CFakePortDevices m;
    // A printer port first: its LPT1 must not describe COM1.
    m.ports = {kPrinter, kFtdiPort, kAcmInterface, "ROOT\\PORTS\\0000", kCh340, kOnBoard};
    m.devices[kPrinter] = {"LPT1", "Printer Port (LPT1)", "(Standard port types)", "", "ACPI\\PNP0A08\\0"};
    m.devices[kFtdiPort] = {"COM3", "USB Serial Port (COM3)", "FTDI", "", kFtdiUsb};
    m.devices[kFtdiUsb] = {"", "", "FTDI", "FT232R USB UART", "USB\\ROOT_HUB30\\4&1B2C&0&0"};
    m.devices[kAcmInterface] = {"COM12", "USB Serial Device (COM12)", "Microsoft", "Arduino Uno", kAcmUsb};
    m.devices[kAcmUsb] = {"", "", "(Standard USB Host Controller)", "", "USB\\ROOT_HUB30\\4&1B2C&0&0"};
    // A device of the class without a port name (a driver left half installed).
    m.devices["ROOT\\PORTS\\0000"] = {"", "Unknown", "", "", ""};
    m.devices[kCh340] = {"COM4", "USB-SERIAL CH340 (COM4)", "wch.cn", "USB Serial", "USB\\ROOT_HUB30\\4&1B2C&0&0"};
    m.devices[kOnBoard] = {"COM1", "Communications Port (COM1)", "(Standard port types)", "", "ACPI\\PNP0A08\\0"};
    return m;
}

// The device map of the same machine, in the system's order, with a virtual port that the
// device manager does not know and a port that the list leaves out.
const std::vector<CSerialDeviceMapValue> kMap = {
    {"\\Device\\USBSER000", "COM12"}, {"\\Device\\VCP0", "COM3"},          {"\\Device\\Serial0", "COM1"},
    {"\\Device\\QuorinSim7", "COM7"}, {"\\Device\\QuorinNmserial5", "COM5"}, {"\\Device\\Serial2", "COM4"},
};

TEST(SerialPortDevices, EachPortIsDescribedByTheDeviceHoldingItsName) {
    CFakePortDevices machine = Machine();
    const std::vector<CSerialPortInfo> ports = DescribeSerialPorts(kMap, machine);
    struct {
        unsigned int port;
        const char *name, *maker, *product, *usb, *serial, *text;
    } const expected[] = {
        // A composite device's interface: the product string is the interface's, the serial
        // number the device's (the interface's instance part is made up).
        {12, "USB Serial Device (COM12)", "Microsoft", "Arduino Uno", "2341:0043", "8573432343035170E1B2",
         "\\\\.\\COM12 (USB Serial Device (COM12), Microsoft Arduino Uno, USB 2341:0043)"},
        // A vendor's bus driver: product, IDs and serial number from the USB device above it.
        {3, "USB Serial Port (COM3)", "FTDI", "FT232R USB UART", "0403:6001", "A50285BI",
         "\\\\.\\COM3 (USB Serial Port (COM3), FTDI FT232R USB UART, USB 0403:6001)"},
        {1, "Communications Port (COM1)", "(Standard port types)", "", "", "",
         "\\\\.\\COM1 (Communications Port (COM1), (Standard port types))"},
        // Unknown to the device manager: the device map's name, as before it was asked.
        {7, "\\Device\\QuorinSim7", "", "", "", "", "\\\\.\\COM7 (\\Device\\QuorinSim7)"},
        // The port device is the USB device itself; its IDs in lower case, as lsusb shows them;
        // a made-up instance part is no serial number.
        {4, "USB-SERIAL CH340 (COM4)", "wch.cn", "USB Serial", "1a86:7523", "",
         "\\\\.\\COM4 (USB-SERIAL CH340 (COM4), wch.cn USB Serial, USB 1a86:7523)"},
    };
    ASSERT_EQ(ports.size(), std::size(expected)) << "the device map's ports, without the Nmserial one";
    for (size_t i = 0; i < ports.size(); ++i) {
        const auto& e = expected[i];
        const CSerialPortInfo& p = ports[i];
        EXPECT_EQ(p.nPort, e.port) << "the device map's order, at " << i;
        EXPECT_EQ(p.sDevice, SerialPortDevicePath(e.port));
        EXPECT_EQ(p.sFriendlyName, e.name) << "COM" << e.port;
        EXPECT_EQ(p.sMaker, e.maker) << "COM" << e.port;
        EXPECT_EQ(p.sProduct, e.product) << "COM" << e.port;
        EXPECT_EQ(p.sUsbId, e.usb) << "COM" << e.port;
        EXPECT_EQ(p.sSerialNumber, e.serial) << "COM" << e.port;
        EXPECT_EQ(SerialPortInfoText(p), e.text);
    }
}

// Each number keeps its own device whatever order the manager enumerates in, and a new look
// follows what was plugged in or pulled out.
TEST(SerialPortDevices, NumbersKeepTheirDevicesAcrossLooks) {
    CFakePortDevices machine = Machine();
    std::reverse(machine.ports.begin(), machine.ports.end());
    std::vector<CSerialPortInfo> ports = DescribeSerialPorts(kMap, machine);
    ASSERT_EQ(ports.size(), 5u);
    EXPECT_EQ(ports[0].sProduct, "Arduino Uno");
    EXPECT_EQ(ports[1].sProduct, "FT232R USB UART");
    EXPECT_EQ(ports[2].sFriendlyName, "Communications Port (COM1)");

    // The FTDI adapter pulled out (the map drops COM3 too), another adapter given COM3.
    machine.devices.erase(kFtdiPort);
    machine.ports.erase(std::find(machine.ports.begin(), machine.ports.end(), kFtdiPort));
    const char* const pl2303 = "USB\\VID_067B&PID_2303\\6&9A1B&0&1";
    machine.ports.push_back(pl2303);
    machine.devices[pl2303] = {"COM3", "Prolific USB-to-Serial Comm Port (COM3)", "Prolific", "USB-Serial Controller", ""};
    std::vector<CSerialDeviceMapValue> map = kMap;
    map[1] = {"\\Device\\ProlificSerial0", "COM3"};
    ports = DescribeSerialPorts(map, machine);
    ASSERT_EQ(ports.size(), 5u);
    EXPECT_EQ(SerialPortInfoText(ports[1]),
              "\\\\.\\COM3 (Prolific USB-to-Serial Comm Port (COM3), Prolific USB-Serial Controller, USB 067b:2303)");
    EXPECT_EQ(ports[0].sProduct, "Arduino Uno") << "the other ports keep theirs";
}

// On the system: the description follows the device map as it was when the list was last
// made, and a new listing (the list opened again) brings it up to date.
TEST(SerialPortDevices, TheListingIsMadeAfreshWhenTheListIsMade) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, nullptr,
                              REG_OPTION_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const char* const name = "\\Device\\QuorinTest21";
    RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>("COM21"), 6);
    const std::vector<CSerialPortListing> listed = ListSerialPortDevices();
    const std::string described = SerialPortDescription(21);
    const std::vector<CSerialPortInfo> infos = ListSerialPortInfo();
    RegDeleteValueA(key, name);
    RegCloseKey(key);
    const std::string stale = SerialPortDescription(21);
    (void)ListSerialPortDevices();
    const std::string fresh = SerialPortDescription(21);

    EXPECT_TRUE(std::any_of(listed.begin(), listed.end(), [](const CSerialPortListing& p) { return p.nPort == 21; }));
    EXPECT_EQ(described, "\\\\.\\COM21 (\\Device\\QuorinTest21)");
    const auto info = std::find_if(infos.begin(), infos.end(), [](const CSerialPortInfo& p) { return p.nPort == 21; });
    ASSERT_NE(info, infos.end());
    EXPECT_EQ(info->sFriendlyName, name);
    EXPECT_EQ(stale, described) << "a tooltip shows the listing the list shows";
    EXPECT_EQ(fresh, "\\\\.\\COM21") << "the new listing has no COM21";
}

}  // namespace
