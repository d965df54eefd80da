#pragma once

#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "data/crypto.h"
#include "platform/device.h"
#include "engine/engine.h"

namespace save_test {

using test_support::kFirstStart;

using test_support::TempDir;

// An engine whose data directory is dir, with English and the null audio device.
inline bp::EngineConfig ConfigFor(const std::string& dir) { return test_support::EngineConfigFor(dir); }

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
