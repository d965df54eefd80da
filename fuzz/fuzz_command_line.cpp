// The command line: arguments split at NUL bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/command_line.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> args{"balancepoint"};
    std::string cur;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.push_back(std::move(cur));
            cur.clear();
        } else {
            cur.push_back(static_cast<char>(data[i]));
        }
    }
    args.push_back(std::move(cur));
    std::string error;
    const auto cl = bp::ParseCommandLine(args, &error);
    if (!cl) {
        if (error.empty()) std::abort();  // a refusal always says why
        return 0;
    }
    // What the host relies on without checking again.
    if (cl->width < 160 || cl->height < 120 || cl->width > 16384 || cl->height > 16384) std::abort();
    if (cl->frames != -1 && cl->frames < 1) std::abort();
    if (cl->scene < 0) std::abort();
    if (cl->ads != "always" && cl->ads != "never" && cl->ads != "random") std::abort();
    (void)bp::UsageText(args[0]);
    return 0;
}
