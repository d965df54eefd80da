#pragma once

#include <functional>
#include <iosfwd>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/script.h"

namespace bp {

class Engine;

// The line protocol of --pipe, for bots and tests. Before each frame the game writes one JSON
// line of its state and reads one line of input: script commands without the frame column,
// separated by ';' (an empty line just steps). A line that does not parse is reported on the
// error stream and the frame runs without it; the end of input ends the run.
class PipePlayer final {
  public:
    using State = std::function<void(Engine&, nlohmann::ordered_json&)>;
    // `state` adds the game's part to each line (may be empty).
    PipePlayer(std::istream& in, std::ostream& out, std::ostream& err, State state);

    // The line for this frame: "frame", "scene", "sceneName", then the game's part.
    nlohmann::ordered_json StateLine(Engine& e, long frame) const;
    void WriteState(Engine& e, long frame);
    // Reads one line and queues its commands at this frame; false at the end of input.
    bool ReadCommands(long frame);
    // Queues the commands of one input line at this frame; false (with the reason) if any
    // of them does not parse, and then none is queued.
    bool Queue(const std::string& line, long frame, std::string* error);
    // Runs what is due (call before Engine::Frame).
    void Apply(Engine& e, long frame) { script_.Apply(e, frame); }

  private:
    std::istream& in_;
    std::ostream& out_;
    std::ostream& err_;
    State state_;
    Script script_;
};

}  // namespace bp
