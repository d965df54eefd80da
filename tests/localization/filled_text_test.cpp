/*
 * Checks the two text helpers as plain functions with no engine: FillIn, which puts a value in
 * place of a named mark, and PluralFor, which picks a plural form from a language and a count.
 */
#include "localization/filled_text.h"

#include <gtest/gtest.h>

namespace {

TEST(FilledText, PutsTheValueInEveryPlaceNamedAndNowhereElse) {
    EXPECT_EQ(FillIn("{n} more coins", "n", "35000"), "35000 more coins");
    EXPECT_EQ(FillIn("Ещё {n} монет", "n", "5"), "Ещё 5 монет");
    EXPECT_EQ(FillIn("{a}-{b}-{a}", "a", "x"), "x-{b}-x");
    EXPECT_EQ(FillIn("{n}", "n", "{n}"), "{n}") << "a value holding the mark is not filled again";
    EXPECT_EQ(FillIn("no mark", "n", "1"), "no mark");
}

// Russian goes by the last digit, except that 11 to 14 take Many: 21 and 101 are One, 34 is Few,
// yet 11, 111, 12 and 14 are Many. English has One for 1 alone, so 21 is Many there.
TEST(FilledText, ChoosesEachLanguagesPluralForm) {
    struct Case {
        const char* language;
        int64_t count;
        PluralForm form;
    };
    const Case cases[] = {
        {"en_US", 1, PluralForm::One},  {"en_US", 0, PluralForm::Many},
        {"en_US", 2, PluralForm::Many}, {"en_US", 21, PluralForm::Many},
        {"ru_RU", 1, PluralForm::One},  {"ru_RU", 21, PluralForm::One},
        {"ru_RU", 101, PluralForm::One}, {"ru_RU", 11, PluralForm::Many},
        {"ru_RU", 111, PluralForm::Many}, {"ru_RU", 2, PluralForm::Few},
        {"ru_RU", 4, PluralForm::Few},  {"ru_RU", 34, PluralForm::Few},
        {"ru_RU", 12, PluralForm::Many}, {"ru_RU", 14, PluralForm::Many},
        {"ru_RU", 5, PluralForm::Many}, {"ru_RU", 0, PluralForm::Many},
        {"ru_RU", 35000, PluralForm::Many}, {"ru_RU", 35001, PluralForm::One},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PluralFor(c.language, c.count), c.form) << c.language << " " << c.count;
}

}  // namespace
