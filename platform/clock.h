#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace bp {

// A calendar day of the local time zone.
struct CivilDate {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31

    bool operator==(const CivilDate&) const = default;
    // "2026-12-24"; nothing for another form or a day the calendar does not have.
    static std::optional<CivilDate> Parse(std::string_view isoDate);
    CivilDate NextDay() const;
};

// The local date and its text in the device culture's general date-and-time form: the short
// date, a space and the long time of that day's midnight. In the C/POSIX culture (and where
// the culture cannot be loaded) the invariant form "MM/dd/yyyy 00:00:00". Only equality of
// two texts made on one device matters to the game.
//
// Main thread only. The day is read from the system clock unless it was set (tests and
// scripted runs pin it).
class Clock final {
public:
    Clock();

    CivilDate Today() const;
    std::string TodayText() const { return DateText(Today()); }
    std::string DateText(const CivilDate& date) const;

    // Pins today's date; Release returns to the system clock.
    void SetToday(const CivilDate& date) { fixed_ = date; }
    void Release() { fixed_.reset(); }

    // The culture whose date form is used: a locale name ("en_US.UTF-8", "C"). Defaults to the
    // environment's time locale (LC_ALL, LC_TIME, LANG).
    void SetCulture(std::string name) { culture_ = std::move(name); }
    const std::string& culture() const { return culture_; }

private:
    std::optional<CivilDate> fixed_;
    std::string culture_;
};

}  // namespace bp
