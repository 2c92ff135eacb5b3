// Every text the core shows, made once under the pseudo-language: each failure reason of
// every kind for both readers, each reason a port did not open, each value rule, each file
// failure and .cfg problem. A word outside brackets is a text that bypassed the core's
// catalogue.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "parameters/CoreTexts.h"
#include "parameters/ValueRuleText.h"
#include "radio_link/FileFailureText.h"
#include "radio_link/RadioCommands.h"
#include "radio_link/RadioFailureText.h"
#include "radio_link/RadioTrace.h"
#include "radio_link/SerialOpenErrorText.h"
#include "tests/support/core/PseudoLanguage.h"

namespace {

// What the test puts into the texts, as the texts show it: the port, its device, the rate,
// the command and the reply (quoted by the window, escaped by the command line), the
// value's name, the numbers of the step, the page and the file's bytes.
const std::string kCommand = "cfg_ch_4\r";
const std::string kReply = "ERROR";
// These are the only words allowed outside brackets, so a value changed in the builders below must
// change here too. The command stands twice, quoted without its carriage return and as Printable
// writes it. The list is initialised from kCommand and so has to stay below it.
const std::vector<std::string> kValues = {
    "COM5", "/dev/ttyUSB0", "38400", "\"cfg_ch_4\"", CRadioTrace::Printable(kCommand), "\"ERROR\"", "OK",
    "Channel4", "12", "7", "4396", "300", "SN", "\"x\"", "3",
};

struct CShown {
    std::string sWhat;  // which text, for the failure's message
    // The tests check only this member.
    std::string sText;
};

// Fills every value a reason may quote, whether or not the failure uses it, so callers change only
// what sets their case apart. The device, open error, file size and rate keep their defaults.
CRadioResult Failed(RadioFailure failure, RadioStepKind kind) {
    CRadioResult r;
    r.bOpenTried = true;
    r.port.nPort = 5;
    r.failure = failure;
    r.kind = kind;
    r.sCommand = kCommand;
    r.sExpected = "OK";
    r.sReply = kReply;
    r.nStep = 12;
    r.nPage = 7;
    return r;
}

// A result of every shape a reason is said for.
std::vector<std::pair<std::string, CRadioResult>> Results() {
    std::vector<std::pair<std::string, CRadioResult>> results;
    // Stores a copy, so a caller may go on changing the same result and add it again as another
    // case.
    auto add = [&](const std::string& what, const CRadioResult& r) { results.emplace_back(what, r); };
    for (SerialOpenError error : {SerialOpenError::None, SerialOpenError::Missing, SerialOpenError::Busy,
                                  SerialOpenError::Permission, SerialOpenError::NotTerminal,
                                  SerialOpenError::SessionTerminal, SerialOpenError::Other}) {
        CRadioResult r = Failed(RadioFailure::PortNotOpened, RadioStepKind::None);
        r.openError = error;
        r.sDevice = "/dev/ttyUSB0";
        add("port not opened " + std::to_string(static_cast<int>(error)), r);
    }
    // Unlike the results of the loop above, this one carries no device and no open error of its
    // own.
    CRadioResult unlisted = Failed(RadioFailure::PortNotOpened, RadioStepKind::None);
    add("port not listed", unlisted);
    unlisted.port.nRate = 0;
    add("port not listed, no rate", unlisted);

    CRadioResult answered = Failed(RadioFailure::NoReply, RadioStepKind::Mode);
    // One step that was answered before the failing one. The next result has no such step, so a
    // missing reply is covered both with and without an earlier answer.
    answered.steps.push_back({"control\r", true, "OK"});
    add("no reply", answered);
    add("no reply to a setting, none answered", Failed(RadioFailure::NoReply, RadioStepKind::ReadValue));
    add("no reply, loader", Failed(RadioFailure::NoReply, RadioStepKind::LoaderStart));
    add("no reply, page", Failed(RadioFailure::NoReply, RadioStepKind::Page));
    // Copied from the result with the answered step, so that step and the NoReply failure carry
    // over.
    CRadioResult notRead = answered;
    notRead.kind = RadioStepKind::ReadValue;
    notRead.field = RadioField::Channel;
    notRead.nChannel = 4;
    add("a value not read", notRead);
    notRead.failure = RadioFailure::UnexpectedReply;
    notRead.valueFault = ValueFault::NotFrequency;
    add("a value not read, its reply refused", notRead);
    CRadioResult listNotRead = answered;
    listNotRead.kind = RadioStepKind::ReadValue;
    listNotRead.failure = RadioFailure::UnexpectedReply;
    for (RadioField field : {RadioField::CurrentChannel, RadioField::ProtocolType, RadioField::PortBaudRate,
                             RadioField::LinkBaudRate}) {
        listNotRead.field = field;
        // Replaces the "OK" from Failed with what this field's own read command expects, as these
        // reasons are about that reply.
        listNotRead.sExpected = ReadCommandOf(field).sExpected;
        listNotRead.valueFault = ValueFault::NotInReply;
        add("a list value not read " + std::to_string(static_cast<int>(field)), listNotRead);
    }

    add("unexpected reply", Failed(RadioFailure::UnexpectedReply, RadioStepKind::Mode));
    add("unexpected reply, page", Failed(RadioFailure::UnexpectedReply, RadioStepKind::Page));
    add("unexpected reply, loader", Failed(RadioFailure::UnexpectedReply, RadioStepKind::LoaderStart));
    CRadioResult invalid = Failed(RadioFailure::InvalidValue, RadioStepKind::None);
    invalid.field = RadioField::Channel;
    invalid.nChannel = 4;
    invalid.valueFault = ValueFault::NotFrequency;
    add("invalid value", invalid);
    add("file unreadable", Failed(RadioFailure::FileUnreadable, RadioStepKind::None));
    add("file too short", Failed(RadioFailure::FileTooShort, RadioStepKind::None));
    CRadioResult stray = Failed(RadioFailure::FileNotWholePages, RadioStepKind::None);
    // 4396 is the 4096-byte header plus 300 bytes: one whole page of 256 and 44 left over.
    stray.nFileSize = 4396;
    add("file not whole pages", stray);
    add("stopped", Failed(RadioFailure::Stopped, RadioStepKind::Page));
    return results;
}

// Every text the core makes, in the language given.
std::vector<CShown> CoreTexts(Language language) {
    std::vector<CShown> shown;
    // Answers with one fixed name for any field and channel. It is listed in kValues, so a name
    // handed in by the caller does not count as a text outside the catalogue.
    const FieldNamer name = [](RadioField, int) { return std::string("Channel4"); };
    // Each result is said twice, once per reader, since the two readers quote and word things
    // differently.
    for (const auto& [what, result] : Results()) {
        shown.push_back({what + " (window)", RadioFailureText(result, language, FailureReader::Window, name)});
        shown.push_back({what + " (command line)", RadioFailureText(result, language, FailureReader::CommandLine, name)});
    }
    // The other open errors enter only through the results above.
    for (SerialOpenError error : {SerialOpenError::Missing, SerialOpenError::Other}) {
        shown.push_back({"port open error", SerialOpenErrorText(error, language)});
    }
    for (ValueFault fault : {ValueFault::Empty, ValueFault::NotFrequency, ValueFault::NotSendable, ValueFault::TooLong,
                             ValueFault::HoldsAck, ValueFault::NotNumber, ValueFault::NotOffered, ValueFault::NotInReply}) {
        shown.push_back({"value rule " + std::to_string(static_cast<int>(fault)),
                         ValueFaultText(fault, RadioField::SerialNumber, language)});
    }
    CConfigProblem problem;
    problem.nLine = 3;
    problem.sKey = "SN";
    problem.sValue = "x";
    problem.field = RadioField::SerialNumber;
    problem.fault = ValueFault::TooLong;
    shown.push_back({".cfg problem", ConfigProblemText(problem, language)});
    for (EFileWriteFailure why : {EFileWriteFailure::UnsafeLink, EFileWriteFailure::NotWritable,
                                  EFileWriteFailure::NotAFile, EFileWriteFailure::Failed}) {
        shown.push_back({"file failure " + std::to_string(static_cast<int>(why)), FileWriteFailureReason(why, language)});
        shown.push_back({"trace open failure", TraceOpenFailureText("/dev/ttyUSB0", why, language)});
    }
    return shown;
}

}  // namespace

