// The device map scan over a fake tree built from the input: a ports folder of comN links
// and a sysfs tty class with its /dev nodes, in a private folder on tmpfs. Also the numbering
// that keeps a device's number while devices are pulled out and plugged back in.
//
// Input: one directive a line, words separated by single blanks; other lines are ignored.
//   link NAME TARGET   ports/NAME -> TARGET; "dev:X" names the fake /dev/X, "tty:X" the fake
//                      class entry X, anything else is used as it is (relative to ports/)
//   file NAME          a regular file in the ports folder
//   dir NAME           a folder in the ports folder
//   tty NAME KIND      a class entry; KIND is usb or acm (adapters with a /dev node), uart (an
//                      on-board UART entry with nothing behind it), virtual (under
//                      devices/virtual), nodevice (no device link), nonode (no /dev node),
//                      dangling (device link to nothing), loop (device link to itself)
//   maker NAME TEXT, product NAME TEXT   the USB strings above the adapter of tty NAME
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "radio_link/SerialPortMap.h"
#include "radio_link/SerialPorts.h"

namespace fs = std::filesystem;

namespace {

constexpr size_t kMaxDirectives = 100;
// Description and path look-ups rebuild the map each time: check only the first few.
constexpr size_t kLookups = 2;

fs::path g_root;
CSerialPortMapRoots g_roots;
fs::path g_noDevices;  // an empty tty class

void RemoveTree() {
    std::error_code ec;
    fs::remove_all(g_root, ec);
}

std::vector<std::string> SplitWords(const std::string& line, size_t maxWords) {
    std::vector<std::string> words;
    size_t start = 0;
    while (words.size() + 1 < maxWords) {
        const size_t blank = line.find(' ', start);
        if (blank == std::string::npos) break;
        words.push_back(line.substr(start, blank - start));
        start = blank + 1;
    }
    words.push_back(line.substr(start));
    return words;
}

// A name that can be one directory entry (creating it may still fail: too long).
bool UsableName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

// comN with N decimal, 1 to 9 digits, no leading zero.
bool WellFormedLink(const std::string& name, unsigned int& port) {
    if (name.size() < 4 || name.size() > 12 || name.compare(0, 3, "com") != 0 || name[3] == '0')
        return false;
    unsigned long value = 0;
    for (size_t i = 3; i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9') return false;
        value = value * 10 + static_cast<unsigned long>(name[i] - '0');
    }
    port = static_cast<unsigned int>(value);
    return true;
}

bool Ok(const std::error_code& ec) { return !ec; }

std::string CanonicalOr(const fs::path& p) {
    std::error_code ec;
    const fs::path c = fs::weakly_canonical(p, ec);
    return ec ? p.string() : c.string();
}

enum class Expect { Listed, NotListed, Either };

struct CTree {
    std::map<std::string, unsigned int> wellFormedLinks;  // link name -> its number
    std::set<std::string> otherLinks;                       // symlinks with other names
    std::map<std::string, Expect> ttys;
};

void WriteText(const fs::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary);
    out << text << '\n';
}

void AddLink(CTree& tree, const std::string& name, const std::string& target) {
    if (!UsableName(name) || target.find('\0') != std::string::npos) return;
    fs::path to = target;
    if (target.rfind("dev:", 0) == 0) to = fs::path(g_roots.sDevRoot) / target.substr(4);
    else if (target.rfind("tty:", 0) == 0) to = fs::path(g_roots.sSysClassTty) / target.substr(4);
    if (to.empty()) to = "missing";
    std::error_code ec;
    fs::create_symlink(to, fs::path(g_roots.sLinkFolder) / name, ec);
    if (!Ok(ec)) return;
    unsigned int port = 0;
    if (WellFormedLink(name, port)) tree.wellFormedLinks[name] = port;
    else tree.otherLinks.insert(name);
}

