/*
 * Checks calendar dates and the clock that hands them out: strict parsing, stepping to the next
 * day, the invariant text form, and a day set by hand in place of the system's. Dates are plain
 * year, month, day values compared whole.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <string>

namespace bp {
namespace {

// Shape and calendar are both tested: "2026-1-5" lacks its zeros, while "2026-04-31" is well
// formed but no such day exists. Century years need division by 400 to be leap years, so 2000 has
// a 29 February and 1900 has none.
TEST(Clock, DatesParseOnlyAsDaysOfTheCalendar) {
    struct Case {
        const char* text;
        bool valid;
    };
    for (const Case c : {Case{"2026-12-24", true}, Case{"2028-02-29", true}, Case{"2000-02-29", true},
                         Case{"2026-02-29", false}, Case{"1900-02-29", false},
                         Case{"2026-13-01", false}, Case{"2026-04-31", false},
                         Case{"2026-00-10", false}, Case{"2026-1-5", false},
                         Case{"26-12-24", false}, Case{"2026/12/24", false},
                         Case{"2026-12-24x", false}, Case{"", false}}) {
        EXPECT_EQ(CivilDate::Parse(c.text).has_value(), c.valid) << c.text;
    }
    EXPECT_EQ(CivilDate::Parse("2026-12-24"), (CivilDate{2026, 12, 24}));
}

TEST(Clock, TheNextDayRollsOverMonthsYearsAndLeapDays) {
    struct Case {
        CivilDate day, next;
    };
    for (const Case c : {Case{{2026, 12, 24}, {2026, 12, 25}}, Case{{2026, 12, 31}, {2027, 1, 1}},
                         Case{{2028, 2, 28}, {2028, 2, 29}}, Case{{2026, 2, 28}, {2026, 3, 1}},
                         Case{{2026, 4, 30}, {2026, 5, 1}}}) {
        EXPECT_EQ(c.day.NextDay(), c.next) << c.day.year << "-" << c.day.month << "-" << c.day.day;
    }
}

// Even a culture name the system does not know has to end in the invariant form, not in an error.
// March 7 shows the month comes first, and year 987 shows the padding to four digits.
TEST(Clock, TheInvariantCultureWritesMonthDayYearAtMidnight) {
    Clock clock;
    for (const char* culture : {"C", "POSIX", "C.UTF-8", "", "xx_NOWHERE.UTF-8"}) {
        SCOPED_TRACE(std::string("culture '") + culture + "'");
        clock.SetCulture(culture);
        EXPECT_EQ(clock.DateText({2026, 3, 7}), "03/07/2026 00:00:00");
        EXPECT_EQ(clock.DateText({987, 11, 30}), "11/30/0987 00:00:00");
    }
}

TEST(Clock, ASetDayHoldsUntilReleased) {
    Clock clock;
    clock.SetCulture("C");
    // Taken before the override, to have something to compare with after Release.
    const CivilDate system = clock.Today();
    clock.SetToday({2031, 1, 2});
    EXPECT_EQ(clock.Today(), (CivilDate{2031, 1, 2}));
    EXPECT_EQ(clock.TodayText(), "01/02/2031 00:00:00");
    clock.Release();
    // The system day may have turned over meanwhile, but never to 2031-01-02.
    EXPECT_TRUE(clock.Today() == system || clock.Today() == system.NextDay());
}

}  // namespace
}  // namespace bp
