// Export Config and Import Config: the window's parameters to and from a .cfg file.
#include <cerrno>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "parameters/AtomicFile.h"
#include "ui/ChooseFile.h"
#include "parameters/ConfigFile.h"
#include "parameters/RadioParameters.h"
#include "ui/DlgMain.h"

namespace {

const TFileFilter kConfigFilter{"Config File(*.cfg)", "*.cfg"};

// A configuration file is sixteen short lines; anything beyond this is not one of ours, and
// only its first part is looked at.
constexpr size_t kMaxConfigBytes = 1024 * 1024;

// Closes the descriptor when the read is over.
struct CFileDescriptor {
    explicit CFileDescriptor(int handle) : h(handle) {}
    CFileDescriptor(const CFileDescriptor&) = delete;
    CFileDescriptor& operator=(const CFileDescriptor&) = delete;
    const int h;
    ~CFileDescriptor() {
        if (h >= 0) close(h);
    }
};

// Up to maxBytes of the file; false when it cannot be opened as a regular file or read.
// Folders, pipes and devices are refused: a pipe would block the window, a device never ends.
bool ReadConfigBytes(const std::string& path, std::string& bytes, size_t maxBytes) {
    const CFileDescriptor fd(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat st {};
    if (fd.h < 0 || fstat(fd.h, &st) != 0 || !S_ISREG(st.st_mode)) return false;
    bytes.assign(maxBytes, '\0');
    size_t done = 0;
    while (done < maxBytes) {
        const ssize_t n = read(fd.h, bytes.data() + done, maxBytes - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    bytes.resize(done);
    return true;
}

}  // namespace

void DlgMain::ExportConfig() {
    std::string path;
    const std::string title = Tr("导出配置", "Export Config");
    if (!ChooseFile(path, kConfigFilter, title, true, this)) return;
    path = ConfigSaveName(path);

    const RadioParameters p = CollectParameters();

    // Success only once the whole file is on disk; a failed write leaves the old file as it was.
    ReportStatus(WriteFileAtomically(path, FormatConfigFile(p)), m_pExportButton);
}

void DlgMain::ImportConfig() {
    std::string path;
    const std::string title = Tr("导入配置", "Import Config");
    if (!ChooseFile(path, kConfigFilter, title, false, this)) return;

    std::string bytes;
    const bool opened = ReadConfigBytes(path, bytes, kMaxConfigBytes);
    // The report says whether the file opened, not whether its content made sense.
    ReportStatus(opened, m_pImportButton);
    if (!opened) return;

    RadioParameters p = CollectParameters();
    (void)ApplyConfigFile(bytes, p);
    ShowParameters(p);
}
