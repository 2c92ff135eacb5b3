// The open and save file dialog of the tool, through the desktop services.
#pragma once

#include <string>

#include "kit/UIPlatform.h"

class WindowImplBase;

// Open mode: only an existing file; save mode: asks before overwriting and before creating.
// folder is the folder of the last file chosen (empty for none): the dialog starts as
// FileDialogStartFolder says, and a choice replaces it with the chosen file's folder.
// In save mode path holds on entry the file name the dialog suggests (empty for none); it
// receives the chosen full path; false when cancelled.
bool ChooseFile(std::string& path, const TFileFilter& filter, const std::string& title,
                bool save, WindowImplBase* owner, std::string& folder);
