// balancepoint-save: deciphers a save file to its JSON text and enciphers JSON text back, and
// prints a level's best-run track as CSV.

#include <cstdio>
#include <cstring>
#include <string>

#include "data/crypto.h"
#include "data/save_json.h"
#include "data/save_reading.h"
#include "platform/device.h"
#include "run/ghost_file.h"

namespace {

// main returns these as the exit status, so they must stay in step with the last line of the usage
// text.
constexpr int kOk = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;

void PrintUsage(std::FILE* to) {
    std::fputs(
        "usage: balancepoint-save decrypt FILE\n"
        "       balancepoint-save encrypt FILE\n"
        "       balancepoint-save ghost FILE\n"
        "\n"
        "decrypt  prints the JSON text of the save file FILE (Save.json) as the game reads it,\n"
        "         with a line break.\n"
        "encrypt  reads the JSON text of a save record from FILE and prints the save-file text,\n"
        "         with no line break, so that the output can be redirected into Save.json.\n"
        "ghost    prints the best-run track FILE (ghosts/c<chapter>l<level>.bin in the data folder)\n"
        "         as CSV: one line per sample with the distance (m), the body's angle (degrees,\n"
        "         nose up positive) and the speed (km/h).\n"
        "\n"
        "Exit status: 0 done, 1 the file cannot be read, deciphered, enciphered or decoded, 2 bad usage.\n",
        to);
}

// Returns kFailed so that a command can report and leave in one statement. The message goes to
// stderr, which keeps it out of redirected output.
int Fail(const std::string& message) {
    std::fprintf(stderr, "balancepoint-save: %s\n", message.c_str());
    return kFailed;
}

// The tool reads a file as the game does: regular files only, never more than the game's cap.
bool ReadUnderCap(const std::string& file, std::string* text, size_t cap, const char* tooLarge) {
    bp::ReadFailure why = bp::ReadFailure::None;
    if (bp::ReadFile(file, text, cap, &why)) return true;
    Fail(why == bp::ReadFailure::TooLarge ? file + " is " + tooLarge + "; it is not read"
                                          : "cannot read " + file);
    return false;
}

// True only when every byte was accepted and the flush succeeded; stdout is buffered, so a full
// disk may show up only at the flush.
bool Print(const std::string& text) {
    return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() &&
           std::fflush(stdout) == 0;
}

int Decrypt(const std::string& file) {
    std::string text;
    if (!ReadUnderCap(file, &text, kMaxSaveFileBytes, "larger than any save the game writes"))
        return kFailed;
    std::string error;
    const auto json = DecipherSaveText(text, &error);  // as the game reads it
    if (!json) return Fail(file + " cannot be deciphered: " + error);
    if (!Print(*json + "\n")) return Fail("cannot write the output");
    return kOk;
}

int Encrypt(const std::string& file) {
    std::string text;
    if (!ReadUnderCap(file, &text, kMaxSaveFileBytes, "larger than any save the game writes"))
        return kFailed;
    // Blanks after the object mean nothing to JSON; dropping them lets the output of decrypt
    // (which ends in a line break) encrypt back to the very same file.
    text.erase(text.find_last_not_of(" \t\r\n") + 1);
    std::string error;
    // The game would set a file with the wrong field types aside; refuse to make one.
    if (!SaveFromJson(text, &error)) return Fail(file + " is not a save record: " + error);
    const auto cipher = Crypto::Encrypt(text, &error);
    if (!cipher) return Fail("cannot encipher " + file + ": " + error);
    if (cipher->size() > kMaxSaveFileBytes)
        return Fail(file + " makes a save file larger than the game reads");
    if (!Print(*cipher)) return Fail("cannot write the output");
    return kOk;
}

int Ghost(const std::string& file) {
    std::string bytes;
    if (!ReadUnderCap(file, &bytes, ghost_file::kMaxBytes, "larger than any run the game records"))
        return kFailed;
    std::string error;
    const auto track = ghost_file::Decode(bytes, &error);
    if (!track) return Fail(file + " is not a usable best-run track: " + error);
    std::string out = "distance,angle,speed\n";
    char line[96];
    for (size_t i = 0; i < track->size(); ++i) {
        const TrackSample s = track->At(i);
        std::snprintf(line, sizeof line, "%.3f,%.1f,%.1f\n", static_cast<double>(s.distance),
                      static_cast<double>(s.angle), static_cast<double>(s.speed));
        out += line;
    }
    if (!Print(out)) return Fail("cannot write the output");
    return kOk;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        PrintUsage(stdout);
        return kOk;
    }
    // Exactly one command and one FILE are needed, so decrypt without a file ends here with status
    // 2.
    if (argc != 3) {
        PrintUsage(stderr);
        return kUsage;
    }
    const std::string command = argv[1];
    if (command == "decrypt") return Decrypt(argv[2]);
    if (command == "encrypt") return Encrypt(argv[2]);
    if (command == "ghost") return Ghost(argv[2]);
    std::fprintf(stderr, "balancepoint-save: unknown command '%s'\n", command.c_str());
    PrintUsage(stderr);
    return kUsage;
}
