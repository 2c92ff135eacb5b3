// Why a radio operation failed, in plain words, in the language asked for (the words are the
// core's catalogue, CoreTexts.h): the port that did not open, the command that got no reply
// or what the radio answered instead, the value a Write refused, where an upload stopped.
// The window's status tooltip and the command line's result line both take their reasons
// from here; each reads them in its own voice.
#pragma once

#include <functional>
#include <string>

#include "RadioLink.h"
#include "language/Language.h"

// Who reads the reason: the window says what to check in its own lists, the command line
// points at its options and at the step's number.
enum class FailureReader { Window, CommandLine };

// The name the reader knows a value by: the window's label, the command line's --set key.
using FieldNamer = std::function<std::string(RadioField field, int channel)>;

// The reason for a failed result; empty on success.
std::string RadioFailureText(const CRadioResult& result, Language language, FailureReader reader,
                             const FieldNamer& fieldName);
