// The list of files that arrive after the start: read from the assets folder, refused whole
// when damaged, and followed on the disk as the files appear.
#include "engine/deferred_assets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/log.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Makes the parent folders first, since ofstream does not create them. The temporary stream closes
// at the end of its statement, so the text has been handed to the file system when Write returns.
void Write(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

class DeferredAssetsTest : public ::testing::Test {
  protected:
    DeferredAssetsTest() {
        // Messages are captured instead of echoed, so the tests can inspect them through Lines.
        log.SetEcho(false);
        log.SetCapture(true);
    }
    void List(const std::string& text) { Write(dir.At(bp::DeferredAssets::kListName), text); }
    test_support::TempDir dir;
    bp::Log log;
    bp::DeferredAssets assets;
};

// A missing list is a normal state and logs nothing, unlike an empty list file, which is refused
// with a message.
TEST_F(DeferredAssetsTest, NoListAwaitsNothing) {
    assets.Load(dir.path(), log);
    EXPECT_TRUE(assets.Complete());
    EXPECT_FALSE(assets.Awaited("scenery/town/far.svg"));
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(DeferredAssetsTest, FollowsTheListedFilesAsTheyArrive) {
    // The first line gives the package name and its total size, the others offset, size and path.
    // The two files fill the package exactly: 0 to 10, then 10 to 30.
    List("deferred.0123456789abcdef.data 30\n0 10 scenery/a.svg\n10 20 Sounds/Music.ogg\n");
    assets.Load(dir.path(), log);
    ASSERT_EQ(assets.files().size(), 2u);
    EXPECT_EQ(assets.package(), "deferred.0123456789abcdef.data");
    EXPECT_EQ(assets.packageBytes(), 30u);
    EXPECT_EQ(assets.files()[1].offset, 10u);
    EXPECT_EQ(assets.files()[1].path, "Sounds/Music.ogg");

    EXPECT_FALSE(assets.Complete());
    EXPECT_TRUE(assets.Awaited("Sounds/Music.ogg"));
    EXPECT_FALSE(assets.Awaited("ui/panel.svg"));  // not listed: there from the start

    // Load is not called again, so the answers must follow the disk. The file has 5 bytes where
    // the list says 20, so its presence is what counts here, not its size.
    Write(dir.At("Sounds/Music.ogg"), "music");
    EXPECT_FALSE(assets.Awaited("Sounds/Music.ogg"));
    EXPECT_FALSE(assets.Complete());  // the first file is still missing
    EXPECT_TRUE(assets.Awaited("scenery/a.svg"));

    Write(dir.At("scenery/a.svg"), "<svg/>");
    EXPECT_TRUE(assets.Complete());
    EXPECT_FALSE(assets.Awaited("scenery/a.svg"));
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(DeferredAssetsTest, ADamagedListIsRefusedWholeAndSaysWhy) {
    const struct {
        const char* list;
        const char* why;
    } cases[] = {
        {"", "no first line"},
        {"deferred.data\n", "names no package"},
        {"../up.data 10\n0 10 a.svg\n", "names no package"},
        {"p.data 10\nzero ten a.svg\n", "not OFFSET SIZE PATH"},
        {"p.data 10\n0 10\n", "not OFFSET SIZE PATH"},
        {"p.data 10\n0 10 ../../etc/passwd\n", "leaves the assets folder"},
        {"p.data 10\n0 10 /etc/passwd\n", "leaves the assets folder"},
        {"p.data 10\n0 6 a.svg\n4 6 b.svg\n", "outside the package"},  // overlaps
        {"p.data 10\n8 4 a.svg\n", "outside the package"},            // past the end
        {"p.data 10\n0 18446744073709551615 a.svg\n", "outside the package"},
    };
    // The range cases by number: a first file ending at 6 overlaps one starting at 4, and 8 plus 4
    // is 12 in a package of 10. The huge size is the largest unsigned 64-bit value.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        List(c.list);
        // Drops the messages of the previous case, so that the count of one below belongs to this
        // load.
        log.ClearCaptured();
        assets.Load(dir.path(), log);
        EXPECT_TRUE(assets.files().empty());
        // A refused list leaves the same state as no list: nothing is awaited, even a path that
        // the list named.
        EXPECT_TRUE(assets.Complete());
        EXPECT_FALSE(assets.Awaited("a.svg"));
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].find(c.why), std::string::npos) << log.Lines()[0];
    }
}

}  // namespace
