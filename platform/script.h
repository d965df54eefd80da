#pragma once

#include <deque>
#include <string>
#include <vector>

#include "engine/input.h"

namespace bp {

class Engine;

// The screen centre (pixels, y up) of the UI object so named; false when there is none.
bool ObjectCentre(Engine& e, const std::string& name, Vec2* out);

// Timed input for repeatable runs. One command per line; '#' starts a comment.
// Each line starts with the frame it runs at: "120" (absolute) or "+30" (after the last line).
//   down F X Y | move F X Y | up F X Y   finger F at X Y: pixels (y up from the bottom edge),
//                                       percentages ("50%"), or "obj:Name" (centre of object)
//   click NAME         press and release on the centre of the object named NAME
//   key NAME           key goes down (and up on the next frame): Escape, Space, Left, A...
//   hold NAME | release NAME   key held down / let go
//   text STRING        types STRING (rest of the line)
//   screenshot FILE    writes this frame as PNG
//   quit               quits as the app would on close
struct ScriptCommand {
    long frame = 0;
    std::string verb;
    std::vector<std::string> args;
    std::string rest;  // everything after the verb
    int line = 0;
};

class Script final {
public:
    // Parses text; on an error returns false with a message naming the line.
    bool Parse(const std::string& text, std::string* error);
    bool Load(const std::string& path, std::string* error);

    // Runs the commands due at this frame (call before Engine::Frame, with frames that never
    // go down).
    void Apply(Engine& engine, long frame);
    // Adds the commands of another script, none of them due before any command here.
    void Append(const Script& more);
    bool finished() const { return next_ >= commands_.size() && pendingUps_.empty(); }
    const std::vector<ScriptCommand>& commands() const { return commands_; }

private:
    bool Position(Engine& engine, const std::string& x, const std::string& y, Vec2* out);
    std::vector<ScriptCommand> commands_;
    size_t next_ = 0;
    struct Deferred {
        long frame;
        int finger;
        Vec2 pos;
        Key key;
    };
    // Releases fall due in the order they were queued, as frames only go up: a queue keeps each
    // one constant time however many lines share a frame.
    std::deque<Deferred> pendingUps_;
};

}  // namespace bp
