// The Windows port list: the system's serial device map, HKLM\HARDWARE\DEVICEMAP\SERIALCOMM,
// whose values name a device (\Device\Serial0) and hold its port name (COM3), and for each
// port what the device manager tells of the device that holds that name.
#include "SerialPorts.h"
#include "SerialPortDevicesWindows.h"

#include <windows.h>

#include <cctype>
#include <map>
#include <mutex>
#include <set>

namespace {

// Every value in enumeration order, with 256-byte buffers; values that do not fit are skipped.
std::vector<CSerialDeviceMapValue> ReadDeviceMap() {
    std::vector<CSerialDeviceMapValue> values;
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_READ, &key) != ERROR_SUCCESS)
        return values;
    for (DWORD index = 0;; ++index) {
        char name[256];
        BYTE data[257] = {};
        DWORD nameLen = sizeof name;
        DWORD dataLen = 256;
        const LONG r = RegEnumValueA(key, index, name, &nameLen, nullptr, nullptr, data, &dataLen);
        if (r == ERROR_NO_MORE_ITEMS) break;
        if (r != ERROR_SUCCESS) continue;
        const char* text = reinterpret_cast<const char*>(data);
        values.push_back({std::string(name, nameLen), std::string(text, strnlen(text, dataLen))});
    }
    RegCloseKey(key);
    return values;
}

// The map's values that are COM ports, each number once (the first value that names it): the
// system's order, unsorted. A printer port (LPT1) or a name without a number is no COM port.
std::vector<const CSerialDeviceMapValue*> MapPorts(const std::vector<CSerialDeviceMapValue>& map) {
    std::vector<const CSerialDeviceMapValue*> ports;
    std::set<unsigned int> seen;
    for (const CSerialDeviceMapValue& v : map) {
        const unsigned int n = ComPortNumber(v.sPort);
        if (n != 0 && v.sName.find("Nmserial") == std::string::npos && seen.insert(n).second) ports.push_back(&v);
    }
    return ports;
}

