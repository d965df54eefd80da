#include <csignal>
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
#if !defined(_WIN32)
    // A write past a file size limit fails with EFBIG, which the save notice tells, instead
    // of killing the game; a --pipe reader that goes away ends the input instead.
    std::signal(SIGXFSZ, SIG_IGN);
    if (cl->pipe) std::signal(SIGPIPE, SIG_IGN);
#endif
    return bp::RunHost(*cl, bp::GameHooksForTheGame());
}
