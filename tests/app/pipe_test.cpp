// The --pipe line protocol: in-process with a bot that answers every line, and through the
// real binary's standard streams.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "platform/host.h"
#include "platform/pipe_player.h"
#include "run/game_statistic.h"
#include "scenes/game_setup.h"
#include "tests/support/shell.h"
#include "tests/support/temp_dir.h"

namespace {

using nlohmann::json;

constexpr float kFrame = 1.0f / 60;
constexpr long kMalformedAt = 100;

// The test plays the peer, so the streams run backwards from its side: it reads state from out and
// writes answers to in. Each pass keeps the protocol's order: state written, answer read, commands
// applied, then one frame stepped.
TEST(PipeTest, ABotRidesAShortLevelToTheFinishKeysOnly) {
    test_support::TempDir dir;
    bp::Engine e(test_support::EngineConfigFor(dir.path()));
    e.log().SetEcho(false);
    bp::RegisterScenes(e);
    e.LoadSceneImmediate(6);
    std::stringstream in, out, err;
    bp::PipePlayer pipe(in, out, err, bp::GameHooksForTheGame().pipeState);

    float firstDistance = -1, lastDistance = 0;
    bool throttle = false, finished = false;
    long frame = 0;
    // The cap of 600 frames is ten seconds of game time at kFrame; a bot that never finishes fails
    // the check after the loop instead of hanging.
    for (; frame < 600 && !finished; ++frame) {
        pipe.WriteState(e, frame);
        std::string text;
        ASSERT_TRUE(std::getline(out, text));
        const json line = json::parse(text);
        ASSERT_EQ(line["frame"], frame) << "one line per frame, in order";
        ASSERT_EQ(line["scene"], 6);
        ASSERT_EQ(line["sceneName"], "Game");
        if (frame == 1) {
            // A short level: the scene has started its run by now.
            auto* gs = e.FindComponentWithTag<GameStatistic>("GameStatistic");
            ASSERT_TRUE(gs);
            gs->levelDistance = 120;
        }
        // Lines without upAngle carry no ride state to check. The bot still answers them, taking
        // the angle as 0.
        if (line.contains("upAngle")) {
            ASSERT_FALSE(line["crashed"].get<bool>()) << "at frame " << frame;
            const float d = line["distance"];
            // Distances are not negative, so -1 marks that no ride line has been seen yet.
            if (firstDistance < 0) firstDistance = d;
            EXPECT_GE(d, lastDistance);
            lastDistance = d;
            finished = line["finished"];
        }
        // The fixed rule of a person on keys, without the delay.
        std::string answer;
        const float angle = line.value("upAngle", 0.0f);
        // Two thresholds keep the key from flickering: D goes down below 50 and up above 62. At 55
        // neither test passes, so the answer is an empty line and the key stays as it was.
        if (!throttle && angle < 50) answer = "hold D", throttle = true;
        if (throttle && angle > 62) answer = "release D", throttle = false;
        if (frame == kMalformedAt) answer = "hold";  // no key named
        in << answer << "\n";
        // A malformed line must still return true: it is reported on err, and only the end of
        // input returns false.
        ASSERT_TRUE(pipe.ReadCommands(frame));
        pipe.Apply(e, frame);
        e.Frame(kFrame);
    }
    EXPECT_TRUE(finished) << "covered " << lastDistance << " m in " << frame << " frames";
    EXPECT_GT(frame, kMalformedAt + 1) << "the game ran on past the malformed line";
    // The level was cut to 120, so a gain of more than 100 shows that the ride itself covered
    // nearly all of it.
    EXPECT_GT(lastDistance, firstDistance + 100);
    EXPECT_NE(err.str().find("--pipe frame " + std::to_string(kMalformedAt) + ":"),
              std::string::npos)
        << err.str();
    // The complaint must not carry over to the next frame, whose line is well formed.
    EXPECT_EQ(err.str().find("frame " + std::to_string(kMalformedAt + 1)), std::string::npos);
    // Each frame wrote one line and read one line, so nothing is left in the stream.
    EXPECT_FALSE(pipe.ReadCommands(frame)) << "the end of input";
}

TEST(PipeTest, CommandsOfALineQueueTogetherOrNotAtAll) {
    std::stringstream in, out, err;
    // No state hook is needed, since this test never writes a state line.
    bp::PipePlayer pipe(in, out, err, nullptr);
    std::string error;
    EXPECT_TRUE(pipe.Queue("", 0, &error));
    // Spaces around a command or a separator are accepted.
    EXPECT_TRUE(pipe.Queue("hold D; key Space ;release D", 1, &error)) << error;
    EXPECT_TRUE(pipe.Queue(" ; ;", 2, &error)) << error;
    // One bad command refuses the whole line, though the first is valid, and the error names the
    // bad one.
    EXPECT_FALSE(pipe.Queue("hold D;jump", 3, &error));
    EXPECT_NE(error.find("jump"), std::string::npos) << error;
    EXPECT_FALSE(pipe.Queue("120 hold D", 4, &error)) << "no frame column";
}

TEST(PipeTest, TheBinaryWritesOnlyStateLinesAndQuitsAtTheEndOfInput) {
    test_support::TempDir dir;
    {
        std::ofstream script(dir.At("in.txt"));
        // Eight lines answer frames 0 to 7; the unknown key is in the fourth, hence the complaint
        // about frame 3 below.
        script << "hold D\n\n\nhold Nowhere\n\n\nrelease D;key Space\n\n";
    }
    std::string printed;
    // Standard output and error go to separate files, so a log message straying into the state
    // stream fails the JSON parse below.
    const int status = test_support::Shell(
        std::string("(SDL_AUDIODRIVER=dummy ") + BP_GAME_EXE +
            " --headless --pipe --scene 6 --window 320x180 --data-dir " + dir.path() + " < " +
            dir.At("in.txt") + " > " + dir.At("out.txt") + " 2> " + dir.At("err.txt") + ")",
        &printed);
    ASSERT_EQ(status, 0) << printed;
    std::ifstream out(dir.At("out.txt"));
    long frames = 0;
    for (std::string text; std::getline(out, text); ++frames) {
        const json line = json::parse(text, nullptr, false);
        ASSERT_FALSE(line.is_discarded()) << "not a state line: " << text;
        EXPECT_EQ(line["frame"], frames);
    }
    EXPECT_EQ(frames, 9) << "eight answered lines, then the line that found no answer";
    std::ifstream errFile(dir.At("err.txt"));
    std::stringstream err;
    err << errFile.rdbuf();
    EXPECT_NE(err.str().find("--pipe frame 3:"), std::string::npos) << err.str();
    EXPECT_TRUE(std::filesystem::exists(dir.At("Save.json"))) << "saved as on a close";

    // A reader that goes away ends the input: the game quits and saves, is not killed.
    std::filesystem::remove(dir.At("Save.json"));
    // The endless blank lines keep the input from ending first, so the quit must come from head
    // closing the pipe after three lines. The pipeline's own status is that of head, which is why
    // the game's goes to rc.txt.
    ASSERT_EQ(test_support::Shell("yes '' | (SDL_AUDIODRIVER=dummy " + std::string(BP_GAME_EXE) +
                                      " --headless --pipe --scene 6 --window 320x180 --data-dir " +
                                      dir.path() + " 2> /dev/null; echo $? > " + dir.At("rc.txt") +
                                      ") | head -n 3 > /dev/null",
                                  &printed),
              0)
        << printed;
    std::ifstream rc(dir.At("rc.txt"));
    // A missing or empty rc.txt leaves -1 in place and fails the check.
    int code = -1;
    rc >> code;
    // The shell reports a death by signal as 128 plus its number, and SIGPIPE is 13.
    EXPECT_EQ(code, 0) << "141 is a death by SIGPIPE";
    EXPECT_TRUE(std::filesystem::exists(dir.At("Save.json"))) << "saved as on a close";

    std::string refused;
    EXPECT_EQ(test_support::Shell(std::string(BP_GAME_EXE) + " --pipe --data-dir " + dir.path(),
                                  &refused),
              2);
    EXPECT_NE(refused.find("--pipe needs --headless"), std::string::npos) << refused;
}

// A file size limit makes writes fail (EFBIG) instead of killing the game (SIGXFSZ).
TEST(PipeTest, AFileSizeLimitFailsTheSavesWithoutKillingTheGame) {
    test_support::TempDir dir;
    std::ofstream(dir.At("in.txt")) << "\n\n";
    std::string printed;
    // The limit holds only inside the subshell, and exec makes the game's exit status the
    // subshell's own. The outputs go to /dev/null, a device, which the file size limit does not
    // affect.
    const int status = test_support::Shell(
        "(ulimit -f 0; SDL_AUDIODRIVER=dummy exec " + std::string(BP_GAME_EXE) +
            " --headless --pipe --scene 6 --window 320x180 --data-dir " + dir.path() + " < " +
            dir.At("in.txt") + " > /dev/null 2> /dev/null)",
        &printed);
    EXPECT_EQ(status, 0) << "153 is a death by SIGXFSZ; " << printed;
}

}  // namespace
