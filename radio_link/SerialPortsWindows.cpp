// The Windows port list: the system's serial device map, HKLM\HARDWARE\DEVICEMAP\SERIALCOMM,
// whose values name a device (\Device\Serial0) and hold its port name (COM3).
#include "SerialPorts.h"

#include <windows.h>

namespace {

struct TMapValue {
    std::string sName;  // the system's device name
    std::string sPort;  // "COMn"
};

// Every value in enumeration order, with 256-byte buffers; values that do not fit are skipped.
std::vector<TMapValue> ReadDeviceMap() {
    std::vector<TMapValue> values;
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

// The number after "COM"; 0 when there is none.
unsigned int PortNumber(const std::string& port) {
    unsigned long n = 0;
    for (size_t i = 3; i < port.size() && port[i] >= '0' && port[i] <= '9' && n <= 0xFFFFFFFFul / 10; ++i)
        n = n * 10 + static_cast<unsigned long>(port[i] - '0');
    return static_cast<unsigned int>(n);
}

}  // namespace

std::vector<unsigned int> ListSerialPorts() {
    // The system's order, unsorted, duplicates kept.
    std::vector<unsigned int> ports;
    for (const TMapValue& v : ReadDeviceMap()) {
        if (v.sName.find("Nmserial") != std::string::npos) continue;
        ports.push_back(PortNumber(v.sPort));
    }
    return ports;
}

std::string SerialPortDevicePath(unsigned int port) { return "\\\\.\\COM" + std::to_string(port); }

std::string SerialPortDescription(unsigned int port) {
    std::string text = SerialPortDevicePath(port);
    for (const TMapValue& v : ReadDeviceMap()) {
        if (PortNumber(v.sPort) == port) return text + " (" + v.sName + ")";
    }
    return text;
}

std::vector<CSerialPortInfo> ListSerialPortInfo() {
    // The system's device map tells no maker or product; the device name is in the tooltip's
    // description.
    std::vector<CSerialPortInfo> ports;
    for (unsigned int n : ListSerialPorts()) ports.push_back({n, SerialPortDevicePath(n), "", "", ""});
    return ports;
}

std::vector<CSerialPortListing> ListSerialPortDevices() {
    std::vector<CSerialPortListing> ports;
    for (unsigned int n : ListSerialPorts()) ports.push_back({n, SerialPortDevicePath(n)});
    return ports;
}
