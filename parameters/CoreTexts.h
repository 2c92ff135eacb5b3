// The core's visible texts (parameters/ and radio_link/): why an operation failed, why a
// value or a file was refused, in every language. Both front ends show them. The catalogue
// follows the contract of language/Catalogue.h; %s takes the values named beside each.
#pragma once

#include "language/Catalogue.h"

enum class CoreText {
    // Why a port could not be opened, starting in lower case so that it can follow a name.
    PortMissing,
    PortBusy,
    PortNoPermission,
    PortNotSerial,
    PortSessionTerminal,
    PortNotOpened,

    // The window's reasons, said in its status tooltip.
    WindowPortOnDevice,         // port, device, why it did not open
    WindowPortNotOpened,        // port, why it did not open
    WindowMaybeNotInConfigMode,  // put into WindowNoReply before what to check
    WindowNoReply,              // port, command, WindowMaybeNotInConfigMode or nothing, rate
    WindowLoaderNoReply,        // command
    WindowPageLineLost,         // page, command
    WindowUnexpectedReply,      // port, command, reply, rate
    WindowPageRefused,          // page, reply
    WindowLoaderAnswered,       // command, reply
    WindowInvalidValue,         // value's name, its rule
    WindowFileUnreadable,
    WindowFileTooShort,
    WindowFileNotWholePages,  // file's bytes, bytes left over
    WindowStopped,

    // A Read's first value not read, before either reader's reason.
    ValueNotRead,       // value's name, the reason
    ReplyRefusedByRule,  // command, reply, the value's rule

    // The command line's reasons, said in its result line.
    LineCheckRate,            // rate
    LinePortNotListed,        // port
    LineListThePorts,         // after a reason for a port that does not exist
    LineCannotOpen,           // device, why it did not open
    LineNoReplyToPage,        // page
    LineNoReplyTo,            // command
    LineNoReplyStep,          // LineNoReplyToPage or LineNoReplyTo, step, LineCheckRate
    LineMaybeNotInConfigMode,  // after LineNoReplyStep
    LinePageRefused,          // page, reply
    LineUnexpectedReply,      // command, reply, what it had to hold or an Expect text, LineCheckRate
    LineInvalidValue,         // value's name, its rule
    LineFileUnreadable,
    LineFileTooShort,
    LineFileNotWholePages,  // file's bytes, bytes left over
    LineStopped,

    // What a Read wants of a list value's reply.
    ExpectCurrentChannel,
    ExpectProtocol,
    ExpectPortRate,
    ExpectLinkRate,

    // What a value must be, for each way a value is refused.
    RuleEmpty,
    RuleNotFrequency,
    RuleNotSendable,
    RuleTooLong,  // the bytes the radio keeps
    RuleHoldsAck,
    RuleNotNumber,
    RuleNotOffered,
    RuleNotInReply,
    // One refused line of a .cfg file: its number, key, value and the rule.
    ConfigProblem,

    // Why a file the programs write could not be written or opened.
    FileUnsafeLink,
    FileNotWritable,
    FileNotAFile,
    FileFailed,
    TraceOpenFailed,  // the file's name, the reason
};

const TCatalogue<CoreText>& CatalogueOf(CoreText);
