/*
 * Runs the preference store against a real file in a temporary directory that each test gets
 * fresh. Texts are set through one bp::Prefs and read back through a second one built on the same
 * path, so whatever the second one knows has come from the file. Other tests first put something
 * awkward at that path: broken JSON, entries of other types, or a directory.
 */
#include "platform/prefs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/device.h"
#include "engine/log.h"

namespace fs = std::filesystem;

namespace {

class PrefsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "bp_prefs_XXXXXX").string();
        // mkdtemp fills in the XXXXXX in place, so it needs a writable buffer, and pattern names
        // the directory only after the call.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        path = bp::JoinPath(dir, "prefs.json");
        log.SetEcho(false);
        log.SetCapture(true);
    }
    void TearDown() override {
        // With an error_code, a failed removal does not throw out of TearDown.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::string dir, path;
    bp::Log log;
};

TEST_F(PrefsTest, ValuesLastAcrossInstancesAndDeletesToo) {
    {
        bp::Prefs p(path, log);
        EXPECT_FALSE(p.HasKey("Language"));
        EXPECT_EQ(p.GetString("Language", "fallback"), "fallback");
        EXPECT_FALSE(fs::exists(path)) << "nothing to write yet";
        p.SetString("Language", "Russian");
        p.SetString("Name", "Мотоциклист");
        p.SetString("Gone", "x");
        p.DeleteKey("Gone");
    }
    bp::Prefs again(path, log);
    EXPECT_EQ(again.GetString("Language"), "Russian");
    EXPECT_EQ(again.GetString("Name"), "Мотоциклист");
    EXPECT_FALSE(again.HasKey("Gone"));
}

TEST_F(PrefsTest, DamagedFileIsKeptAsideAndTheStoreStartsEmpty) {
    std::ofstream(path) << "{ not json";
    bp::Prefs p(path, log);
    EXPECT_FALSE(p.HasKey("Language"));
    EXPECT_TRUE(fs::exists(path + ".damaged-1"));
    p.SetString("Language", "English");
    // p is still alive here, so the text must reach the file without waiting for p to be
    // destroyed.
    EXPECT_EQ(bp::Prefs(path, log).GetString("Language"), "English");
}

TEST_F(PrefsTest, EntriesThatAreNotTextsAreSkipped) {
    std::ofstream(path) << R"({"Language":"English","Volume":7,"List":[1]})";
    bp::Prefs p(path, log);
    EXPECT_EQ(p.GetString("Language"), "English");
    EXPECT_FALSE(p.HasKey("Volume"));
    EXPECT_FALSE(p.HasKey("List"));
}

TEST_F(PrefsTest, AWriteFailureIsLoggedNotThrown) {
    fs::create_directory(path);  // a directory where the file should be
    bp::Prefs p(path, log);
    p.SetString("Language", "English");
    EXPECT_EQ(p.GetString("Language"), "English") << "kept in memory";
    bool logged = false;
    // rfind from position 0 can match only at the start of the line, which makes it a prefix test.
    for (const auto& line : log.Lines()) logged |= line.rfind("prefs: cannot save", 0) == 0;
    EXPECT_TRUE(logged);
}

}  // namespace
