// The device map on a fake tree: port links, a fake sysfs tty class and /dev.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include <sys/inotify.h>
#include <unistd.h>

#include "radio_link/SerialPortMap.h"
#include "radio_link/SerialPorts.h"
#include "tests/support/core/SimProcess.h"

namespace fs = std::filesystem;

namespace {

void Touch(const fs::path& p, const std::string& text = {}) {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << text;
}

void Link(const fs::path& target, const fs::path& link) {
    fs::create_directories(link.parent_path());
    fs::create_symlink(target, link);
}

// A tty class entry whose device folder sits under devices/<parent>/<name>.
void AddTty(const fs::path& root, const std::string& name, const std::string& parent, const std::string& driver = "usb") {
    const fs::path dev = root / "devices" / parent / name;
    const fs::path cls = dev / "tty" / name;
    fs::create_directories(cls);
    fs::create_directories(root / "drivers" / driver);
    Link(dev, cls / "device");
    Link(root / "drivers" / driver, dev / "driver");
    Link(cls, root / "class/tty" / name);
    Touch(root / "dev" / name);
}

class DeviceMap : public testing::Test {
protected:
    void SetUp() override {
        const fs::path r = m_dir.Path();
        m_roots = {(r / "ports").string(), (r / "class/tty").string(), (r / "dev").string()};
        fs::create_directories(r / "ports");
        fs::create_directories(r / "class/tty");
        Touch(r / "devices/usb1/1-1/manufacturer", "FTDI\n");
        Touch(r / "devices/usb1/1-1/product", "FT232R USB UART\n");
        Touch(r / "devices/usb1/1-1/serial", "A50285BI\n");
        AddTty(r, "ttyUSB0", "usb1/1-1/1-1:1.0");
        AddTty(r, "ttyUSB1", "usb1/1-1/1-1:1.1");
        AddTty(r, "ttyUSB10", "usb2/2-1/2-1:1.0");
        AddTty(r, "ttyUSB2", "usb2/2-2/2-2:1.0");
        AddTty(r, "ttyACM0", "usb3/3-1/3-1:1.0", "cdc_acm");
        // Phantom UARTs: no sysfs type.
        AddTty(r, "ttyS0", "platform/serial8250", "serial8250");
        AddTty(r, "ttyS1", "platform/serial8250", "serial8250");
        AddTty(r, "ttyNmserial0", "pci/0000:00:1f.0");
        // Virtual terminals: one without a device, one under "virtual".
        fs::create_directories(r / "devices/virtual/tty/tty0");
        Link(r / "devices/virtual/tty/tty0", r / "class/tty/tty0");
        fs::create_directories(r / "devices/virtual/tty/ptmx");
        Link(r / "devices/virtual", r / "devices/virtual/tty/ptmx/device");
        Link(r / "devices/virtual/tty/ptmx", r / "class/tty/ptmx");

        Link(r / "dev/ttyUSB1", r / "ports/com3");   // a real device named by a link
        Link("../elsewhere/pts9", r / "ports/com11"); // relative target
        Link("/dev/pts/77", r / "ports/com9");
        for (const char* bad : {"com", "comX", "com07", "com0", "COM4", "com4a", "com-2", "xcom5"}) {
            Link("/dev/pts/99", r / "ports" / bad);
        }
        Touch(r / "ports/com6");  // a plain file is no link
    }

