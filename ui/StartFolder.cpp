/*
 * Chooses a dialog's start folder in two steps: FileDialogStartFolder gathers the facts from the
 * system, and PickStartFolder decides from those facts alone.
 */
#include "ui/StartFolder.h"

std::string PickStartFolder(const CStartFolderFacts& facts) {
    if (!facts.sLastFolder.empty() && facts.bLastIsFolder) return facts.sLastFolder;
    return facts.sDocumentsFolder;
}

std::string FolderOfFile(const std::string& path) {
#ifdef _WIN32
    const size_t slash = path.find_last_of("\\/");
#else
    const size_t slash = path.rfind('/');
#endif
    // The + 1 keeps the separator: "/a/b.cfg" gives "/a/", and "/b.cfg" gives "/".
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string FileDialogStartFolder(const std::string& lastFolder) {
    CStartFolderFacts facts;
    facts.sLastFolder = lastFolder;
    facts.bLastIsFolder = !lastFolder.empty() && IsFolder(lastFolder);
    facts.sDocumentsFolder = DocumentsFolder();
    return PickStartFolder(facts);
}
