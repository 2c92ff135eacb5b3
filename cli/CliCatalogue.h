// The command line's visible texts: its help, results, progress and complaints, in every
// language. The catalogue follows the contract of language/Catalogue.h; the core's failure
// texts, which the command line shows inside its own, are the core's catalogue.
#pragma once

#include "language/Catalogue.h"

enum class CliText {
    Help,
    SeeHelp,
    ArgumentNotText,
    // The commands as the results name them ("read").
    CommandPorts,
    CommandConnect,
    CommandDisconnect,
    CommandRead,
    CommandWrite,
    CommandUpgrade,
    CommandDetect,
    // What the options' parser refuses.
    OptionNeedsValue,
    OptionNeedsFileName,
    LangValues,
    UnknownOption,
    NoCommand,
    UnknownCommand,
    UnexpectedArgument,
    UpgradeNeedsFile,
    WriteNeedsInput,
    BaudValues,
    PortsTakesNoPort,
    PortMissingOption,
    NotAPort,
    PortTwice,
    OptionOnlyWith,
    CfgOnePortOnly,
    PortsTakesNoTrace,
    // What --set refuses, and a value a Write would refuse.
    SetNeedsKeyValue,
    SetUnknownKey,
    ValueNotValid,
    OneOf,
    SetSnNeedsUnlock,
    SetHardwareNeedsUnlock,
    RateNotOfProtocol,
    ListValueMissing,
    ValueMissing,
    // The files a command reads or writes.
    ConfigTooLarge,
    ConfigUnreadable,
    ConfigNoKnownKey,
    CfgNotWritten,
    // A name and what is said of it: "COM5: ...", "FILE.cfg: line 3 ...".
    NamedText,
    PortWithDevice,
    // Each port's result line.
    ResultSucceeded,
    ResultVerified,
    ResultSucceededBut,
    ResultFailed,
    // A failure in a few words, by the reason JSON names it with.
    ReasonPortNotOpened,
    ReasonNoReply,
    ReasonUnexpectedReply,
    ReasonInvalidValue,
    ReasonFileUnreadable,
    ReasonFileTooShort,
    ReasonFileNotWholePages,
    ReasonStopped,
    ReasonFileNotWritten,
    ReasonReadBackFailed,
    ReasonVerifyDiffers,
    // The line after several ports: "3 of 4 radios written; COM6: no reply".
    Summary,
    SummaryConnected,
    SummaryDisconnected,
    SummaryRead,
    SummaryWritten,
    SummaryUpgraded,
    SummaryFirstFailure,
    SummaryNextFailure,
    // --verify.
    VerifyDifference,
    VerifyDiffers,
    VerifyStopped,
    VerifyFailed,
    // What a signal, or a lost standard output, stopped.
    SignalNumber,
    StoppedOutputLost,
    StoppedBySignal,
    StoppedUpgrade,
    StoppedWriteReading,
    StoppedWriteHalf,
    StoppedBefore,
    StoppedBeforeWrite,
    Stopping,
    // The upload's progress.
    ProgressSent,
    ProgressLeft,
    // detect.
    DetectFound,
    DetectNone,
    DetectConfig,
    DetectConfigFirmware,
    DetectConfigSerial,
    DetectConfigFirmwareSerial,
    DetectNormal,
    DetectLeftInConfig,
    DetectStopped,
    DetectNoRadio,
    NoSerialPorts,
    // The port list.
    PortSerialNumber,
    // The values a read prints, each caption with its colon.
    CaptionChannel,
    CaptionProtocolType,
    CaptionCurrentChannel,
    CaptionPortBaudRate,
    CaptionLinkBaudRate,
    CaptionSerialNumber,
    CaptionHardware,
    CaptionFirmware,
    CaptionSubFirmware,
    // What could not be written.
    CannotWrite,
    StandardOutput,
    TraceStandardError,
    TraceFile,
};

// Where a language puts the values of a text around its words.
struct CCliLayout {
    // The summary names how many ports there were before how many succeeded (Chinese does).
    bool bTotalFirst = false;
};

const TCatalogue<CliText, CCliLayout>& CatalogueOf(CliText);
