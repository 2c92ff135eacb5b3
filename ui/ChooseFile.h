// The open and save file dialog of the tool, through the desktop services.
#pragma once

#include <string>

#include "kit/UIPlatform.h"

class WindowImplBase;

// Open mode: only an existing file; save mode: asks before overwriting and before creating.
// The dialog starts in the executable's folder (the home folder when that is not writable).
// path receives the chosen full path; false when cancelled.
bool ChooseFile(std::string& path, const TFileFilter& filter, const std::string& title,
                bool save, WindowImplBase* owner);
// The folder the file dialogs start in.
std::string FileDialogStartFolder();
