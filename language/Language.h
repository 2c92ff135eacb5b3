// The languages the programs show their texts in. Code passes a Language; the stored setting
// ("Chinese=1"/"0") and the command line ("--lang zh") keep their own forms at their edges.
#pragma once

#include <cstddef>

enum class Language { Chinese, English };

// How many languages a catalogue holds side by side, in the order above.
inline constexpr std::size_t kLanguageCount = 2;

constexpr std::size_t LanguageIndex(Language language) { return static_cast<std::size_t>(language); }
