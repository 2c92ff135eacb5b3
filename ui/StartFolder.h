// The folder a file dialog starts in.
#pragma once

#include <string>

// What the rule looks at, gathered from the system by FileDialogStartFolder.
struct CStartFolderFacts {
    std::string sLastFolder;      // the folder of the last file chosen, empty for none
    bool bLastIsFolder = false;   // it still exists as a folder
    std::string sDocumentsFolder; // the user's documents folder (on Linux home without one)
};

// The last file's folder while it exists; else the user's documents. Never the program's
// folder, even where the user may write there: a configuration is the user's own file.
std::string PickStartFolder(const CStartFolderFacts& facts);

// The folder part of a full path, with its separator; empty when the path names none.
std::string FolderOfFile(const std::string& path);

// PickStartFolder over what the system says now.
std::string FileDialogStartFolder(const std::string& lastFolder);

// Each system's answers (StartFolderPosix.cpp, StartFolderWin32.cpp). Folders end with their
// separator, as the dialogs expect a folder.
bool IsFolder(const std::string& path);
std::string DocumentsFolder();
