/*
 * Supplies the local calendar day, pinned or from the system clock, and turns a day into text in
 * the form of a named culture. The culture comes from the environment at construction and can be
 * replaced later. DateText falls back to one fixed form for the C culture or a locale that will
 * not load, so it still yields text then.
 */
#include "platform/clock.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iomanip>
#include <locale>
#include <sstream>

namespace bp {

namespace {

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysIn(int year, int month) {
    constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The table starts at January, so month must already be 1..12; the leap test only matters for
    // February.
    return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

bool IsCCulture(const std::string& name) {
    // The rfind from position 0 is a prefix test, matching names such as "C.UTF-8".
    return name.empty() || name == "C" || name == "POSIX" || name.rfind("C.", 0) == 0;
}

std::string EnvironmentCulture() {
    for (const char* var : {"LC_ALL", "LC_TIME", "LANG"})
        if (const char* v = std::getenv(var); v && *v) return v;
    return "C";
}

std::string InvariantText(const CivilDate& d) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d 00:00:00", d.month, d.day, d.year);
    return buf;
}

}  // namespace

std::optional<CivilDate> CivilDate::Parse(std::string_view s) {
    if (s.size() != 10 || s[4] != '-' || s[7] != '-') return std::nullopt;
    auto number = [&](size_t at, size_t len, int* out) {
        // Parsing must also end at the field's last character, so "1x" is refused as a month.
        const auto [p, ec] = std::from_chars(s.data() + at, s.data() + at + len, *out);
        return ec == std::errc() && p == s.data() + at + len;
    };
    CivilDate d;
    if (!number(0, 4, &d.year) || !number(5, 2, &d.month) || !number(8, 2, &d.day))
        return std::nullopt;
    // The month range is tested before DaysIn, which would otherwise index outside its table.
    if (d.year < 1 || d.month < 1 || d.month > 12 || d.day < 1 || d.day > DaysIn(d.year, d.month))
        return std::nullopt;
    return d;
}

CivilDate CivilDate::NextDay() const {
    CivilDate n = *this;
    if (++n.day > DaysIn(n.year, n.month)) {
        n.day = 1;
        // The month rolls over before the year: 2026-12-31 becomes 2027-01-01.
        if (++n.month > 12) n.month = 1, ++n.year;
    }
    return n;
}

Clock::Clock() : culture_(EnvironmentCulture()) {}

CivilDate Clock::Today() const {
    if (fixed_) return *fixed_;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#if defined(_WIN32)
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    // tm counts years from 1900 and months from 0.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

std::string Clock::DateText(const CivilDate& d) const {
    if (IsCCulture(culture_)) return InvariantText(d);
    std::locale loc;
    try {
        loc = std::locale(culture_);
    } catch (const std::runtime_error&) {
        return InvariantText(d);  // the culture is not installed on this device
    }
    std::tm midnight{};
    midnight.tm_year = d.year - 1900;
    midnight.tm_mon = d.month - 1;
    midnight.tm_mday = d.day;
    midnight.tm_isdst = -1;
    std::ostringstream out;
    out.imbue(loc);
    out << std::put_time(&midnight, "%x %X");
    return out.str();
}

}  // namespace bp
