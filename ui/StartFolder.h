// The folder a file dialog starts in.
#pragma once

#include <string>

// What the rule looks at, gathered from the system by FileDialogStartFolder.
struct CStartFolderFacts {
    std::string sLastFolder;      // the folder of the last file chosen, empty for none
    bool bLastIsFolder = false;   // it still exists as a folder
    std::string sProgramFolder;   // the executable's folder, empty when unknown
    bool bProgramWritable = false;
    std::string sDocumentsFolder; // the user's documents (Windows) or home folder
};

// The last file's folder while it exists; else the program's folder when the user may write
// there (a copy run from a stick keeps its files beside it); else the user's documents, since
// an installed program's folder belongs to the system.
std::string PickStartFolder(const CStartFolderFacts& facts);

// The folder part of a full path, with its separator; empty when the path names none.
std::string FolderOfFile(const std::string& path);

// PickStartFolder over what the system says now.
std::string FileDialogStartFolder(const std::string& lastFolder);

// Each system's answers (StartFolderPosix.cpp, StartFolderWin32.cpp). Folders end with their
// separator, as the dialogs expect a folder.
std::string ProgramFolder();
bool IsFolder(const std::string& path);
bool IsWritableFolder(const std::string& folder);
std::string DocumentsFolder();
