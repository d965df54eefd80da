#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "data/crypto.h"
#include "platform/device.h"
#include "platform/engine.h"

namespace save_test {

// The record of a first start, as the save file holds it.
inline constexpr const char* kFirstStart =
    R"({"chapterSel":0,"levelSel":0,"difficulty":5,"adsCount":0,"lastRewAds":"","name":"Player",)"
    R"("suitSel":0,"bikeSel":3,"score":0,"coins":0,"bestScore":0,"musicOn":true,"musicVolume":0.7,)"
    R"("soundsOn":true,"soundsVolume":0.7,"vibraOn":true,"gotBikes":[3],"gotSuits":[0],"chapters":[]})";

// A fresh directory, removed with everything in it.
class TempDir final {
  public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "bp_save_XXXXXX").string();
        if (::mkdtemp(pattern.data())) path_ = pattern;
        EXPECT_FALSE(path_.empty()) << "cannot make a temporary directory";
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    std::string At(const std::string& name) const { return bp::JoinPath(path_, name); }

  private:
    std::string path_;
};

// An engine whose data directory is dir, with English and the null audio device.
inline bp::EngineConfig ConfigFor(const std::string& dir) {
    bp::EngineConfig config;
    config.dataDir = dir;
    config.assetsDir = BP_SOURCE_ASSETS_DIR;
    config.language = "en";
    return config;
}

inline std::string ReadText(const std::string& path) {
    std::string text;
    EXPECT_TRUE(bp::ReadFile(path, &text)) << path;
    return text;
}

inline void WriteText(const std::string& path, const std::string& text) {
    std::string error;
    ASSERT_TRUE(bp::WriteFileAtomic(path, text, &error)) << error;
}

// Writes JSON text enciphered, as the game does.
inline void WriteSave(const std::string& path, const std::string& json) {
    const auto text = Crypto::Encrypt(json);
    ASSERT_TRUE(text);
    WriteText(path, *text);
}

// The JSON text of a save file, or "<undecipherable>".
inline std::string ReadSave(const std::string& path) {
    return Crypto::Decrypt(ReadText(path)).value_or("<undecipherable>");
}

}  // namespace save_test
