/*
 * Exercises GhostStore on real files in a temporary directory: a run kept and loaded back, files
 * it must refuse, and a write that fails halfway. The fixture builds the store on that directory
 * and on a silent, capturing log, so a test judges it by what Load returns, which files exist and
 * what was logged. Captured lines add up within a test, so a count of them holds only from its
 * start or from the last ClearCaptured.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/device.h"
#include "engine/log.h"
#include "run/ghost_file.h"
#include "run/ghost_store.h"
#include "run/ghost_test_util.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

class GhostStoreTest : public ::testing::Test {
protected:
    GhostStoreTest() : store(dir.path(), log) {
        log.SetEcho(false);
        log.SetCapture(true);
    }
    std::string Path() const { return store.PathFor(0, 0); }
    // Puts raw bytes where the store looks for level (0, 0), going round Keep so that a file can
    // hold what Keep would not write. The directory is made first because no run may have been
    // kept yet. A failed ASSERT here leaves only this helper, not the test that called it.
    void Write(const std::string& bytes) {
        std::string error;
        ASSERT_TRUE(bp::MakeDirectories(dir.At(GhostStore::kDirectory), &error)) << error;
        ASSERT_TRUE(bp::WriteFileAtomic(Path(), bytes, &error)) << error;
    }

    // The order matters: members are built as declared, and the store's constructor is given the
    // directory's path and the log.
    test_support::TempDir dir;
    bp::Log log;
    GhostStore store;
};

TEST_F(GhostStoreTest, AKeptRunIsLoadedBackForItsLevelOnly) {
    EXPECT_FALSE(store.Load(0, 0)) << "nothing kept yet";
    EXPECT_TRUE(log.Lines().empty()) << "a level without a best run is no problem";

    // Chapter and level count from 0 here and from 1 in the file name: (2, 7) becomes c3l8.
    const GhostTrack run = ghost_test::WheelieRun(1000, 140, 2, 7, 3456);
    ASSERT_TRUE(store.Keep(run));
    EXPECT_TRUE(fs::exists(dir.At("ghosts/c3l8.bin"))) << "numbered as the player counts";
    const auto back = store.Load(2, 7);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->size(), run.size());
    EXPECT_EQ(back->score, 3456);
    EXPECT_FALSE(store.Load(2, 6));
    EXPECT_FALSE(fs::exists(dir.At("Save.json"))) << "the save file is not touched";
}

// Whatever is wrong with the file, it is logged, moved out of the way (not deleted) and the
// level has no best run; the next Load finds nothing and says nothing.
TEST_F(GhostStoreTest, AnUnusableFileIsKeptAsideAndTheLevelHasNoGhost) {
    const std::string good = ghost_file::Encode(ghost_test::WheelieRun(300, 120));
    std::string otherVersion = good;
    otherVersion[4] = 2;  // the version just after the mark
    // One bit changes and the length does not, so the length check passes and the checksum has to
    // catch it.
    std::string flipped = good;
    flipped[good.size() / 2] ^= 0x10;
    // A well-formed track of level 3 written to the path of level 0: only comparing it with the
    // level asked for can refuse it.
    const std::string otherLevel = ghost_file::Encode(ghost_test::WheelieRun(300, 120, 0, 3));
    const struct {
        const char* what;
        std::string bytes;
        const char* logged;
    } cases[] = {
        {"empty", "", "not a ghost track"},
        {"foreign", "{\"chapterSel\":0}", "not a ghost track"},
        {"truncated header", good.substr(0, 20), "cut short"},
        {"truncated samples", good.substr(0, good.size() - 9), "length does not match"},
        {"padded", good + "xyz", "length does not match"},
        {"bit flipped", flipped, "checksum"},
        {"other version", otherVersion, "version 2"},
        {"another level's", otherLevel, "another level"},
        {"no samples", ghost_file::Encode(GhostTrack{}), "no samples"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        log.ClearCaptured();
        Write(c.bytes);
        EXPECT_FALSE(store.Load(0, 0));
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].find(c.logged), std::string::npos) << log.Lines()[0];
        EXPECT_FALSE(fs::exists(Path()));
        std::string aside;
        bp::ReadFile(Path() + ".damaged-1", &aside);
        EXPECT_EQ(aside, c.bytes) << "kept as it was";
        // Each case reads the same aside name, so a copy left behind could be taken for the next
        // case's.
        fs::remove(Path() + ".damaged-1");
        log.ClearCaptured();
        EXPECT_FALSE(store.Load(0, 0));
        EXPECT_TRUE(log.Lines().empty());
    }
}

TEST_F(GhostStoreTest, AFailedWriteKeepsThePreviousBestRun) {
    ASSERT_TRUE(store.Keep(ghost_test::WheelieRun(200, 100, 0, 0, 900)));
    {
        // 16 bytes is less than even the header of a track. The limit lasts for this block only,
        // so the checks after it run without it.
        const test_support::FileSizeLimit fullDisk(16);  // the new track cannot be written
        EXPECT_FALSE(store.Keep(ghost_test::WheelieRun(200, 100, 0, 0, 1200)));
    }
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].rfind("ghost: cannot keep the best run", 0), 0u) << log.Lines()[0];
    // The two runs differ only in score, so 900 shows that the earlier one survived.
    const auto kept = store.Load(0, 0);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->score, 900);
}

}  // namespace
