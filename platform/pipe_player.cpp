#include "platform/pipe_player.h"

#include <istream>
#include <ostream>
#include <sstream>

#include "engine/engine.h"

namespace bp {

PipePlayer::PipePlayer(std::istream& in, std::ostream& out, std::ostream& err, State state)
    : in_(in), out_(out), err_(err), state_(std::move(state)) {}

nlohmann::ordered_json PipePlayer::StateLine(Engine& e, long frame) const {
    nlohmann::ordered_json j;
    j["frame"] = frame;
    j["scene"] = e.activeSceneIndex();
    j["sceneName"] = e.activeSceneName();
    if (state_) state_(e, j);
    return j;
}

void PipePlayer::WriteState(Engine& e, long frame) {
    // One line each, flushed: the bot on the other end waits for it before it answers.
    out_ << StateLine(e, frame).dump() << std::endl;
}

bool PipePlayer::ReadCommands(long frame) {
    std::string line;
    // A reader that went away (EPIPE) ends the run as the end of input does.
    if (!out_ || !std::getline(in_, line)) return false;
    std::string error;
    if (!Queue(line, frame, &error))
        err_ << "balancepoint: --pipe frame " << frame << ": " << error
             << "; the frame runs without this line" << std::endl;
    return true;
}

bool PipePlayer::Queue(const std::string& line, long frame, std::string* error) {
    // Each command becomes a script line at this frame; the script's parser checks them all
    // before any is queued.
    std::string text;
    std::istringstream parts(line);
    for (std::string part; std::getline(parts, part, ';');)
        if (part.find_first_not_of(" \t\r") != std::string::npos)
            text += std::to_string(frame) + " " + part + "\n";
    Script more;
    if (!more.Parse(text, error)) return false;
    script_.Append(more);
    return true;
}

}  // namespace bp
