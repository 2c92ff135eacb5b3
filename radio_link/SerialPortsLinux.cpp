// The Linux device map: comN links in the user's ports folder, then the real serial devices
// of the sysfs tty class.
#include "SerialPorts.h"
#include "SerialPortMap.h"

#include "parameters/SettingsFile.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>

namespace fs = std::filesystem;

namespace {

std::string EnvOr(const char* name, const char* fallback) {
    const char* value = std::getenv(name);
    return (value && *value) ? std::string(value) : std::string(fallback);
}

// "comN" with N decimal, no sign, no leading zero, N >= 1.
bool ParseLinkName(const std::string& name, unsigned int& port) {
    if (name.size() < 4 || name.size() > 12 || name.compare(0, 3, "com") != 0) return false;
    const std::string digits = name.substr(3);
    if (digits[0] == '0') return false;
    unsigned long value = 0;
    for (char c : digits) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        value = value * 10 + static_cast<unsigned long>(c - '0');
    }
    if (value == 0 || value > 0xFFFFFFFFul) return false;
    port = static_cast<unsigned int>(value);
    return true;
}

// Orders ttyS2 before ttyS10; a total order.
bool NaturalLess(const std::string& a, const std::string& b) {
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (std::isdigit(static_cast<unsigned char>(a[i])) && std::isdigit(static_cast<unsigned char>(b[j]))) {
            size_t ie = i, je = j;
            while (ie < a.size() && std::isdigit(static_cast<unsigned char>(a[ie]))) ++ie;
            while (je < b.size() && std::isdigit(static_cast<unsigned char>(b[je]))) ++je;
            const std::string na = a.substr(i, ie - i), nb = b.substr(j, je - j);
            const size_t za = na.find_first_not_of('0'), zb = nb.find_first_not_of('0');
            const std::string ta = za == std::string::npos ? "" : na.substr(za);
            const std::string tb = zb == std::string::npos ? "" : nb.substr(zb);
            if (ta.size() != tb.size()) return ta.size() < tb.size();
            if (ta != tb) return ta < tb;
            i = ie;
            j = je;
        } else {
            if (a[i] != b[j]) return a[i] < b[j];
            ++i;
            ++j;
        }
    }
    if (a.size() - i != b.size() - j) return a.size() - i < b.size() - j;
    // Equal but for leading zeros (ttyUSB5, ttyUSB05): plain order, so that the order, and
    // with it the numbers, do not depend on the order the folder lists them in.
    return a < b;
}

std::string Canonical(const std::string& path) {
    std::error_code ec;
    const fs::path p = fs::weakly_canonical(path, ec);
    return ec ? path : p.string();
}

std::string ReadFirstLine(const fs::path& file) {
    std::ifstream in(file);
    std::string line;
    if (in) std::getline(in, line);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r' || line.back() == ' ')) line.pop_back();
    return line;
}

// An on-board UART entry exists for every possible port; only one with a UART type is real.
// The type comes from sysfs: opening the device to ask would raise and drop DTR and RTS on
// whatever is cabled there, and would hide a port the user may not open.
bool IsRealSerial8250(const fs::path& classEntry) {
    const std::string type = ReadFirstLine(classEntry / "type");
    // A decimal number, 0 for no port (PORT_UNKNOWN).
    return !type.empty() && type.find_first_not_of("0123456789") == std::string::npos &&
           type.find_first_not_of('0') != std::string::npos;
}

// Real serial devices of the tty class, in name order.
std::vector<std::string> ScanTtyClass(const CSerialPortMapRoots& roots) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(roots.sSysClassTty, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.find("Nmserial") != std::string::npos) continue;
        const fs::path device = entry.path() / "device";
        std::error_code ec2;
        if (!fs::exists(fs::symlink_status(device, ec2))) continue;
        const std::string real = Canonical(entry.path().string());
        if (real.find("/virtual/") != std::string::npos) continue;
        const std::string driver = fs::read_symlink(device / "driver", ec2).filename().string();
        if (driver == "serial8250" || name.rfind("ttyS", 0) == 0) {
            if (!IsRealSerial8250(entry.path())) continue;
        }
        names.push_back(name);
    }
    std::sort(names.begin(), names.end(), NaturalLess);
    return names;
}

}  // namespace

