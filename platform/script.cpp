/*
 * Turns a text of timed commands into pointer, key and text events pushed into the engine's Input,
 * plus screenshot and quit requests. Parse checks each line and, on success, leaves commands_
 * sorted by frame; Load feeds it a file. Apply walks next_ forward through that list as frames
 * pass, so a command is taken at most once. Clicks and key taps queue their release in pendingUps_
 * for a later Apply to deliver. A malformed line stops parsing, while a target that cannot be
 * resolved during the run only logs a warning.
 */
#include "platform/script.h"

#include <charconv>
#include <fstream>
#include <limits>
#include <sstream>

#include "engine/engine.h"
#include "platform/renderer.h"
#include "engine/ui.h"

namespace bp {

namespace {

// Pointer id that click presses and releases with; a script using 9000 as its own finger would
// share it.
constexpr int kClickFinger = 9000;

// The whole string must be the number: "12x", an empty string and a value too large for long all
// give false. A leading '-' is accepted, so a caller that needs n >= 0 checks that itself.
bool ToLong(const std::string& s, long* out) {
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), *out);
    return ec == std::errc() && p == s.data() + s.size();
}

// The frame a key or click lets go at; a command on the last reachable frame lets go on it.
long NextFrame(long frame) { return frame == std::numeric_limits<long>::max() ? frame : frame + 1; }

}  // namespace

// On false, out is untouched; that includes an object that exists but has no UiRect.
bool ObjectCentre(Engine& e, const std::string& name, Vec2* out) {
    GameObject* o = e.Find(name);
    if (!o) return false;
    if (auto* r = o->GetComponent<UiRect>()) {
        *out = r->ScreenRect().Center();
        return true;
    }
    return false;
}

bool Script::Parse(const std::string& text, std::string* error) {
    std::istringstream in(text);
    std::string line;
    long last = 0;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        {
            // '#' starts a comment, except inside the typed string of a text command.
            std::istringstream probe(line);
            std::string first, verb;
            probe >> first >> verb;
            if (const size_t hash = line.find('#'); hash != std::string::npos && verb != "text")
                line.erase(hash);
        }
        std::istringstream ls(line);
        std::string when;
        if (!(ls >> when)) continue;
        ScriptCommand c;
        c.line = lineNo;
        long n = 0;
        const bool relative = when[0] == '+';
        if (!ToLong(relative ? when.substr(1) : when, &n) || n < 0) {
            *error = "script line " + std::to_string(lineNo) + ": expected a frame number, got '" + when + "'";
            return false;
        }
        // Tested by subtraction before the sum is made, because overflowing a signed long is
        // undefined.
        if (relative && n > std::numeric_limits<long>::max() - last) {
            *error = "script line " + std::to_string(lineNo) + ": frame " + when + " lies past the last frame a run can reach";
            return false;
        }
        // Lines at "120", "+30" and "+5" run at 120, 150 and 155; a relative first line counts
        // from 0.
        c.frame = relative ? last + n : n;
        last = c.frame;
        if (!(ls >> c.verb)) {
            *error = "script line " + std::to_string(lineNo) + ": missing command";
            return false;
        }
        std::getline(ls, c.rest);
        // Only the one separating space goes, so a typed string keeps further leading spaces.
        if (!c.rest.empty() && c.rest[0] == ' ') c.rest.erase(0, 1);
        std::istringstream as(c.rest);
        for (std::string a; as >> a;) c.args.push_back(a);
        static const std::pair<const char*, size_t> kArity[] = {
            {"down", 2}, {"move", 2}, {"up", 2}, {"click", 1}, {"key", 1}, {"hold", 1},
            {"release", 1}, {"text", 0}, {"screenshot", 1}, {"quit", 0}};
        bool known = false;
        for (const auto& [verb, arity] : kArity)
            if (c.verb == verb) {
                known = true;
                // A minimum, not an exact count: extra words pass. The args[0] and args[1] lookups
                // below and in Apply rely on it.
                if (c.args.size() < arity) {
                    *error = "script line " + std::to_string(lineNo) + ": '" + c.verb + "' needs " +
                             std::to_string(arity) + " argument(s)";
                    return false;
                }
            }
        if (!known) {
            *error = "script line " + std::to_string(lineNo) + ": unknown command '" + c.verb + "'";
            return false;
        }
        // A position is one word as obj:NAME but two as X Y, so the table asks for 2 and the third
        // is demanded here.
        if ((c.verb == "down" || c.verb == "move" || c.verb == "up") &&
            c.args[1].rfind("obj:", 0) != 0 && c.args.size() < 3) {
            *error = "script line " + std::to_string(lineNo) + ": '" + c.verb +
                     "' needs a finger and a position: X Y or obj:NAME";
            return false;
        }
        // Rejecting unknown names here matters to Apply, which would take a queued release with
        // Key::Unknown for a pointer release.
        if ((c.verb == "key" || c.verb == "hold" || c.verb == "release") &&
            KeyFromName(c.args[0]) == Key::Unknown) {
            *error = "script line " + std::to_string(lineNo) + ": unknown key '" + c.args[0] + "'";
            return false;
        }
        commands_.push_back(std::move(c));
    }
    // Absolute frames may step back in the text, but Apply stops at the first command not yet due,
    // so the list must be in order. The stable sort keeps lines of one frame as written, such as a
    // down before its up.
    std::stable_sort(commands_.begin(), commands_.end(),
                     [](const ScriptCommand& a, const ScriptCommand& b) { return a.frame < b.frame; });
    return true;
}