void AddTty(CTree& tree, const std::string& name, const std::string& kind) {
    if (!UsableName(name) || tree.ttys.count(name)) return;
    const fs::path cls = fs::path(g_roots.sSysClassTty) / name;
    const fs::path dev = fs::path(g_roots.sDevRoot) / name;
    const fs::path devices = g_root / "devices";
    std::error_code ec;
    fs::path entry;        // the folder the class link resolves to
    fs::path deviceLink;   // where its device link points; empty for none
    std::string driver;
    bool bNode = true;
    Expect expect = Expect::Either;
    if (kind == "usb" || kind == "acm" || kind == "nonode") {
        const fs::path iface = devices / "usb1" / name / "1-1:1.0";
        entry = iface / "tty" / name;
        deviceLink = iface;
        driver = kind == "acm" ? "cdc_acm" : "ftdi_sio";
        bNode = kind != "nonode";
        expect = Expect::Listed;
    } else if (kind == "uart") {
        entry = devices / "platform" / "serial8250" / "tty" / name;
        deviceLink = devices / "platform" / "serial8250";
        driver = "serial8250";
        expect = Expect::NotListed;  // it has no sysfs type: no UART
    } else if (kind == "virtual") {
        entry = devices / "virtual" / "tty" / name;
        deviceLink = devices / "virtual";
        expect = Expect::NotListed;
    } else if (kind == "nodevice") {
        entry = devices / "platform" / "nodevice" / name;
        expect = Expect::NotListed;
    } else if (kind == "dangling") {
        entry = devices / "platform" / "dangling" / name;
        deviceLink = devices / "gone" / name;
    } else if (kind == "loop") {
        entry = devices / "platform" / "loop" / name;
        deviceLink = entry / "device";
    } else {
        return;
    }
    fs::create_directories(entry, ec);
    if (!Ok(ec)) return;
    if (!deviceLink.empty()) {
        if (kind != "dangling" && kind != "loop") fs::create_directories(deviceLink, ec);
        fs::create_symlink(deviceLink, entry / "device", ec);
        if (!Ok(ec)) return;
        if (!driver.empty()) {
            fs::create_directories(g_root / "drivers" / driver, ec);
            fs::create_symlink(g_root / "drivers" / driver, deviceLink / "driver", ec);
            ec.clear();  // shared folders already have theirs
        }
    }
    fs::create_symlink(entry, cls, ec);
    if (!Ok(ec)) return;
    if (bNode) WriteText(dev, "");
    // The scan leaves these out whatever they are.
    if (name.find("Nmserial") != std::string::npos) expect = Expect::NotListed;
    // On-board UART names are typed like UARTs; an entry without a type is none.
    if (name.rfind("ttyS", 0) == 0) expect = Expect::NotListed;
    if (CanonicalOr(cls).find("/virtual/") != std::string::npos) expect = Expect::NotListed;
    tree.ttys[name] = expect;
}

void AddUsbString(const CTree& tree, const std::string& name, const std::string& file, const std::string& text) {
    if (!UsableName(name) || !tree.ttys.count(name)) return;
    const fs::path dir = g_root / "devices" / "usb1" / name;
    std::error_code ec;
    if (fs::is_directory(dir, ec)) WriteText(dir / file, text);
}

CTree BuildTree(const std::string& input) {
    RemoveTree();
    fs::create_directories(g_roots.sLinkFolder);
    fs::create_directories(g_roots.sSysClassTty);
    fs::create_directories(g_roots.sDevRoot);
    CTree tree;
    size_t start = 0, count = 0;
    while (start <= input.size() && count < kMaxDirectives) {
        size_t end = input.find('\n', start);
        if (end == std::string::npos) end = input.size();
        const std::vector<std::string> w = SplitWords(input.substr(start, end - start), 3);
        start = end + 1;
        if (w.size() < 2) continue;
        ++count;
        std::error_code ec;
        if (w[0] == "link" && w.size() == 3) AddLink(tree, w[1], w[2]);
        else if (w[0] == "file" && UsableName(w[1])) WriteText(fs::path(g_roots.sLinkFolder) / w[1], "");
        else if (w[0] == "dir" && UsableName(w[1])) fs::create_directory(fs::path(g_roots.sLinkFolder) / w[1], ec);
        else if (w[0] == "tty" && w.size() == 3) AddTty(tree, w[1], w[2]);
        else if (w[0] == "maker" && w.size() == 3) AddUsbString(tree, w[1], "manufacturer", w[2]);
        else if (w[0] == "product" && w.size() == 3) AddUsbString(tree, w[1], "product", w[2]);
    }
    return tree;
}