TEST(CoreTexts, EveryTextComesFromTheCatalogue) {
    // Must be built before the first text is made and live until the last one; nothing refers to
    // it by name.
    const TPseudoLanguage pseudo(CatalogueOf(CoreText{}));
    // The views point into kValues, which outlives the test.
    const std::vector<std::string_view> values(kValues.begin(), kValues.end());
    size_t outside = 0;
    for (Language language : {Language::Chinese, Language::English}) {
        for (const CShown& s : CoreTexts(language)) {
            // An empty text has no word outside brackets and would otherwise pass unnoticed.
            EXPECT_FALSE(s.sText.empty()) << s.sWhat;
            const std::vector<std::string> pieces = TextOutsideBrackets(s.sText, values);
            if (pieces.empty()) continue;
            ++outside;
            // Does not end the test, so one run reports each offending text, though only the first
            // stray piece of each.
            ADD_FAILURE() << s.sWhat << ": \"" << pieces.front() << "\" outside the catalogue in: " << s.sText;
        }
    }
    EXPECT_EQ(outside, 0u) << "texts with words outside the catalogue";
}

// The walk above says every text of the catalogue: each entry's words, between its values,
// stand in order in one of the texts made.
TEST(CoreTexts, TheWalkSaysEveryEntry) {
    const TPseudoLanguage pseudo(CatalogueOf(CoreText{}));
    // Made in the same language as the entries below, as their words are compared literally.
    const std::vector<CShown> shown = CoreTexts(Language::English);
    for (const auto& entry : CatalogueOf(CoreText{}).Entries()) {
        const std::string text = Text(entry.id, Language::English);
        // Cuts the entry at each "%s", so n placeholders give n + 1 pieces: "a %s b %s" becomes "a
        // ", " b " and an empty last piece.
        std::vector<std::string> words;
        for (size_t from = 0;;) {
            const size_t at = text.find("%s", from);
            words.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
            if (at == std::string::npos) break;
            // Steps over the two characters of "%s".
            from = at + 2;
        }
        // One text has to hold all pieces; pieces scattered over several texts do not count.
        const bool said = std::any_of(shown.begin(), shown.end(), [&](const CShown& s) {
            size_t at = 0;
            for (const std::string& w : words) {
                // Searches from the end of the previous piece, so pieces can neither overlap nor
                // swap places, while any value may stand between them. An empty piece is found at
                // once and moves nothing.
                at = s.sText.find(w, at);
                if (at == std::string::npos) return false;
                at += w.size();
            }
            return true;
        });
        // Goes on after a miss, so one run lists every entry that no case above brings up. A new
        // catalogue entry therefore needs a case in Results or CoreTexts.
        EXPECT_TRUE(said) << text;
    }
}