// Nothing is sorted again, so a command added with an earlier frame would wait behind the later
// ones ahead of it.
void Script::Append(const Script& more) {
    commands_.insert(commands_.end(), more.commands_.begin(), more.commands_.end());
}

bool Script::Load(const std::string& path, std::string* error) {
    std::ifstream f(path);
    if (!f) {
        *error = "cannot read script " + path;
        return false;
    }
    std::stringstream ss;
    ss << f.rdbuf();
    return Parse(ss.str(), error);
}

// With obj:NAME in x, y is ignored. Otherwise "50%" on a 1280 pixel wide screen gives 640, and a
// plain number is taken as pixels with no check against the screen's bounds.
bool Script::Position(Engine& e, const std::string& x, const std::string& y, Vec2* out) {
    if (x.rfind("obj:", 0) == 0) return ObjectCentre(e, x.substr(4), out);
    auto coord = [](const std::string& s, float full, float* v) {
        if (s.empty()) return false;
        char* end = nullptr;
        const float f = std::strtof(s.c_str(), &end);
        if (end && *end == '%') {
            *v = f / 100.0f * full;
            return true;
        }
        *v = f;
        return end && *end == '\0';
    };
    return coord(x, static_cast<float>(e.screenWidth()), &out->x) &&
           coord(y, static_cast<float>(e.screenHeight()), &out->y);
}

void Script::Apply(Engine& e, long frame) {
    Input& in = e.input();
    // Releases go first: a click on frame 10 lifts its finger on 11 before a click due on 11
    // presses the same finger.
    while (!pendingUps_.empty() && pendingUps_.front().frame <= frame) {
        const Deferred& d = pendingUps_.front();
        if (d.key != Key::Unknown)
            in.PushKeyUp(d.key);
        else
            in.PushPointer(d.finger, PointerPhase::Up, d.pos);
        pendingUps_.pop_front();
    }
    while (next_ < commands_.size() && commands_[next_].frame <= frame) {
        // next_ moves on before the command runs, so a continue after a warning drops the command
        // instead of retrying it next frame.
        const ScriptCommand& c = commands_[next_++];
        auto warn = [&](const std::string& msg) {
            e.log().Warn("script", "line " + std::to_string(c.line) + ": " + msg);
        };
        if (c.verb == "down" || c.verb == "move" || c.verb == "up") {
            long finger = 0;
            Vec2 p;
            const bool obj = c.args[1].rfind("obj:", 0) == 0;
            // The obj: form may have no args[2], hence the empty y.
            if (!ToLong(c.args[0], &finger) || !Position(e, c.args[1], obj ? "" : c.args[2], &p)) {
                warn("cannot place finger at '" + c.rest + "'");
                continue;
            }
            const PointerPhase phase = c.verb == "down" ? PointerPhase::Down
                                       : c.verb == "move" ? PointerPhase::Move : PointerPhase::Up;
            in.PushPointer(static_cast<int>(finger), phase, p);
        } else if (c.verb == "click") {
            Vec2 p;
            // Uses the rest of the line, not args[0], so a name may contain spaces.
            if (!ObjectCentre(e, c.rest, &p)) {
                warn("no UI object named '" + c.rest + "' to click");
                continue;
            }
            in.PushPointer(kClickFinger, PointerPhase::Down, p);
            // Counted from the frame being applied, not c.frame, so a command that runs late is
            // still held until the next frame.
            pendingUps_.push_back({NextFrame(frame), kClickFinger, p, Key::Unknown});
        } else if (c.verb == "key") {
            const Key k = KeyFromName(c.args[0]);
            in.PushKeyDown(k);
            pendingUps_.push_back({NextFrame(frame), 0, {}, k});
        } else if (c.verb == "hold") {
            in.PushKeyDown(KeyFromName(c.args[0]));
        } else if (c.verb == "release") {
            in.PushKeyUp(KeyFromName(c.args[0]));
        } else if (c.verb == "text") {
            in.PushText(c.rest);
        } else if (c.verb == "screenshot") {
            if (e.renderer())
                e.renderer()->RequestScreenshot(c.rest);
            else
                warn("no renderer: screenshot skipped");
        } else if (c.verb == "quit") {
            e.Quit();
        }
    }
}

}  // namespace bp
