// The pseudo-language, for tests only: while a TPseudoLanguage lives, every text of its
// catalogue reads as the English one in brackets ("[Read Success]", "[Reading… %d/%d]"
// whole), whatever language the code asks for. A test walks a front end with it and passes
// what the user would see to TextOutsideBrackets: any piece left is a text that bypassed the
// catalogues. One instance per catalogue at a time; install it before the code under test
// runs its threads.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "language/Catalogue.h"

template <class Message, class Layout>
class TPseudoLanguage {
public:
    // TPseudoLanguage pseudo(CatalogueOf(CoreText{}));
    explicit TPseudoLanguage(const TCatalogue<Message, Layout>& catalogue) {
        for (const auto& entry : catalogue.Entries()) {
            std::string text = "[";
            text += entry.texts[LanguageIndex(Language::English)];
            text += ']';
            m_texts.push_back(std::move(text));
        }
        TCatalogue<Message, Layout>::InstallPseudo(&m_texts);
    }
    ~TPseudoLanguage() { TCatalogue<Message, Layout>::InstallPseudo(nullptr); }
    TPseudoLanguage(const TPseudoLanguage&) = delete;
    TPseudoLanguage& operator=(const TPseudoLanguage&) = delete;

private:
    std::vector<std::string> m_texts;
};

// The pieces of a shown text that stand outside every pair of brackets, once the values the
// test put in (a device path, a file name) are taken out; blanks and line ends between
// bracketed texts are no piece. Empty: every word came from a catalogue.
inline std::vector<std::string> TextOutsideBrackets(std::string shown, const std::vector<std::string_view>& values = {}) {
    // The longest first, so that a value inside another goes with it.
    std::vector<std::string_view> longestFirst = values;
    std::sort(longestFirst.begin(), longestFirst.end(), [](auto a, auto b) { return a.size() > b.size(); });
    for (std::string_view value : longestFirst) {
        if (value.empty()) continue;
        for (size_t at = shown.find(value); at != std::string::npos; at = shown.find(value, at)) shown.erase(at, value.size());
    }
    std::vector<std::string> pieces;
    auto piece = [&](size_t from, size_t to) {
        const std::string text = shown.substr(from, to - from);
        if (text.find_first_not_of(" \t\r\n") != std::string::npos) pieces.push_back(text);
    };
    size_t outside = 0;  // where the text outside the brackets began
    int depth = 0;
    for (size_t i = 0; i < shown.size(); ++i) {
        if (shown[i] == '[') {
            if (depth++ == 0) piece(outside, i);
        } else if (shown[i] == ']' && depth > 0 && --depth == 0) {
            outside = i + 1;
        }
    }
    // A bracket never closed hides nothing: what follows it is outside too.
    if (depth > 0) outside = shown.find('[', outside);
    piece(outside, shown.size());
    return pieces;
}

// The printf conversions of a text in order ("%d", "%s"), to check that every language of a
// catalogue entry takes the same values.
inline std::vector<std::string> FormatConversions(std::string_view text) {
    std::vector<std::string> conversions;
    for (size_t at = text.find('%'); at != std::string_view::npos; at = text.find('%', at)) {
        const size_t end = text.find_first_of("diouxXeEfFgGcsp%", at + 1);
        if (end == std::string_view::npos) break;
        if (text[end] != '%') conversions.emplace_back(text.substr(at, end + 1 - at));
        at = end + 1;
    }
    return conversions;
}
