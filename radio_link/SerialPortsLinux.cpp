// The Linux device map: comN links in the user's ports folder, then the real serial devices
// of the sysfs tty class.
#include "SerialPorts.h"
#include "SerialPortMap.h"

#include "parameters/SettingsFile.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <set>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Plain POSIX calls on path strings: the window's start-up lists the ports, and the C++
// filesystem library would page in its code for these few looks.

std::vector<std::string> FolderNames(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = opendir(folder.c_str());
    if (!dir) return names;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    closedir(dir);
    return names;
}

bool IsLink(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool ExistsAsIs(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0;
}

bool ReadLink(const std::string& path, std::string& target) {
    char buffer[PATH_MAX];
    const ssize_t n = readlink(path.c_str(), buffer, sizeof buffer);
    if (n < 0 || static_cast<size_t>(n) >= sizeof buffer) return false;
    target.assign(buffer, static_cast<size_t>(n));
    return true;
}

std::string Join(const std::string& folder, const std::string& name) {
    if (folder.empty() || (!name.empty() && name[0] == '/')) return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// The folder part, as a path's parent: "/a/b" gives "/a", "/a" gives "/", "a" gives "".
std::string ParentOf(const std::string& path) {
    const size_t end = path.find_last_not_of('/');
    if (end == std::string::npos) return path.empty() ? "" : "/";
    const size_t slash = path.rfind('/', end);
    if (slash == std::string::npos) return "";
    const size_t keep = path.find_last_not_of('/', slash);
    return keep == std::string::npos ? "/" : path.substr(0, keep + 1);
}

std::string LastPart(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// "." and "name/.." taken out, and repeated slashes; ".." above the root is the root.
std::string LexicallyNormal(const std::string& path) {
    const bool absolute = !path.empty() && path[0] == '/';
    std::vector<std::string> parts;
    for (size_t at = 0; at <= path.size();) {
        size_t end = path.find('/', at);
        if (end == std::string::npos) end = path.size();
        const std::string part = path.substr(at, end - at);
        at = end + 1;
        if (part.empty() || part == ".") continue;
        if (part == ".." && !parts.empty() && parts.back() != "..") parts.pop_back();
        else if (part != ".." || !absolute) parts.push_back(part);
    }
    std::string out = absolute ? "/" : "";
    for (size_t i = 0; i < parts.size(); ++i) out += (i ? "/" : "") + parts[i];
    return out.empty() ? "." : out;
}

// A link's target, relative ones taken from the link's folder.
bool LinkTarget(const std::string& link, std::string& target) {
    if (!ReadLink(link, target)) return false;
    target = LexicallyNormal(Join(ParentOf(link), target));
    return true;
}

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

// The real path of the longest part that exists, and the rest as written.
std::string Canonical(const std::string& path) {
    char buffer[PATH_MAX];
    if (realpath(path.c_str(), buffer)) return buffer;
    if (errno != ENOENT && errno != ENOTDIR) return path;
    const std::string parent = ParentOf(path);
    if (parent.empty() || parent == path) return LexicallyNormal(path);
    return LexicallyNormal(Join(Canonical(parent), LastPart(path)));
}

// Through stdio: a C++ stream would set up the locale machinery of the C++ library, pages of
// it that the start pays for, for the one attribute it reads (a UART's type).
std::string ReadFirstLine(const std::string& file) {
    const std::unique_ptr<FILE, int (*)(FILE*)> in(std::fopen(file.c_str(), "re"), &std::fclose);
    std::string line;
    char buffer[512];
    while (in && std::fgets(buffer, sizeof buffer, in.get())) {
        line += buffer;
        if (line.back() == '\n') break;
    }
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r' || line.back() == ' ')) line.pop_back();
    return line;
}

// An on-board UART entry exists for every possible port; only one with a UART type is real.
// The type comes from sysfs: opening the device to ask would raise and drop DTR and RTS on
// whatever is cabled there, and would hide a port the user may not open.
bool IsRealSerial8250(const std::string& classEntry) {
    const std::string type = ReadFirstLine(classEntry + "/type");
    // A decimal number, 0 for no port (PORT_UNKNOWN).
    return !type.empty() && type.find_first_not_of("0123456789") == std::string::npos &&
           type.find_first_not_of('0') != std::string::npos;
}

// Real serial devices of the tty class, in name order.
std::vector<std::string> ScanTtyClass(const CSerialPortMapRoots& roots) {
    // Most entries are virtual terminals and ptys, whose entries point into one folder: its
    // one listing instead of a look at each one's device.
    const std::vector<std::string> virtualList = FolderNames(Join(roots.sSysClassTty, "../../devices/virtual/tty"));
    const std::set<std::string> virtualNames(virtualList.begin(), virtualList.end());
    std::vector<std::string> names;
    for (const std::string& name : FolderNames(roots.sSysClassTty)) {
        if (name.find("Nmserial") != std::string::npos) continue;
        const std::string entry = Join(roots.sSysClassTty, name);
        if (virtualNames.count(name) != 0) continue;
        const std::string device = entry + "/device";
        if (!ExistsAsIs(device)) continue;
        const std::string real = Canonical(entry);
        if (real.find("/virtual/") != std::string::npos) continue;
        std::string driver;
        if (!ReadLink(device + "/driver", driver)) driver.clear();
        if (LastPart(driver) == "serial8250" || name.rfind("ttyS", 0) == 0) {
            if (!IsRealSerial8250(entry)) continue;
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
    for (const std::string& name : FolderNames(roots.sLinkFolder)) {
        unsigned int port = 0;
        if (name.find("Nmserial") != std::string::npos || !ParseLinkName(name, port)) continue;
        const std::string link = Join(roots.sLinkFolder, name);
        std::string target;
        if (!IsLink(link) || !LinkTarget(link, target)) continue;
        map.push_back({port, target, {}});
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
    char buffer[PATH_MAX];
    if (!realpath(Join(Join(roots.sSysClassTty, sysName), "device").c_str(), buffer)) return info;
    std::string dir = buffer;
    // Up from the interface to the USB device, which holds the maker's strings.
    for (int depth = 0; depth < 8 && dir != "/" && !dir.empty(); ++depth, dir = ParentOf(dir)) {
        info.sMaker = ReadFirstLine(dir + "/manufacturer");
        info.sProduct = ReadFirstLine(dir + "/product");
        if (info.sMaker.empty() && info.sProduct.empty()) continue;
        info.sSerialNumber = ReadFirstLine(dir + "/serial");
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
    const std::string link = Join(roots.sLinkFolder, "com" + std::to_string(port));
    if (IsLink(link)) {
        std::string target;
        if (!LinkTarget(link, target)) return false;
        found = {port, target, {}};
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
