// The firmware file's refusals that come before the port is opened: the upgrade makes them,
// and the command line makes them once for all its ports before it opens any.
#pragma once

#include "FirmwareImage.h"
#include "RadioLink.h"

// False when an upload would refuse the file: result.failure says why (FileUnreadable,
// FileTooShort, FileNotWholePages) and result.nFileSize holds the size of a file read.
bool CheckFirmwareFile(const CFirmwareFile& file, CRadioResult& result);