void CheckMap(const CTree& tree, const std::vector<CSerialPortMapEntry>& map) {
    std::set<unsigned int> numbers;
    for (const CSerialPortMapEntry& e : map) {
        FUZZ_CHECK(e.nPort >= 1, "port numbers start at 1");
        FUZZ_CHECK(numbers.insert(e.nPort).second, "port numbers are unique");
    }

    // Links first, by number.
    size_t nLinks = 0;
    while (nLinks < map.size() && map[nLinks].sSysName.empty()) ++nLinks;
    for (size_t i = nLinks; i < map.size(); ++i)
        FUZZ_CHECK(!map[i].sSysName.empty(), "the links come before the devices");
    std::set<std::string> linkedDevices;
    for (size_t i = 0; i < nLinks; ++i) {
        const CSerialPortMapEntry& e = map[i];
        if (i > 0) FUZZ_CHECK(map[i - 1].nPort < e.nPort, "links in number order");
        const std::string name = "com" + std::to_string(e.nPort);
        FUZZ_CHECK(tree.wellFormedLinks.count(name) || tree.otherLinks.count(name),
                   "a linked number comes from a link of that name");
        FUZZ_CHECK(!e.sDevice.empty(), "a link maps to a path");
        linkedDevices.insert(CanonicalOr(e.sDevice));
    }
    for (const auto& [name, port] : tree.wellFormedLinks) {
        bool bFound = false;
        for (size_t i = 0; i < nLinks; ++i) bFound = bFound || map[i].nPort == port;
        FUZZ_CHECK(bFound, name.c_str());
    }

    // Then the devices no link names, each with the lowest number still free.
    std::set<unsigned int> used;
    for (size_t i = 0; i < nLinks; ++i) used.insert(map[i].nPort);
    std::set<std::string> listed;
    unsigned int next = 1;
    for (size_t i = nLinks; i < map.size(); ++i) {
        const CSerialPortMapEntry& e = map[i];
        while (used.count(next)) ++next;
        FUZZ_CHECK(e.nPort == next, "a device gets the lowest free number");
        used.insert(next);
        const auto it = tree.ttys.find(e.sSysName);
        FUZZ_CHECK(it != tree.ttys.end(), "a listed device is in the tty class");
        FUZZ_CHECK(it->second != Expect::NotListed, e.sSysName.c_str());
        FUZZ_CHECK(e.sDevice == g_roots.sDevRoot + "/" + e.sSysName, "a device opens at its /dev node");
        FUZZ_CHECK(!linkedDevices.count(CanonicalOr(e.sDevice)), "a linked device is not listed twice");
        FUZZ_CHECK(listed.insert(e.sSysName).second, "a device is listed once");
    }
    for (const auto& [name, expect] : tree.ttys) {
        if (expect != Expect::Listed || listed.count(name)) continue;
        FUZZ_CHECK(linkedDevices.count(CanonicalOr(fs::path(g_roots.sDevRoot) / name)), name.c_str());
    }
}


bool SameEntries(const std::vector<CSerialPortMapEntry>& a, const std::vector<CSerialPortMapEntry>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const CSerialPortMapEntry& x, const CSerialPortMapEntry& y) {
                          return x.nPort == y.nPort && x.sDevice == y.sDevice && x.sSysName == y.sSysName;
                      });
}

const CSerialPortMapEntry* FindDevice(const std::vector<CSerialPortMapEntry>& map, const std::string& sysName) {
    for (const CSerialPortMapEntry& e : map)
        if (e.sSysName == sysName) return &e;
    return nullptr;
}

