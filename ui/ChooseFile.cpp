// The tool's file dialog: the desktop's open or save dialog, started where the user was last.
#include "ui/ChooseFile.h"

#include <string>

#include "ui/StartFolder.h"

bool ChooseFile(std::string& path, const TFileFilter& filter, const std::string& title, bool save,
                WindowImplBase* owner, std::string& folder) {
    std::string chosen = path;
    if (!GetDesktopServices().ChooseFile(owner, save, title, filter, FileDialogStartFolder(folder), chosen)) {
        return false;
    }
    if (chosen.empty()) return false;
    path = chosen;
    folder = FolderOfFile(chosen);
    return true;
}
