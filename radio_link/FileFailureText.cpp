/*
 * Turns the reason a file could not be written or opened into catalogue text; the trace sentence
 * embeds the bare reason, so both share one mapping.
 */
#include "FileFailureText.h"

#include "parameters/CoreTexts.h"

std::string FileWriteFailureReason(EFileWriteFailure why, Language language) {
    switch (why) {
    case EFileWriteFailure::UnsafeLink: return Text(CoreText::FileUnsafeLink, language);
    case EFileWriteFailure::NotWritable: return Text(CoreText::FileNotWritable, language);
    case EFileWriteFailure::NotAFile: return Text(CoreText::FileNotAFile, language);
    // None gets the general text too, so the result never depends on a specific cause.
    case EFileWriteFailure::None:
    case EFileWriteFailure::Failed: break;
    }
    return Text(CoreText::FileFailed, language);
}

std::string TraceOpenFailureText(const std::string& shownName, EFileWriteFailure why, Language language) {
    return TextWith(CoreText::TraceOpenFailed, language, shownName, FileWriteFailureReason(why, language));
}