bool StartsWithNoCase(const std::string& text, const char* prefix) {
    for (size_t i = 0; prefix[i]; ++i) {
        if (i >= text.size() || std::toupper(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

// A USB instance id, "USB\VID_0403&PID_6001\A50285BI", or of one interface of a composite
// device, "USB\VID_2341&PID_0043&MI_00\6&1F2A&0&0000".
struct CUsbInstance {
    std::string sId;      // "0403:6001"
    std::string sSerial;  // the instance part when the device has a serial number
    bool bInterface = false;
};

bool ParseUsbInstance(const std::string& instance, CUsbInstance& usb) {
    if (!StartsWithNoCase(instance, "USB\\VID_") || instance.size() < 21 ||
        !StartsWithNoCase(instance.substr(12), "&PID_"))
        return false;
    const std::string vid = instance.substr(8, 4), pid = instance.substr(17, 4);
    for (const std::string* hex : {&vid, &pid}) {
        for (char c : *hex) {
            if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
        }
    }
    usb.sId.clear();
    for (char c : vid + ":" + pid) usb.sId += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const size_t slash = instance.find('\\', 21);
    const std::string hardware = instance.substr(0, slash);
    usb.bInterface = hardware.find("&MI_") != std::string::npos || hardware.find("&mi_") != std::string::npos;
    // The system makes up an instance part, with '&' in it, for a device without a serial number.
    const std::string part = slash == std::string::npos ? std::string() : instance.substr(slash + 1);
    usb.sSerial = part.find('&') == std::string::npos ? part : std::string();
    return true;
}

// What the device manager tells of the device holding a COM name. A USB adapter's strings are
// on its USB device: the port device itself (a modem-class adapter), or an ancestor (the USB
// device under a vendor's bus driver, or above the interface of a composite device).
CSerialPortInfo DescribeDevice(IPortDevices& devices, const std::string& instance) {
    CSerialPortInfo info;
    info.sFriendlyName = devices.Value(instance, PortDeviceValue::FriendlyName);
    info.sMaker = devices.Value(instance, PortDeviceValue::Mfg);
    std::string at = instance;
    for (int depth = 0; depth < 4 && !at.empty(); ++depth, at = devices.Parent(at)) {
        CUsbInstance usb;
        if (!ParseUsbInstance(at, usb)) continue;
        if (info.sUsbId.empty()) info.sUsbId = usb.sId;
        if (info.sProduct.empty()) info.sProduct = devices.Value(at, PortDeviceValue::BusReportedDescription);
        if (!usb.bInterface) {
            info.sSerialNumber = usb.sSerial;
            break;
        }
    }
    return info;
}

// The process's latest listing: the UI thread and, for an upgrade, the worker list the ports.
std::mutex g_listingLock;
std::vector<CSerialPortInfo> g_listing;
bool g_bListed = false;

std::vector<CSerialPortInfo> ListAnew() {
    std::vector<CSerialPortInfo> ports = DescribeSerialPorts(ReadDeviceMap(), *SystemPortDevices());
    std::lock_guard<std::mutex> guard(g_listingLock);
    g_listing = ports;
    g_bListed = true;
    return ports;
}

}  // namespace

unsigned int ComPortNumber(const std::string& name) {
    if (name.size() < 4 || name.size() > 13 || !StartsWithNoCase(name, "COM")) return 0;
    unsigned long long n = 0;
    for (size_t i = 3; i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9') return 0;
        n = n * 10 + static_cast<unsigned long long>(name[i] - '0');
    }
    return n <= 0xFFFFFFFFull ? static_cast<unsigned int>(n) : 0;
}

std::vector<CSerialPortInfo> DescribeSerialPorts(const std::vector<CSerialDeviceMapValue>& map, IPortDevices& devices) {
    // The first device that holds a name describes it.
    std::map<unsigned int, std::string> holders;
    for (const std::string& instance : devices.PresentPorts()) {
        const std::string name = devices.Value(instance, PortDeviceValue::PortName);
        const unsigned int n = ComPortNumber(name);
        if (n != 0) holders.emplace(n, instance);
    }
    std::vector<CSerialPortInfo> ports;
    for (const CSerialDeviceMapValue* v : MapPorts(map)) {
        const unsigned int n = ComPortNumber(v->sPort);
        const auto holder = holders.find(n);
        CSerialPortInfo info = holder != holders.end() ? DescribeDevice(devices, holder->second) : CSerialPortInfo{};
        info.nPort = n;
        info.sDevice = SerialPortDevicePath(n);
        if (info.sFriendlyName.empty()) info.sFriendlyName = v->sName;
        ports.push_back(std::move(info));
    }
    return ports;
}

std::string SerialPortInfoText(const CSerialPortInfo& info) {
    std::vector<std::string> parts;
    if (!info.sFriendlyName.empty()) parts.push_back(info.sFriendlyName);
    std::string product = info.sMaker;
    if (!info.sProduct.empty()) product += (product.empty() ? "" : " ") + info.sProduct;
    if (!product.empty()) parts.push_back(product);
    if (!info.sUsbId.empty()) parts.push_back("USB " + info.sUsbId);
    std::string text = info.sDevice;
    for (size_t i = 0; i < parts.size(); ++i) text += (i == 0 ? " (" : ", ") + parts[i];
    if (!parts.empty()) text += ")";
    return text;
}

std::vector<unsigned int> ListSerialPorts() {
    const std::vector<CSerialDeviceMapValue> map = ReadDeviceMap();
    std::vector<unsigned int> ports;
    for (const CSerialDeviceMapValue* v : MapPorts(map)) ports.push_back(ComPortNumber(v->sPort));
    return ports;
}

std::string SerialPortDevicePath(unsigned int port) { return "\\\\.\\COM" + std::to_string(port); }

std::string SerialPortDescription(unsigned int port) {
    // The latest listing, the one the port list shows: a tooltip does not ask the system again.
    std::vector<CSerialPortInfo> ports;
    bool listed = false;
    {
        std::lock_guard<std::mutex> guard(g_listingLock);
        listed = g_bListed;
        if (listed) ports = g_listing;
    }
    if (!listed) ports = ListAnew();
    for (const CSerialPortInfo& info : ports) {
        if (info.nPort == port) return SerialPortInfoText(info);
    }
    return SerialPortDevicePath(port);
}

std::vector<CSerialPortInfo> ListSerialPortInfo() { return ListAnew(); }

std::vector<CSerialPortListing> ListSerialPortDevices() {
    // The window lists the ports when its list opens: the descriptions are brought up to date too.
    std::vector<CSerialPortListing> ports;
    for (const CSerialPortInfo& info : ListAnew()) ports.push_back({info.nPort, info.sDevice});
    return ports;
}
