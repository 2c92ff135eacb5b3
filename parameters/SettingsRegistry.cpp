// The stored settings on Windows: REG_SZ values of a key under HKEY_CURRENT_USER, read by
// enumeration into 256-byte buffers and written as 256-byte blocks (the text, then zeros).
#include "SettingsFile.h"

#include <windows.h>

namespace {

constexpr DWORD kBlock = 256;

// A registry key closed with its owner.
class CKey {
public:
    CKey() = default;
    ~CKey() {
        if (m_h) RegCloseKey(m_h);
    }
    CKey(const CKey&) = delete;
    CKey& operator=(const CKey&) = delete;
    HKEY* Out() { return &m_h; }
    HKEY Get() const { return m_h; }

private:
    HKEY m_h = nullptr;
};

}  // namespace

std::string SettingsFilePath() { return "Software\\RororuR"; }

// The user's own hive: no other user may write it.
bool IsSafeSettingsPath(const std::string&) { return true; }

bool IsStorableSetting(const std::string& name, const std::string& value) {
    return !name.empty() && name.size() < kBlock && value.size() < kBlock && value.find('\0') == std::string::npos;
}

bool ReadSettingsFile(const std::string& path, std::vector<std::pair<std::string, std::string>>& values) {
    values.clear();
    CKey key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, key.Out()) != ERROR_SUCCESS) return false;
    for (DWORD index = 0;; ++index) {
        char name[kBlock];
        BYTE data[kBlock + 1] = {};
        DWORD nameLen = kBlock;
        DWORD dataLen = kBlock;
        const LONG r = RegEnumValueA(key.Get(), index, name, &nameLen, nullptr, nullptr, data, &dataLen);
        if (r == ERROR_NO_MORE_ITEMS) break;
        // A name or data that does not fit its buffer counts as absent.
        if (r != ERROR_SUCCESS) continue;
        // The type is not looked at: the data is text up to its first zero byte.
        const char* text = reinterpret_cast<const char*>(data);
        values.emplace_back(std::string(name, nameLen), std::string(text, strnlen(text, dataLen)));
    }
    return true;
}

bool WriteSettingsFile(const std::string& path, const std::vector<std::pair<std::string, std::string>>& values) {
    for (const auto& [name, value] : values)
        if (!IsStorableSetting(name, value)) return false;
    CKey key;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_CREATE_SUB_KEY | KEY_SET_VALUE, nullptr, key.Out(), nullptr) != ERROR_SUCCESS)
        return false;
    bool bAll = true;
    for (const auto& [name, value] : values) {
        BYTE block[kBlock] = {};
        memcpy(block, value.data(), value.size());
        bAll = RegSetValueExA(key.Get(), name.c_str(), 0, REG_SZ, block, kBlock) == ERROR_SUCCESS && bAll;
    }
    return bAll;
}