    CTempDir m_dir;
    CSerialPortMapRoots m_roots;
};

TEST_F(DeviceMap, LinksFirstByNumberThenRealDevicesWithLowestFreeNumbers) {
    const std::vector<CSerialPortMapEntry> map = BuildSerialPortMap(m_roots);
    const fs::path r = m_dir.Path();
    struct {
        unsigned n;
        std::string device;
    } want[] = {
        {3, (r / "dev/ttyUSB1").string()},
        {9, "/dev/pts/77"},
        {11, (r / "elsewhere/pts9").string()},
        {1, (r / "dev/ttyACM0").string()},
        {2, (r / "dev/ttyUSB0").string()},
        {4, (r / "dev/ttyUSB2").string()},
        {5, (r / "dev/ttyUSB10").string()},
    };
    ASSERT_EQ(map.size(), std::size(want));
    for (size_t i = 0; i < map.size(); ++i) {
        EXPECT_EQ(map[i].nPort, want[i].n) << i;
        EXPECT_EQ(map[i].sDevice, want[i].device) << i;
    }
}

// Devices that come and go while the program runs: a number keeps its device, a new device
// gets a number never given before, and a device that went away leaves its number empty
// (an Open then fails) until it comes back.
TEST_F(DeviceMap, NumbersStayWithTheirDevicesAcrossPlugAndUnplug) {
    const fs::path r = m_dir.Path();
    std::map<std::string, fs::path> pulled;
    auto unplug = [&](const std::string& name) {
        pulled[name] = fs::read_symlink(r / "class/tty" / name);
        fs::remove(r / "class/tty" / name);
    };
    auto replug = [&](const std::string& name) { Link(pulled[name], r / "class/tty" / name); };
    auto numbers = [&](CSerialPortNumbering& n) {
        std::map<std::string, unsigned> got;
        for (const CSerialPortMapEntry& e : BuildSerialPortMap(m_roots, &n))
            if (!e.sSysName.empty()) got[e.sSysName] = e.nPort;
        return got;
    };
    CSerialPortNumbering n;
    unplug("ttyUSB0");
    unplug("ttyACM0");
    using M = std::map<std::string, unsigned>;
    // At the start the numbers are those of the plain map.
    EXPECT_EQ(numbers(n), (M{{"ttyUSB2", 1}, {"ttyUSB10", 2}}));
    replug("ttyUSB0");  // sorts first, but COM1 stays with ttyUSB2
    EXPECT_EQ(numbers(n), (M{{"ttyUSB0", 4}, {"ttyUSB2", 1}, {"ttyUSB10", 2}}));
    unplug("ttyUSB2");  // COM1 is gone, not handed on
    EXPECT_EQ(numbers(n), (M{{"ttyUSB0", 4}, {"ttyUSB10", 2}}));
    replug("ttyUSB2");
    EXPECT_EQ(numbers(n), (M{{"ttyUSB0", 4}, {"ttyUSB2", 1}, {"ttyUSB10", 2}}));
    // Without a numbering the map is built afresh each time.
    EXPECT_EQ(BuildSerialPortMap(m_roots).size(), 6u);
}

// Names equal but for leading zeros come in plain order whatever order the folder lists
// them in (made here in an order that is neither), so that their numbers do not change.
TEST_F(DeviceMap, NamesEqualButForLeadingZerosTakeThePlainOrder) {
    const fs::path r = m_dir.Path();
    for (const char* name : {"ttyUSB07", "ttyUSB7", "ttyUSB00007", "ttyUSB007", "ttyUSB0007"})
        AddTty(r, name, std::string("usb4/") + name);
    std::vector<std::pair<std::string, unsigned>> got;
    for (const CSerialPortMapEntry& e : BuildSerialPortMap(m_roots))
        if (!e.sSysName.empty()) got.emplace_back(e.sSysName, e.nPort);
    EXPECT_EQ(got, (std::vector<std::pair<std::string, unsigned>>{{"ttyACM0", 1}, {"ttyUSB0", 2}, {"ttyUSB2", 4},
                                                                   {"ttyUSB00007", 5}, {"ttyUSB0007", 6},
                                                                   {"ttyUSB007", 7}, {"ttyUSB07", 8},
                                                                   {"ttyUSB7", 10}, {"ttyUSB10", 12}}));
}

// On-board UARTs are told by their sysfs type (0: no port), and no device is opened to find
// out: an open would pulse DTR and RTS on whatever is cabled there.
TEST_F(DeviceMap, OnBoardUartsAreToldBySysfsTypeWithoutOpeningADevice) {
    const fs::path r = m_dir.Path();
    AddTty(r, "ttyS4", "platform/serial8250", "serial8250");
    AddTty(r, "ttyS5", "platform/serial8250", "serial8250");
    Touch(r / "class/tty/ttyS4/type", "4\n");  // a 16550A
    Touch(r / "class/tty/ttyS5/type", "0\n");
    Touch(r / "class/tty/ttyS1/type", "x\n");  // no number: no port
    // Every device node the map could open, watched for opens.
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, (r / "dev").c_str(), IN_OPEN), 0);

    std::vector<std::string> uarts;
    for (const CSerialPortMapEntry& e : BuildSerialPortMap(m_roots))
        if (e.sSysName.rfind("ttyS", 0) == 0) uarts.push_back(e.sSysName + "=" + std::to_string(e.nPort));
    EXPECT_EQ(uarts, (std::vector<std::string>{"ttyS4=2"}));

    char events[4096];
    EXPECT_LE(read(watch, events, sizeof events), 0) << "a device node was opened";
    close(watch);
}

TEST_F(DeviceMap, DescribesUsbAdaptersByMakerAndProduct) {
    const fs::path r = m_dir.Path();
    EXPECT_EQ(DescribeSerialPort({2, (r / "dev/ttyUSB0").string(), "ttyUSB0"}, m_roots),
              (r / "dev/ttyUSB0").string() + " (FTDI FT232R USB UART)");
    // Through a link to a real device.
    EXPECT_EQ(DescribeSerialPort({3, (r / "dev/ttyUSB1").string(), ""}, m_roots),
              (r / "dev/ttyUSB1").string() + " (FTDI FT232R USB UART)");
    // No maker strings anywhere above it, or no sysfs entry at all: the path alone.
    EXPECT_EQ(DescribeSerialPort({1, (r / "dev/ttyACM0").string(), "ttyACM0"}, m_roots), (r / "dev/ttyACM0").string());
    EXPECT_EQ(DescribeSerialPort({9, "/dev/pts/77", ""}, m_roots), "/dev/pts/77");
}

