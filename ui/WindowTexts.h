// The window program's visible texts (the main window, its boxes, file dialogs, tooltips and
// accessible names, the About dialog, quorin-config's own help), every language side by side,
// with the widths and the drop-downs' places that each language gives the control a text is
// shown in. The catalogue follows the contract of language/Catalogue.h.
#pragma once

#include "kit/UIDefs.h"
#include "language/Catalogue.h"

enum class WindowText {
    Title,
    // The menus' headers; each with the place of its drop-down, the Language header with its
    // own width too.
    FileMenu,
    LanguageMenu,
    HelpMenu,
    // Commands: buttons and menu items, the close question's caption, the status line's
    // operation names, the file dialogs' titles.
    Connect,
    Disconnect,
    Read,
    Write,
    ImportConfig,
    ExportConfig,
    UpgradeFirmware,
    Exit,
    OtherLanguage,  // the Language menu's item: the language it switches to
    About,
    Default,
    Unlock,
    // The values' labels, with their widths; "Channel%d:" for the channel slot.
    ProtocolLabel,
    CurrentChannelLabel,
    PortBaudLabel,
    LinkBaudLabel,
    HighPowerLabel,
    LowPowerLabel,
    SnLabel,
    HardwareLabel,
    FirmwareLabel,
    SubFirmwareLabel,
    ChannelLabel,
    PortLabel,
    RateLabel,
    FrequencyGroup,
    PortGroup,
    // Tooltips; Close names the About dialog's close button too.
    Minimize,
    Close,
    HardwareLimit,
    ChannelRange,
    // The current channel list's entry " Channel%d".
    CurrentChannelEntry,
    // The status line: "%s" is the command's caption.
    StatusSuccess,
    StatusFailure,
    Connecting,
    Disconnecting,
    Reading,
    Writing,
    // The status line's colour as a screen reader hears it.
    SuccessWord,
    FailureWord,
    ProgressWord,
    // Boxes.
    UpgradeCloseQuestion,
    WriteCloseQuestion,
    Error,
    ChannelInvalid,  // "Channel%d: Invalid!"
    ValueInvalid,    // "%s" is the value's label with its colon
    // The reasons on the status line's tooltip and the lists' own.
    ExportUnsafeLink,
    ExportNotWritable,
    ExportNotAFile,
    ExportFailed,
    ImportTooLarge,
    ImportUnreadable,
    ImportInvalidValues,
    ImportNoKeys,
    RadioProtocol,        // "%s": what the radio named
    RadioCurrentChannel,  // "%s": what the radio named
    PortGone,             // "%s": the device
    // File dialogs.
    ConfigFilter,
    SelectFile,
    FirmwareFilter,
    // The About dialog.
    Ok,
    ProductLine,
    CopyrightLine,
    MailLink,  // "%s": the address
    // Standard error and quorin-config's command line.
    SettingsUnsafe,  // "%s": " (the path)" or nothing
    Usage,
    UsageDisplay,
    UsageSettings,
    UnknownArgument,  // "%s": the argument
};

// What a language gives the control a text is shown in: a fixed width (0: the control keeps
// its own), and for a menu header the place of its drop-down.
struct CWindowTextLayout {
    int nWidth = 0;
    CDuiRect rcDropDown{};
};

const TCatalogue<WindowText, CWindowTextLayout>& CatalogueOf(WindowText);
