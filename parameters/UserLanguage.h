#pragma once

#include "language/Language.h"

// The language of the user's session for the programs' own terminal messages: Chinese when
// the first of LC_ALL, LC_MESSAGES and LANG that is set begins with "zh" (as the C library
// picks the message locale), English otherwise. The window's language is its stored setting.
Language LocaleLanguage();
