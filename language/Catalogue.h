// A catalogue: the visible texts of one part of the programs (the core's failure texts, the
// command line's, the window's), every language side by side, keyed by a message identity.
//
// The contract every catalogue follows:
//  - Its message identity is an enum class of its own (CoreText, ...) whose enumerators run
//    0, 1, 2, ... without gaps. Its table, in one .cpp file, has one entry per enumerator in
//    enumerator order, and a static_assert(InMessageOrder(table)) beside it says so.
//  - An entry holds each language's text in Language order (Chinese, English), exactly as
//    the user sees it. A text with values in it is one printf format ("Reading… %d/%d"), with
//    the same conversions in every language, filled in with TextWith; code does not glue
//    visible words together from pieces.
//  - Whatever else a language changes about the texts' place (a width, a rectangle) is the
//    catalogue's Layout type, one per language in the same entry as the texts it fits.
//  - The catalogue's header declares `const TCatalogue<Message, Layout>& CatalogueOf(Message)`
//    beside the enum, in the enum's namespace (Text finds it there); code reads a text only with Text(message, language) (and a layout with
//    LayoutOf), which returns static storage that lives as long as the program: nothing to
//    free and nothing that dangles.
//  - Tests only: a test may put the pseudo-language in place of every language
//    (tests/support/core/PseudoLanguage.h), where each text is its English one in brackets
//    ("[Read Success]", "[Reading… %d/%d]" whole), so that a text shown without brackets is
//    one that bypassed the catalogues. The product never installs it. tests/unit/CatalogueTest
//    checks that every language of each catalogue's entries takes the same values.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "language/Language.h"

// The Layout of a catalogue whose texts need nothing else from the language.
struct CNoLayout {};

template <class Message, class Layout = CNoLayout>
struct TCatalogueEntry {
    Message id;
    std::array<const char*, kLanguageCount> texts;
    std::array<Layout, kLanguageCount> layouts{};
};

// Whether each entry of a table stands at its message's index (for the table's static_assert).
template <class Message, class Layout, std::size_t N>
constexpr bool InMessageOrder(const TCatalogueEntry<Message, Layout> (&table)[N]) {
    for (std::size_t i = 0; i < N; ++i) {
        if (static_cast<std::size_t>(table[i].id) != i) return false;
        for (const char* text : table[i].texts) {
            if (text == nullptr) return false;
        }
    }
    return true;
}

template <class Message, class Layout = CNoLayout>
class TCatalogue {
public:
    using Entry = TCatalogueEntry<Message, Layout>;

    template <std::size_t N>
    constexpr explicit TCatalogue(const Entry (&table)[N]) : m_entries(table, N) {}

    // A message past the table's end (an enumerator added without its entry) reads as an
    // empty text, which the pseudo-language walks catch, rather than past the table.
    const char* Text(Message message, Language language) const {
        if (Index(message) >= m_entries.size()) return "";
        if (const std::vector<std::string>* pseudo = s_pseudo.load(std::memory_order_acquire)) {
            return (*pseudo)[Index(message)].c_str();
        }
        return m_entries[Index(message)].texts[LanguageIndex(language)];
    }
    const Layout& LayoutOf(Message message, Language language) const {
        static const Layout kNone{};
        if (Index(message) >= m_entries.size()) return kNone;
        return m_entries[Index(message)].layouts[LanguageIndex(language)];
    }
    std::span<const Entry> Entries() const { return m_entries; }

    // The tests' seam for the pseudo-language: texts by message index, shown in every
    // language until nullptr is installed again. The caller keeps them alive meanwhile.
    static void InstallPseudo(const std::vector<std::string>* texts) { s_pseudo.store(texts, std::memory_order_release); }

private:
    static std::size_t Index(Message message) { return static_cast<std::size_t>(message); }

    std::span<const Entry> m_entries;
    static inline std::atomic<const std::vector<std::string>*> s_pseudo{nullptr};
};

// A message's text in a language, from the catalogue its header names.
template <class Message>
const char* Text(Message message, Language language) {
    return CatalogueOf(message).Text(message, language);
}
// What else the language gives the message's place (its catalogue's Layout).
template <class Message>
const auto& LayoutOf(Message message, Language language) {
    return CatalogueOf(message).LayoutOf(message, language);
}

// A format text from a catalogue filled in, as printf does (the values as printf takes them:
// c_str() for a string).
std::string FormatText(const char* format, ...);

namespace catalogue_detail {
inline const char* PrintfValue(const std::string& value) { return value.c_str(); }
template <class T>
T PrintfValue(T value) {
    return value;
}
}  // namespace catalogue_detail

// A message's format text in a language, filled in with its values (strings for %s, numbers).
template <class Message, class... Values>
std::string TextWith(Message message, Language language, const Values&... values) {
    return FormatText(Text(message, language), catalogue_detail::PrintfValue(values)...);
}
