// SetupAPI's answers to the Windows port list: the present devices of the Ports class, their
// registry properties, bus-reported descriptions and parents, as UTF-8.
#include "SerialPortDevicesWindows.h"

#include <windows.h>
#include <initguid.h>
#include <cfgmgr32.h>
#include <devguid.h>
#include <devpkey.h>
#include <setupapi.h>

#include <map>

namespace {

// The first call measures, the second converts. With length -1 the count includes the terminating
// null: "COM3" gives 5, and the resize drops it to 4. A count of 1 is an empty text and 0 a
// failure; both return empty.
std::string Utf8(const wchar_t* text) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (n <= 1) return {};
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), n, nullptr, nullptr);
    out.resize(static_cast<size_t>(n - 1));
    return out;
}

// The reverse of Utf8, with the same count rule, for handing an instance id back to SetupAPI.
std::wstring Wide(const std::string& text) {
    const int n = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, nullptr, 0);
    if (n <= 1) return {};
    std::wstring out(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, out.data(), n);
    out.resize(static_cast<size_t>(n - 1));
    return out;
}

// Takes its list of ports once, in the constructor, and answers later questions from the same
// device set. The set must stay open as long as the object, because the stored SP_DEVINFO_DATA
// records are only meaningful together with it.
class CSetupApiPortDevices : public IPortDevices {
public:
    CSetupApiPortDevices() {
        m_hSet = SetupDiGetClassDevsW(&GUID_DEVCLASS_PORTS, nullptr, nullptr, DIGCF_PRESENT);
        // Without a set the port list stays empty and Find refuses every id, so all answers are
        // empty.
        if (m_hSet == INVALID_HANDLE_VALUE) return;
        SP_DEVINFO_DATA data{};
        // SetupAPI rejects a record whose cbSize is not set before the call.
        data.cbSize = sizeof data;
        for (DWORD i = 0; SetupDiEnumDeviceInfo(m_hSet, i, &data); ++i) {
            const std::string id = InstanceId(data.DevInst);
            if (id.empty()) continue;
            m_ports.push_back(id);
            m_devices[id] = data;
        }
    }
    ~CSetupApiPortDevices() override {
        if (m_hSet != INVALID_HANDLE_VALUE) SetupDiDestroyDeviceInfoList(m_hSet);
    }
    // A copy would destroy the same device set a second time.
    CSetupApiPortDevices(const CSetupApiPortDevices&) = delete;
    CSetupApiPortDevices& operator=(const CSetupApiPortDevices&) = delete;

    std::vector<std::string> PresentPorts() override { return m_ports; }

    std::string Value(const std::string& instance, PortDeviceValue which) override {
        SP_DEVINFO_DATA data{};
        if (!Find(instance, data)) return {};
        wchar_t text[512] = {};
        switch (which) {
        case PortDeviceValue::PortName: {
            const HKEY key = SetupDiOpenDevRegKey(m_hSet, &data, DICS_FLAG_GLOBAL, 0, DIREG_DEV, KEY_READ);
            if (key == INVALID_HANDLE_VALUE) return {};
            // One wchar_t is held back from the zeroed buffer, 1022 of 1024 bytes. The registry
            // may store a string without its null, and the last element then still ends it.
            DWORD type = 0, size = sizeof text - sizeof(wchar_t);
            const LONG r = RegQueryValueExW(key, L"PortName", nullptr, &type, reinterpret_cast<BYTE*>(text), &size);
            RegCloseKey(key);
            // A value too long for the buffer makes the query fail, so it comes back empty and not
            // cut short.
            return r == ERROR_SUCCESS && type == REG_SZ ? Utf8(text) : std::string();
        }
        case PortDeviceValue::FriendlyName:
        case PortDeviceValue::Mfg: {
            const DWORD property = which == PortDeviceValue::FriendlyName ? SPDRP_FRIENDLYNAME : SPDRP_MFG;
            DWORD type = 0;
            if (!SetupDiGetDeviceRegistryPropertyW(m_hSet, &data, property, &type, reinterpret_cast<BYTE*>(text),
                                                   sizeof text - sizeof(wchar_t), nullptr) ||
                type != REG_SZ)
                return {};
            return Utf8(text);
        }
        case PortDeviceValue::BusReportedDescription: {
            DEVPROPTYPE type = 0;
            // This property has its own type codes, so it is compared with DEVPROP_TYPE_STRING and
            // not REG_SZ.
            if (!SetupDiGetDevicePropertyW(m_hSet, &data, &DEVPKEY_Device_BusReportedDeviceDesc, &type,
                                           reinterpret_cast<BYTE*>(text), sizeof text - sizeof(wchar_t), nullptr, 0) ||
                type != DEVPROP_TYPE_STRING)
                return {};
            return Utf8(text);
        }
        }
        return {};
    }

    std::string Parent(const std::string& instance) override {
        SP_DEVINFO_DATA data{};
        DEVINST parent = 0;
        // Find runs first because it fills data.DevInst. At the top of the tree CM_Get_Parent
        // fails and the answer is empty.
        if (!Find(instance, data) || CM_Get_Parent(&parent, data.DevInst, 0) != CR_SUCCESS) return {};
        return InstanceId(parent);
    }

private:
    static std::string InstanceId(DEVINST device) {
        wchar_t id[MAX_DEVICE_ID_LEN + 1] = {};
        if (CM_Get_Device_IDW(device, id, MAX_DEVICE_ID_LEN, 0) != CR_SUCCESS) return {};
        return Utf8(id);
    }

    // A Ports class device, or a parent taken into the set on its first question.
    bool Find(const std::string& instance, SP_DEVINFO_DATA& data) {
        if (m_hSet == INVALID_HANDLE_VALUE) return false;
        const auto known = m_devices.find(instance);
        if (known != m_devices.end()) {
            data = known->second;
            return true;
        }
        data = {};
        data.cbSize = sizeof data;
        if (!SetupDiOpenDeviceInfoW(m_hSet, Wide(instance).c_str(), nullptr, 0, &data)) return false;
        // Remembered for the next question, but not added to m_ports, so PresentPorts does not
        // start listing parents.
        m_devices[instance] = data;
        return true;
    }

    HDEVINFO m_hSet = INVALID_HANDLE_VALUE;
    // Keeps the enumeration order, which the map below loses by sorting on the id.
    std::vector<std::string> m_ports;
    std::map<std::string, SP_DEVINFO_DATA> m_devices;
};

}  // namespace

std::unique_ptr<IPortDevices> SystemPortDevices() { return std::make_unique<CSetupApiPortDevices>(); }
