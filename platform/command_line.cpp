/*
 * Turns the program's arguments into a CommandLine and holds the help text. The arguments are read
 * from left to right; an option that takes a value also consumes the argument after it, and the
 * first bad one ends the parse with a message. Nothing is carried out here: even help and version
 * are just flags for the caller. The help text and the parser do not share a table, so a new
 * option has to be added to both.
 */
#include "platform/command_line.h"

#include <charconv>

namespace bp {

namespace {

// Accepts a decimal number that fills the whole string and leaves *out alone otherwise. "12x"
// fails because parsing stops before the end; an empty string, a leading blank or plus sign and a
// number too large for long fail as well.
bool ParseInt(const std::string& s, long* out) {
    long v = 0;
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size()) return false;
    *out = v;
    return true;
}

}  // namespace

std::string UsageText(const std::string& program) {
    return "Usage: " + program + R"( [options]

Balance Point: a side-view motorbike game of wheelies and stoppies.

Options:
  --help               show this help and exit
  --version            show the version and exit
  --data-dir DIR       keep the save and settings in DIR (default: the user's data folder)
  --lang CODE          act as if the system language were CODE (ru, uk, be, en, de, ...)
  --window WxH         window size in pixels (default 1280x720)
  --fullscreen         start in fullscreen (F11 or Alt+Enter toggles it)
  --headless           no window and no sound: offscreen software rendering, 1/60 s frames
  --frames N           quit (as the app would on close) after N frames
  --scene K            start at the scene with build index K (default 0, the main menu)
  --script FILE        play timed input from FILE (see README)
  --pipe               with --headless: each frame, write the state as a JSON line to standard
                       output and read one line of script commands from standard input
  --screenshot FILE    write the last frame to FILE (PNG) before quitting
  --report FILE        write the final state as JSON to FILE at quit
  --server URL         report scores to the score server at URL and show its boards
  --ads MODE           whether adverts load: always, never or random (default)
  --today YYYY-MM-DD   act as if the local date were this day
  --autopilot          let the autopilot ride (level and free-play rides)
  --mute               no sound device
)";
}

// error must point to a string, as fail writes through it without a test. The result is empty on
// failure, so a half-filled CommandLine does not get out.
std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args, std::string* error) {
    CommandLine cl;
    auto fail = [&](const std::string& msg) -> std::optional<CommandLine> {
        *error = msg;
        return std::nullopt;
    };
    // Element 0 is the program's own name.
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument as the value and moves i past it, so the loop does not read it
        // as an option. An empty value counts as missing; one that begins with dashes is taken as
        // it is.
        auto value = [&](std::string* out) -> bool {
            if (i + 1 >= args.size() || args[i + 1].empty()) return false;
            *out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            cl.help = true;
        } else if (a == "--version") {
            cl.version = true;
        } else if (a == "--fullscreen") {
            cl.fullscreen = true;
        } else if (a == "--headless") {
            cl.headless = true;
        } else if (a == "--pipe") {
            cl.pipe = true;
        } else if (a == "--autopilot") {
            cl.autopilot = true;
        } else if (a == "--mute") {
            cl.mute = true;
        } else if (a == "--data-dir") {
            if (!value(&cl.dataDir)) return fail("--data-dir needs a directory");
        } else if (a == "--lang") {
            if (!value(&cl.lang)) return fail("--lang needs a language code, for example ru or en");
        } else if (a == "--script") {
            if (!value(&cl.script)) return fail("--script needs a file");
        } else if (a == "--screenshot") {
            if (!value(&cl.screenshot)) return fail("--screenshot needs a file name");
        } else if (a == "--report") {
            if (!value(&cl.report)) return fail("--report needs a file name");
        } else if (a == "--ads") {
            if (!value(&cl.ads) || (cl.ads != "always" && cl.ads != "never" && cl.ads != "random"))
                return fail("--ads takes always, never or random");
        } else if (a == "--server") {
            // rfind with position 0 tests for a prefix. The scheme must be in lower case, and the
            // rest of the URL is not checked here.
            if (!value(&cl.server) || (cl.server.rfind("http://", 0) != 0 && cl.server.rfind("https://", 0) != 0))
                return fail("--server takes the score server's URL, for example http://127.0.0.1:8787");
        } else if (a == "--today") {
            // The assignment inside the condition stores the date and tests it at once: Parse
            // gives an empty optional for a bad one.
            if (!value(&v) || !(cl.today = CivilDate::Parse(v)))
                return fail("--today takes a date as YYYY-MM-DD, for example 2026-12-24");
        } else if (a == "--window") {
            long w = 0, h = 0;
            // "1280x720" splits at position 4 into 1280 and 720. A missing value gives npos, just
            // like a value without an "x", so both end in the same message.
            const size_t x = (value(&v) ? v.find('x') : std::string::npos);
            if (x == std::string::npos || !ParseInt(v.substr(0, x), &w) ||
                !ParseInt(v.substr(x + 1), &h) || w < 160 || h < 120 || w > 16384 || h > 16384)
                return fail("--window takes WIDTHxHEIGHT, for example 1280x720");
            cl.width = static_cast<int>(w);
            cl.height = static_cast<int>(h);
        } else if (a == "--frames") {
            long n = 0;
            // Numbers below 1 are refused, so -1, which means no limit, cannot be given by hand.
            if (!value(&v) || !ParseInt(v, &n) || n < 1) return fail("--frames takes a positive number");
            cl.frames = n;
        } else if (a == "--scene") {
            long k = 0;
            // The upper bound makes the cast to int exact; whether such a scene exists is not
            // checked here.
            if (!value(&v) || !ParseInt(v, &k) || k < 0 || k > 1000)
                return fail("--scene takes a build index, for example 0");
            cl.scene = static_cast<int>(k);
        } else {
            return fail("unknown option '" + a + "' (see --help)");
        }
    }
    // Checked after the loop so that the two options may come in either order.
    if (cl.pipe && !cl.headless) return fail("--pipe needs --headless");
    return cl;
}

}  // namespace bp