// The parts one by one, with the serial number that tells two adapters of one make apart.
TEST_F(DeviceMap, DetailsOfUsbAdaptersPartByPart) {
    const fs::path r = m_dir.Path();
    struct {
        CSerialPortMapEntry entry;
        std::string maker, product, serial;
    } cases[] = {
        {{2, (r / "dev/ttyUSB0").string(), "ttyUSB0"}, "FTDI", "FT232R USB UART", "A50285BI"},
        {{3, (r / "dev/ttyUSB1").string(), ""}, "FTDI", "FT232R USB UART", "A50285BI"},
        {{1, (r / "dev/ttyACM0").string(), "ttyACM0"}, "", "", ""},
        {{9, "/dev/pts/77", ""}, "", "", ""},
    };
    for (const auto& c : cases) {
        const CSerialPortInfo info = SerialPortInfoOf(c.entry, m_roots);
        EXPECT_EQ(info.nPort, c.entry.nPort);
        EXPECT_EQ(info.sDevice, c.entry.sDevice);
        EXPECT_EQ(info.sMaker, c.maker) << c.entry.sDevice;
        EXPECT_EQ(info.sProduct, c.product) << c.entry.sDevice;
        EXPECT_EQ(info.sSerialNumber, c.serial) << c.entry.sDevice;
    }
}

TEST_F(DeviceMap, PublicFunctionsReadTheEnvironment) {
    CScopedConfigHome home;
    const fs::path r = m_dir.Path();
    fs::create_directories(home.PortsFolder());
    Link("/dev/pts/42", fs::path(home.PortsFolder()) / "com12");
    Link("/dev/pts/43", fs::path(home.PortsFolder()) / "com2");
    setenv("QUORIN_SYSFS_ROOT", m_roots.sSysClassTty.c_str(), 1);
    setenv("QUORIN_DEV_ROOT", m_roots.sDevRoot.c_str(), 1);
    EXPECT_EQ(ListSerialPorts(), (std::vector<unsigned>{2, 12, 1, 3, 4, 5, 6}));
    EXPECT_EQ(SerialPortDevicePath(12), "/dev/pts/42");
    EXPECT_EQ(SerialPortDevicePath(3), (r / "dev/ttyUSB0").string());
    EXPECT_EQ(SerialPortDevicePath(7), "");
    EXPECT_EQ(SerialPortDescription(3), (r / "dev/ttyUSB0").string() + " (FTDI FT232R USB UART)");
    EXPECT_EQ(SerialPortDescription(7), "");
    const std::vector<CSerialPortInfo> infos = ListSerialPortInfo();
    ASSERT_EQ(infos.size(), 7u);
    EXPECT_EQ(infos[3].nPort, 3u);
    EXPECT_EQ(infos[3].sDevice, (r / "dev/ttyUSB0").string());
    EXPECT_EQ(infos[3].sSerialNumber, "A50285BI");

    // Looking ports up takes the latest listing: the system is not scanned again, and a device
    // plugged in since shows at the next listing.
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, m_roots.sSysClassTty.c_str(), IN_OPEN), 0);
    AddTty(r, "ttyUSB3", "usb2/2-3/2-3:1.0");
    EXPECT_EQ(SerialPortDevicePath(5), (r / "dev/ttyUSB2").string());
    EXPECT_EQ(SerialPortDescription(3), (r / "dev/ttyUSB0").string() + " (FTDI FT232R USB UART)");
    EXPECT_EQ(SerialPortDevicePath(7), "");
    char events[4096];
    EXPECT_LE(read(watch, events, sizeof events), 0) << "a lookup scanned the tty class";
    close(watch);
    EXPECT_EQ(ListSerialPorts(), (std::vector<unsigned>{2, 12, 1, 3, 4, 5, 7, 6})) << "a new number for the new device";
    EXPECT_EQ(SerialPortDevicePath(7), (r / "dev/ttyUSB3").string());
    unsetenv("QUORIN_SYSFS_ROOT");
    unsetenv("QUORIN_DEV_ROOT");
}

TEST(DeviceMapEmpty, NoFoldersGiveNoPorts) {
    CTempDir dir;
    EXPECT_TRUE(BuildSerialPortMap({dir.Path() + "/none", dir.Path() + "/none", dir.Path() + "/none"}).empty());
}

TEST(DeviceMapFolder, FollowsXdgConfigHome) {
    const char* old = std::getenv("XDG_CONFIG_HOME");
    const std::string saved = old ? old : "";
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    setenv("XDG_CONFIG_HOME", "/cfg", 1);
    EXPECT_EQ(SerialPortLinkFolder(), "/cfg/RororuR/ports");
    setenv("XDG_CONFIG_HOME", "", 1);  // empty or relative counts as unset
    EXPECT_EQ(SerialPortLinkFolder(), home + "/.config/RororuR/ports");
    setenv("XDG_CONFIG_HOME", "rel", 1);
    EXPECT_EQ(SerialPortLinkFolder(), home + "/.config/RororuR/ports");
    if (old) {
        setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    } else {
        unsetenv("XDG_CONFIG_HOME");
    }
}

}  // namespace