// Devices that go and come back while a numbering is kept: a fresh one gives the plain map;
// with the first device pulled out, the others keep their numbers, its number is handed to no
// other device and one that shows up gets a number never given; plugged back in, the map is
// the first one again.
void CheckNumbering(const std::vector<CSerialPortMapEntry>& plain) {
    CSerialPortNumbering numbering;
    const std::vector<CSerialPortMapEntry> first = BuildSerialPortMap(g_roots, &numbering);
    FUZZ_CHECK(SameEntries(first, plain), "a fresh numbering gives the plain map");
    FUZZ_CHECK(SameEntries(BuildSerialPortMap(g_roots, &numbering), first), "the same tree, the same map");

    const auto pulledOut = std::find_if(first.begin(), first.end(),
                                        [](const CSerialPortMapEntry& e) { return !e.sSysName.empty(); });
    if (pulledOut == first.end()) return;
    const fs::path cls = fs::path(g_roots.sSysClassTty) / pulledOut->sSysName;
    std::error_code ec;
    const fs::path target = fs::read_symlink(cls, ec);
    if (ec || !fs::remove(cls, ec)) return;
    std::set<unsigned int> given;
    for (const auto& [device, port] : numbering.byDevice) given.insert(port);

    const std::vector<CSerialPortMapEntry> pulled = BuildSerialPortMap(g_roots, &numbering);
    for (const CSerialPortMapEntry& e : pulled) {
        if (e.sSysName.empty()) continue;
        FUZZ_CHECK(e.sSysName != pulledOut->sSysName, "a device pulled out is not listed");
        FUZZ_CHECK(e.nPort != pulledOut->nPort, "the number of a device pulled out is not handed on");
        if (const CSerialPortMapEntry* before = FindDevice(first, e.sSysName))
            FUZZ_CHECK(e.nPort == before->nPort, "a device keeps its number");
        else
            FUZZ_CHECK(!given.count(e.nPort), "a device that shows up gets a number never given");
    }

    fs::create_symlink(target, cls, ec);
    FUZZ_CHECK(!ec, "the device is plugged back in");
    const std::vector<CSerialPortMapEntry> back = BuildSerialPortMap(g_roots, &numbering);
    if (!SameEntries(back, first)) {
        std::fprintf(stderr, "pulled out %s\nfirst:\n", pulledOut->sSysName.c_str());
        for (const CSerialPortMapEntry& e : first) std::fprintf(stderr, "  %u %s\n", e.nPort, e.sDevice.c_str());
        std::fprintf(stderr, "pulled:\n");
        for (const CSerialPortMapEntry& e : pulled) std::fprintf(stderr, "  %u %s\n", e.nPort, e.sDevice.c_str());
        std::fprintf(stderr, "plugged back in:\n");
        for (const CSerialPortMapEntry& e : back) std::fprintf(stderr, "  %u %s\n", e.nPort, e.sDevice.c_str());
    }
    FUZZ_CHECK(SameEntries(back, first), "plugged back in, the first map");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::error_code ec;
    const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
    g_root = base / ("quorin-fuzz-devicemap-" + std::to_string(getpid()));
    g_roots = {(g_root / "config/RororuR/ports").string(), (g_root / "class/tty").string(),
               (g_root / "dev").string()};
    g_noDevices = base / ("quorin-fuzz-devicemap-" + std::to_string(getpid()) + "-no-tty");
    fs::create_directories(g_noDevices);
    // ListSerialPorts finds the same tree through the environment.
    setenv("XDG_CONFIG_HOME", (g_root / "config").c_str(), 1);
    setenv("QUORIN_SYSFS_ROOT", g_roots.sSysClassTty.c_str(), 1);
    setenv("QUORIN_DEV_ROOT", g_roots.sDevRoot.c_str(), 1);
    std::atexit([] {
        RemoveTree();
        std::error_code e;
        fs::remove_all(g_noDevices, e);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const CTree tree = BuildTree(std::string(reinterpret_cast<const char*>(data), size));

    const CSerialPortMapRoots roots = SerialPortMapRoots();
    FUZZ_CHECK(roots.sLinkFolder == g_roots.sLinkFolder && roots.sSysClassTty == g_roots.sSysClassTty &&
                   roots.sDevRoot == g_roots.sDevRoot,
               "the roots follow the environment");
    const std::vector<CSerialPortMapEntry> map = BuildSerialPortMap(g_roots);
    CheckMap(tree, map);
    CheckNumbering(map);
    for (size_t i = 0; i < map.size() && i < kLookups; ++i)
        FUZZ_CHECK(DescribeSerialPort(map[i], g_roots).rfind(map[i].sDevice, 0) == 0,
                   "a description starts with the path");

    // The program's own list keeps the numbers of every device it has seen, so that fuzzed
    // device names would pile up in it: it is looked at with the links only.
    setenv("QUORIN_SYSFS_ROOT", g_noDevices.c_str(), 1);
    std::vector<unsigned int> links;
    for (const CSerialPortMapEntry& e : map)
        if (e.sSysName.empty()) links.push_back(e.nPort);
    FUZZ_CHECK(ListSerialPorts() == links, "the port list is the links' numbers in order");
    for (size_t i = 0; i < links.size() && i < kLookups; ++i) {
        FUZZ_CHECK(SerialPortDevicePath(map[i].nPort) == map[i].sDevice, "the path of a listed port");
        const std::string text = SerialPortDescription(map[i].nPort);
        FUZZ_CHECK(text.rfind(map[i].sDevice, 0) == 0, "a description starts with the path");
    }
    setenv("QUORIN_SYSFS_ROOT", g_roots.sSysClassTty.c_str(), 1);
    return 0;
}
