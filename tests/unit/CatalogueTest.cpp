// The catalogues' mechanism and the pseudo-language that tests walk the front ends with:
// lookups by language with their layouts, the pseudo-language in place of every language and
// gone after, and the check that finds a text that bypassed the catalogues.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/CliCatalogue.h"
#include "language/Catalogue.h"
#include "parameters/CoreTexts.h"
#include "tests/support/core/PseudoLanguage.h"

namespace {

// A catalogue of the test's own, with a layout per language as the window's has.
enum class SampleText { Read, Reading };
struct CSampleLayout {
    int nWidth = 0;
};
constexpr TCatalogueEntry<SampleText, CSampleLayout> kSampleTexts[] = {
    {SampleText::Read, {"读取", "Read"}, {{{36}, {58}}}},
    {SampleText::Reading, {"正在读取… %d/%d", "Reading… %d/%d"}},
};
static_assert(InMessageOrder(kSampleTexts));
// A table out of order is refused where it is defined.
constexpr TCatalogueEntry<SampleText> kSwapped[] = {{SampleText::Reading, {"", ""}}, {SampleText::Read, {"", ""}}};
static_assert(!InMessageOrder(kSwapped));

// Beside its enum, where Text() finds it.
const TCatalogue<SampleText, CSampleLayout>& CatalogueOf(SampleText) {
    static constexpr TCatalogue<SampleText, CSampleLayout> kCatalogue(kSampleTexts);
    return kCatalogue;
}

}  // namespace

TEST(Catalogue, EachLanguageHasItsTextAndLayout) {
    EXPECT_STREQ(Text(SampleText::Read, Language::Chinese), "读取");
    EXPECT_STREQ(Text(SampleText::Read, Language::English), "Read");
    EXPECT_EQ(LayoutOf(SampleText::Read, Language::Chinese).nWidth, 36);
    EXPECT_EQ(LayoutOf(SampleText::Read, Language::English).nWidth, 58);
    EXPECT_EQ(FormatText(Text(SampleText::Reading, Language::English), 5, 16), "Reading… 5/16");
    EXPECT_EQ(FormatText(Text(SampleText::Reading, Language::Chinese), 5, 16), "正在读取… 5/16");
    // An enumerator without its entry reads as nothing rather than past the table.
    const auto missing = static_cast<SampleText>(2);
    EXPECT_STREQ(Text(missing, Language::English), "");
    EXPECT_EQ(LayoutOf(missing, Language::English).nWidth, 0);
}

TEST(Catalogue, ThePseudoLanguageBracketsEveryTextInEveryLanguageWhileItLives) {
    {
        TPseudoLanguage pseudo(CatalogueOf(SampleText{}));
        for (Language language : {Language::Chinese, Language::English}) {
            EXPECT_STREQ(Text(SampleText::Read, language), "[Read]");
            EXPECT_EQ(FormatText(Text(SampleText::Reading, language), 5, 16), "[Reading… 5/16]");
        }
        EXPECT_EQ(LayoutOf(SampleText::Read, Language::Chinese).nWidth, 36) << "the layouts stay the language's";
    }
    EXPECT_STREQ(Text(SampleText::Read, Language::Chinese), "读取");
    EXPECT_STREQ(Text(SampleText::Read, Language::English), "Read");
}

TEST(Catalogue, TextOutsideBracketsFindsWhatBypassedTheCatalogues) {
    const struct {
        const char* shown;
        std::vector<std::string_view> values;
        std::vector<std::string> outside;
    } cases[] = {
        {"[Read Success]", {}, {}},
        {"[Read][ Success]\n[line 3: [Channel1]: [must be 410–470]]", {}, {}},
        {"[cannot open /dev/ttyUSB0: [the port is busy]]", {"/dev/ttyUSB0"}, {}},
        {"COM5: [read failed]", {}, {"COM5: "}},
        {"COM5: [read failed]", {"COM5"}, {": "}},
        {"Read Success", {}, {"Read Success"}},
        {"[Read] Success", {}, {" Success"}},
        {"读取成功", {}, {"读取成功"}},
        {"[Read] ] stray", {}, {" ] stray"}},
        {"[Read] [never closed", {}, {"[never closed"}},
        {"", {}, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(TextOutsideBrackets(c.shown, c.values), c.outside) << c.shown;
}

// Every language of an entry takes the same values, or a format would read the wrong one.
template <class Message, class Layout>
void ExpectSameValuesInEveryLanguage(const TCatalogue<Message, Layout>& catalogue) {
    for (const auto& entry : catalogue.Entries()) {
        const char* english = entry.texts[LanguageIndex(Language::English)];
        for (const char* text : entry.texts) EXPECT_EQ(FormatConversions(text), FormatConversions(english)) << english;
    }
}

TEST(Catalogue, EveryLanguageOfAnEntryTakesTheSameValues) {
    EXPECT_EQ(FormatConversions("%s: %5.2f%% of %d"), (std::vector<std::string>{"%s", "%5.2f", "%d"}));
    ExpectSameValuesInEveryLanguage(CatalogueOf(SampleText{}));
    ExpectSameValuesInEveryLanguage(CatalogueOf(CoreText{}));
    ExpectSameValuesInEveryLanguage(CatalogueOf(CliText{}));
}
