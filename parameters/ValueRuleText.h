// The rules of the radio's values in words, in the language asked for (the words are the
// core's catalogue, CoreTexts.h): why a value was refused, and which lines of a .cfg file
// were. Both front ends say them, each in its own sentence.
#pragma once

#include <string>

#include "ConfigFile.h"
#include "RadioValues.h"
#include "language/Language.h"

// What a value of field must be, said for a fault: "410.00000–470.00000, such as 450.12500".
std::string ValueFaultText(ValueFault fault, RadioField field, Language language);
// One refused line of a .cfg file: "line 3: Channel2 "999": 410.00000–470.00000, such as 450.12500".
std::string ConfigProblemText(const CConfigProblem& problem, Language language);
