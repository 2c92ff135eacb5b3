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
    return {texts.Text(WindowText::ConfigFilter), "*.cfg", ConfigSaveName};
}

// Why an export was not written, for the status label's tooltip.
WindowText WriteFailureText(EFileWriteFailure why) {
    switch (why) {
        case EFileWriteFailure::UnsafeLink: return WindowText::ExportUnsafeLink;
        case EFileWriteFailure::NotWritable: return WindowText::ExportNotWritable;
        case EFileWriteFailure::NotAFile: return WindowText::ExportNotAFile;
        case EFileWriteFailure::None:
        case EFileWriteFailure::Failed:
            break;
    }
    return WindowText::ExportFailed;
}

}  // namespace

void DlgMain::ExportConfig() {
    const RadioParameters p = m_view.CollectParameters();
    std::string path = ConfigSuggestedName(p.SerialNumber);
    const std::string title = m_texts.Text(WindowText::ExportConfig);
    if (!ChooseFile(path, ConfigFilter(m_texts), title, true, this, m_settings.FileFolder())) return;

    // Success only once the whole file is on disk; a failed write leaves the old file as it was.
    EFileWriteFailure why = EFileWriteFailure::None;
    const bool ok = WriteFileAtomically(path, FormatConfigFile(p), &why);
    ReportStatus(ok, m_ui.pExportButton, [this, ok, why] { return ok ? std::string() : std::string(m_texts.Text(WriteFailureText(why))); });
}

void DlgMain::ImportConfig() {
    std::string path;
    const std::string title = m_texts.Text(WindowText::ImportConfig);
    if (!ChooseFile(path, ConfigFilter(m_texts), title, false, this, m_settings.FileFolder())) return;

    std::string bytes;
    EConfigReadFailure why = EConfigReadFailure::None;
    if (!ReadConfigFile(path, bytes, &why)) {
        ReportStatus(false, m_ui.pImportButton, [this, why] {
            return std::string(
                m_texts.Text(why == EConfigReadFailure::TooLarge ? WindowText::ImportTooLarge : WindowText::ImportUnreadable));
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
            std::string reason = m_texts.Text(WindowText::ImportInvalidValues);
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
                     [this] { return std::string(m_texts.Text(WindowText::ImportNoKeys)); });
        return;
    }
    ReportStatus(true, m_ui.pImportButton);
    m_view.ShowParameters(p);
}
