#include "FirmwareCheck.h"

bool CheckFirmwareFile(const CFirmwareFile& file, CRadioResult& result) {
    if (!file.IsOpen()) {
        result.failure = RadioFailure::FileUnreadable;
        return false;
    }
    result.nFileSize = file.GetSize();
    if (!file.IsLongEnough()) {
        result.failure = RadioFailure::FileTooShort;
        return false;
    }
    // A remainder would never reach the radio, and the upgrade would still end as a success.
    if (!file.HasWholePages()) {
        result.failure = RadioFailure::FileNotWholePages;
        return false;
    }
    return true;
}
