// The port list: one look at the system's ports per listing, and the list brought up to
// date when the user opens it, with the simulated radio plugged in and pulled out.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/inotify.h>
#include <unistd.h>

#include "tests/support/app/MainWindowFixture.h"
#include "tests/support/core/RadioSequences.h"

namespace {

using Lines = std::vector<std::string>;

Lines Entries(CComboBoxUI* list) {
    Lines texts;
    for (int i = 0; i < list->GetCount(); ++i) texts.push_back(list->GetItemAt(i)->GetText());
    return texts;
}

class PortListTest : public CMainWindowFixture {};

namespace fs = std::filesystem;

// A fake sysfs tty class with one USB adapter, ttyUSB0, whose maker can be changed.
class CFakeUsbAdapter {
public:
    CFakeUsbAdapter() {
        const fs::path root = m_dir.Path();
        const fs::path iface = root / "devices/usb1/1-1/1-1:1.0";
        fs::create_directories(iface / "tty/ttyUSB0");
        fs::create_directories(root / "class/tty");
        fs::create_symlink(iface, iface / "tty/ttyUSB0/device");
        fs::create_symlink(iface / "tty/ttyUSB0", root / "class/tty/ttyUSB0");
        std::ofstream(root / "devices/usb1/1-1/product") << "UART\n";
        SetMaker("Acme");
        setenv("QUORIN_SYSFS_ROOT", (root / "class/tty").c_str(), 1);
    }
    void SetMaker(const std::string& maker) {
        std::ofstream(fs::path(m_dir.Path()) / "devices/usb1/1-1/manufacturer") << maker << "\n";
    }

private:
    CTempDir m_dir;
};

// Start-up lists the ports once: the tooltip and the stored selection take that listing
// rather than scanning the system again.
TEST_F(PortListTest, StartUpLooksAtTheSystemsPortsOnce) {
    StartSim();
    WriteSettings("Port=0\nBaud=2\n");
    const char* sysfs = std::getenv("QUORIN_SYSFS_ROOT");
    ASSERT_NE(sysfs, nullptr);
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    // Closes are watched too: the kernel merges identical events that follow each other.
    ASSERT_GE(inotify_add_watch(watch, sysfs, IN_OPEN | IN_CLOSE_NOWRITE), 0);
    CreateWindow();

    int scans = 0;
    alignas(inotify_event) char buffer[4096];
    for (ssize_t n; (n = read(watch, buffer, sizeof buffer)) > 0;) {
        for (char* at = buffer; at < buffer + n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            if ((event->mask & IN_OPEN) && (event->mask & IN_ISDIR) && event->len == 0) ++scans;
            at += sizeof(inotify_event) + event->len;
        }
    }
    close(watch);
    EXPECT_EQ(scans, 1);
    EXPECT_EQ(Ui(Dlg()).List("PortList")->GetText(), " COM5");
}

// A device plugged in later gets an entry after the others, one pulled out keeps its entry
// and says so in the tooltip, and the selection stays.
TEST_F(PortListTest, OpeningTheListBringsItUpToDate) {
    CSimProcess& five = StartSim({}, 5);
    WriteSettings("Chinese=0\n");
    DlgMain& dlg = CreateWindow();
    ASSERT_EQ(Entries(Ui(dlg).List("PortList")), (Lines{" COM5"}));

    CSimProcess& three = StartSim({}, 3);
    Ui(dlg).List("PortList")->DropDown();
    EXPECT_EQ(Entries(Ui(dlg).List("PortList")), (Lines{" COM5", " COM3"}));
    EXPECT_EQ(Ui(dlg).List("PortList")->GetText(), " COM5");
    EXPECT_EQ(Ui(dlg).List("PortList")->GetToolTip(), five.DevicePath());

    five.Stop();
    Ui(dlg).List("PortList")->DropDown();
    EXPECT_EQ(Entries(Ui(dlg).List("PortList")), (Lines{" COM5", " COM3"}));
    EXPECT_EQ(Ui(dlg).List("PortList")->GetText(), " COM5");
    EXPECT_EQ(Ui(dlg).List("PortList")->GetToolTip(), "The device is gone (unplugged): " + five.DevicePath());

    Ui(dlg).List("PortList")->SelectItem(1);
    EXPECT_EQ(Ui(dlg).List("PortList")->GetToolTip(), three.DevicePath());
    Ui(dlg).Click("ConnectButton");
    EXPECT_EQ(Ui(dlg).Status(), "Connect Success");
    EXPECT_EQ(three.Commands(), Lines{radio_seq::kConnect});
}

// The selected adapter is described when its tooltip is first asked for, not at start-up,
// and once per listing: a new look at its maker waits for the list to be opened again.
TEST_F(PortListTest, ThePortIsDescribedWhenFirstAskedOncePerListing) {
    CFakeUsbAdapter adapter;
    DlgMain& dlg = CreateWindow();
    CComboBoxUI* list = Ui(dlg).List("PortList");
    ASSERT_EQ(list->GetText(), " COM1");
    adapter.SetMaker("Later");
    EXPECT_EQ(list->GetToolTip(), "/dev/ttyUSB0 (Later UART)");
    adapter.SetMaker("Again");
    list->SelectItem(0);
    EXPECT_EQ(list->GetToolTip(), "/dev/ttyUSB0 (Later UART)");
    list->DropDown();
    EXPECT_EQ(list->GetToolTip(), "/dev/ttyUSB0 (Again UART)");
}

// Without a port at start the radio commands are off; the first port found turns them on.
TEST_F(PortListTest, AFirstPortFoundLaterIsChosenAndEnablesTheRadioCommands) {
    DlgMain& dlg = CreateWindow();
    ASSERT_FALSE(Ui(dlg).Button("ConnectButton")->IsEnabled());
    StartSim();
    Ui(dlg).List("PortList")->DropDown();
    EXPECT_EQ(Ui(dlg).List("PortList")->GetText(), " COM5");
    for (CControlUI* c : {Ui(dlg).Button("ConnectButton"), Ui(dlg).Button("DisconnectButton"), Ui(dlg).Button("ReadButton"), Ui(dlg).Button("WriteButton")}) {
        EXPECT_TRUE(c->IsEnabled()) << c->GetText();
    }
    Click(Ui(dlg).Button("ConnectButton"));
    EXPECT_EQ(Ui(dlg).Status(), "连接成功");
}

}  // namespace