std::string SerialPortLinkFolder() {
    const std::string folder = SettingsFolder();
    return folder.empty() ? std::string() : folder + "/ports";
}

CSerialPortMapRoots SerialPortMapRoots() {
    return {SerialPortLinkFolder(), EnvOr("QUORIN_SYSFS_ROOT", "/sys/class/tty"), EnvOr("QUORIN_DEV_ROOT", "/dev")};
}

std::vector<CSerialPortMapEntry> BuildSerialPortMap(const CSerialPortMapRoots& roots, CSerialPortNumbering* numbering) {
    std::vector<CSerialPortMapEntry> map;
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(roots.sLinkFolder, ec)) {
        const std::string name = entry.path().filename().string();
        unsigned int port = 0;
        if (name.find("Nmserial") != std::string::npos || !ParseLinkName(name, port)) continue;
        std::error_code ec2;
        if (!entry.is_symlink(ec2)) continue;
        fs::path target = fs::read_symlink(entry.path(), ec2);
        if (ec2) continue;
        if (target.is_relative()) target = entry.path().parent_path() / target;
        map.push_back({port, target.lexically_normal().string(), {}});
    }
    std::sort(map.begin(), map.end(),
              [](const CSerialPortMapEntry& a, const CSerialPortMapEntry& b) { return a.nPort < b.nPort; });

    std::set<unsigned int> used;
    std::set<std::string> named;
    for (const CSerialPortMapEntry& e : map) {
        used.insert(e.nPort);
        named.insert(Canonical(e.sDevice));
    }
    // Numbers held for devices seen before, present or not.
    std::set<unsigned int> held;
    if (numbering) {
        for (const auto& [device, port] : numbering->byDevice) held.insert(port);
    }
    unsigned int next = 1;
    for (const std::string& name : ScanTtyClass(roots)) {
        const std::string node = roots.sDevRoot + "/" + name;
        if (named.count(Canonical(node))) continue;
        unsigned int port = 0;
        if (numbering) {
            const auto known = numbering->byDevice.find(node);
            if (known != numbering->byDevice.end() && !used.count(known->second)) port = known->second;
        }
        if (port == 0) {
            while (used.count(next) || held.count(next)) ++next;
            port = next;
            if (numbering) {
                numbering->byDevice[node] = port;
                held.insert(port);
            }
        }
        used.insert(port);
        map.push_back({port, node, name});
    }
    return map;
}

CSerialPortInfo SerialPortInfoOf(const CSerialPortMapEntry& entry, const CSerialPortMapRoots& roots) {
    CSerialPortInfo info;
    info.nPort = entry.nPort;
    info.sDevice = entry.sDevice;
    std::string sysName = entry.sSysName;
    if (sysName.empty()) {
        // A link may point at a real device: describe that one.
        const std::string real = Canonical(entry.sDevice);
        const std::string devRoot = Canonical(roots.sDevRoot) + "/";
        if (real.rfind(devRoot, 0) == 0) sysName = real.substr(devRoot.size());
    }
    if (sysName.empty() || sysName.find('/') != std::string::npos) return info;
    std::error_code ec;
    fs::path dir = fs::canonical(fs::path(roots.sSysClassTty) / sysName / "device", ec);
    if (ec) return info;
    // Up from the interface to the USB device, which holds the maker's strings.
    for (int depth = 0; depth < 8 && dir.has_relative_path(); ++depth, dir = dir.parent_path()) {
        info.sMaker = ReadFirstLine(dir / "manufacturer");
        info.sProduct = ReadFirstLine(dir / "product");
        if (info.sMaker.empty() && info.sProduct.empty()) continue;
        info.sSerialNumber = ReadFirstLine(dir / "serial");
        break;
    }
    return info;
}

