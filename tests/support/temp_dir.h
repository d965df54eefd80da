#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/device.h"
#include "engine/engine.h"

namespace test_support {

// A fresh directory named after the running test, removed with everything in it.
class TempDir final {
public:
    TempDir() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = info ? std::string(info->test_suite_name()) + "_" + info->name() : "test";
        for (char& c : name)
            if (c == '/') c = '_';
        std::string pattern = (std::filesystem::temp_directory_path() /
                               ("bp_" + name + "_" + std::to_string(::getpid()) + "_XXXXXX"))
                                  .string();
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

// An engine over a data directory with the game's assets, English and the null audio device.
inline bp::EngineConfig EngineConfigFor(const std::string& dataDir) {
    bp::EngineConfig c;
    c.dataDir = dataDir;
    c.assetsDir = BP_SOURCE_ASSETS_DIR;
    c.language = "en";
    return c;
}

// The record of a first start, as the save file holds it.
inline constexpr const char* kFirstStart =
    R"({"chapterSel":0,"levelSel":0,"difficulty":5,"adsCount":0,"lastRewAds":"","name":"Player",)"
    R"("suitSel":0,"bikeSel":3,"score":0,"coins":0,"bestScore":0,"musicOn":true,"musicVolume":0.7,)"
    R"("soundsOn":true,"soundsVolume":0.7,"vibraOn":true,"gotBikes":[3],"gotSuits":[0],"chapters":[]})";

}  // namespace test_support
