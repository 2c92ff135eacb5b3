// Export Config and Import Config: the window's parameters to and from a .cfg file.
#include <string>

#include "parameters/AtomicFile.h"
#include "parameters/ConfigFile.h"
#include "parameters/RadioParameters.h"
#include "parameters/ValueRuleText.h"
#include "ui/ChooseFile.h"
#include "ui/DlgMain.h"

namespace {

// In the window's language. A typed save name gets its extension in the dialog, so that the
// dialog's questions are about the file that is written.
TFileFilter ConfigFilter(const CMainTexts& texts) {
    return {texts.Tr("配置文件(*.cfg)", "Config File(*.cfg)"), "*.cfg", ConfigSaveName};
}

// Why an export was not written, in the language in force, for the status label's tooltip.
std::string WriteFailureText(EFileWriteFailure why, Language language) {
    const bool chinese = language == Language::Chinese;
    switch (why) {
        case EFileWriteFailure::UnsafeLink:
            return chinese ? "该文件名是其他用户放在共享文件夹中的链接，为安全起见不予写入"
                           : "The name is a link that another user put in a shared folder: not followed, for safety";
        case EFileWriteFailure::NotWritable:
            return chinese ? "没有写入该文件的权限" : "No permission to write this file";
        case EFileWriteFailure::NotAFile:
            return chinese ? "该名称不是普通文件（文件夹或设备）" : "The name is not a plain file (a folder or a device)";
        case EFileWriteFailure::None:
        case EFileWriteFailure::Failed:
            break;
    }
    return chinese ? "无法写入文件：文件夹不存在、磁盘已满或为只读" : "The file could not be written: no such folder, or the disk is full or read-only";
}

}  // namespace

void DlgMain::ExportConfig() {
    const RadioParameters p = m_view.CollectParameters();
    std::string path = ConfigSuggestedName(p.SerialNumber);
    const std::string title = m_texts.Tr("导出配置", "Export Config");
    if (!ChooseFile(path, ConfigFilter(m_texts), title, true, this, m_settings.FileFolder())) return;

    // Success only once the whole file is on disk; a failed write leaves the old file as it was.
    EFileWriteFailure why = EFileWriteFailure::None;
    const bool ok = WriteFileAtomically(path, FormatConfigFile(p), &why);
    ReportStatus(ok, m_ui.pExportButton, [this, ok, why] { return ok ? std::string() : WriteFailureText(why, m_texts.GetLanguage()); });
}

void DlgMain::ImportConfig() {
    std::string path;
    const std::string title = m_texts.Tr("导入配置", "Import Config");
    if (!ChooseFile(path, ConfigFilter(m_texts), title, false, this, m_settings.FileFolder())) return;

    std::string bytes;
    EConfigReadFailure why = EConfigReadFailure::None;
    if (!ReadConfigFile(path, bytes, &why)) {
        ReportStatus(false, m_ui.pImportButton, [this, why] {
            return why == EConfigReadFailure::TooLarge
                       ? m_texts.Tr("文件大于 1 MiB，不是配置文件；未导入任何内容",
                                    "The file is larger than 1 MiB, so it is not a configuration file: nothing was imported")
                       : m_texts.Tr("无法读取文件", "The file cannot be read");
        });
        return;
    }
    RadioParameters p = m_view.CollectParameters();
    // A file that names not one key is no configuration (empty, binary, a photo), and one
    // with a value its rule refuses is not taken in part: either changes nothing. One that
    // names some keys applies those, as they come.
    const CConfigImport import = ImportConfigFile(bytes, p);
    if (!import.problems.empty()) {
        ReportStatus(false, m_ui.pImportButton, [this, problems = import.problems] {
            std::string reason = m_texts.Tr("文件中有无效的值，未导入任何内容：", "The file holds values that are not valid, so nothing was imported:");
            for (const CConfigProblem& problem : problems) {
                reason += '\n';
                reason += ConfigProblemText(problem, m_texts.GetLanguage());
            }
            return reason;
        });
        return;
    }
    if (import.nKeys == 0) {
        ReportStatus(false, m_ui.pImportButton,
                     [this] { return m_texts.Tr("文件中没有任何配置项", "The file holds none of the configuration's keys"); });
        return;
    }
    ReportStatus(true, m_ui.pImportButton);
    m_view.ShowParameters(p);
}
