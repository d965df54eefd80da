/*
 * Turns the command line into either a printed answer or a running game, whose host result becomes
 * the exit status.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "platform/command_line.h"
#include "platform/host.h"
#include "scenes/game_setup.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv, argv + argc);
    std::string error;
    const auto cl = bp::ParseCommandLine(args, &error);
    // cl holds nothing after a failed parse, so this test must precede every dereference below.
    if (!cl) {
        std::fprintf(stderr, "balancepoint: %s\n", error.c_str());
        return 2;
    }
    if (cl->help) {
        std::fputs(bp::UsageText("balancepoint").c_str(), stdout);
        return 0;
    }
    if (cl->version) {
        std::printf("balancepoint %s\n", BP_VERSION);
        return 0;
    }
    return bp::RunHost(*cl, bp::GameHooksForTheGame());
}