std::string DescribeSerialPort(const CSerialPortMapEntry& entry, const CSerialPortMapRoots& roots) {
    const CSerialPortInfo info = SerialPortInfoOf(entry, roots);
    std::string text = info.sDevice;
    if (info.sMaker.empty() && info.sProduct.empty()) return text;
    text += " (";
    text += info.sMaker;
    if (!info.sMaker.empty() && !info.sProduct.empty()) text += " ";
    text += info.sProduct;
    text += ")";
    return text;
}

namespace {

// The process's numbering and its latest listing; the map is built by the UI thread and, for
// an upgrade, the worker.
std::mutex g_numberingLock;
CSerialPortNumbering g_numbering;
CSerialPortMapRoots g_listingRoots;
std::vector<CSerialPortMapEntry> g_listing;
bool g_bListed = false;

// A new listing: the device map built afresh.
std::vector<CSerialPortMapEntry> ListAnew(const CSerialPortMapRoots& roots) {
    std::lock_guard<std::mutex> guard(g_numberingLock);
    g_listing = BuildSerialPortMap(roots, &g_numbering);
    g_listingRoots = roots;
    g_bListed = true;
    return g_listing;
}

// The latest listing, made now when there is none for these roots: looking a port up does not
// scan the system again.
std::vector<CSerialPortMapEntry> LatestListing(const CSerialPortMapRoots& roots) {
    {
        std::lock_guard<std::mutex> guard(g_numberingLock);
        if (g_bListed && g_listingRoots == roots) return g_listing;
    }
    return ListAnew(roots);
}

}  // namespace

std::vector<unsigned int> ListSerialPorts() {
    std::vector<unsigned int> ports;
    for (const CSerialPortListing& e : ListSerialPortDevices()) ports.push_back(e.nPort);
    return ports;
}

std::vector<CSerialPortListing> ListSerialPortDevices() {
    std::vector<CSerialPortListing> ports;
    for (const CSerialPortMapEntry& e : ListAnew(SerialPortMapRoots())) ports.push_back({e.nPort, e.sDevice});
    return ports;
}

namespace {

// The port's entry: its comN link as it is now (a link wins over everything else, and a link
// that is gone is no port, even if its old target now belongs to another program), else the
// device the latest listing gave the number.
bool FindPort(unsigned int port, const CSerialPortMapRoots& roots, CSerialPortMapEntry& found) {
    const fs::path link = fs::path(roots.sLinkFolder) / ("com" + std::to_string(port));
    std::error_code ec;
    if (fs::is_symlink(fs::symlink_status(link, ec))) {
        fs::path target = fs::read_symlink(link, ec);
        if (ec) return false;
        if (target.is_relative()) target = link.parent_path() / target;
        found = {port, target.lexically_normal().string(), {}};
        return true;
    }
    for (const CSerialPortMapEntry& e : LatestListing(roots)) {
        if (e.nPort != port || e.sSysName.empty()) continue;
        found = e;
        return true;
    }
    return false;
}

}  // namespace

std::string SerialPortDevicePath(unsigned int port) {
    CSerialPortMapEntry entry;
    return FindPort(port, SerialPortMapRoots(), entry) ? entry.sDevice : std::string();
}

std::string SerialPortDescription(unsigned int port) {
    const CSerialPortMapRoots roots = SerialPortMapRoots();
    CSerialPortMapEntry entry;
    return FindPort(port, roots, entry) ? DescribeSerialPort(entry, roots) : std::string();
}

std::vector<CSerialPortInfo> ListSerialPortInfo() {
    const CSerialPortMapRoots roots = SerialPortMapRoots();
    std::vector<CSerialPortInfo> ports;
    for (const CSerialPortMapEntry& e : ListAnew(roots)) ports.push_back(SerialPortInfoOf(e, roots));
    return ports;
}
