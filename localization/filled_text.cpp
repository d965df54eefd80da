/*
 * Puts values into text templates and picks a noun's plural form by arithmetic on its count.
 */
#include "localization/filled_text.h"

std::string FillIn(std::string text, std::string_view name, std::string_view value) {
    const std::string mark = "{" + std::string(name) + "}";
    // The search resumes after the inserted value, so a value containing the mark is not expanded
    // again.
    for (size_t at = text.find(mark); at != std::string::npos;
         at = text.find(mark, at + value.size()))
        text.replace(at, mark.size(), value);
    return text;
}

PluralForm PluralFor(std::string_view language, int64_t count) {
    const int64_t n = count < 0 ? -count : count;
    if (language.substr(0, 2) != "ru") return n == 1 ? PluralForm::One : PluralForm::Many;
    // 22 gives 2 and 22, so Few; 112 gives 2 and 12, so Many.
    const int64_t last = n % 10, lastTwo = n % 100;
    if (last == 1 && lastTwo != 11) return PluralForm::One;
    if (last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14)) return PluralForm::Few;
    return PluralForm::Many;
}
