/*
 * Exercises the file helpers on a real file system, then the device's language and vibration
 * handling. Each file test gets a fresh temporary folder and checks the outcome by reading back,
 * by counting entries or by asking std::filesystem. Refusing writes under a folder is state that
 * outlasts the call, so a test that sets it must lift it before it ends. The device tests need no
 * folder and bring their own log.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/device.h"
#include "engine/log.h"

namespace fs = std::filesystem;

namespace {

class FileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "bp_file_XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        // Gives back owner rights on the folder itself; subfolders are not touched. Errors go into
        // ec, so that cleaning up does not throw.
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir, ec);
    }
    std::string At(const std::string& name) const { return bp::JoinPath(dir, name); }
    static std::string Read(const std::string& path) {
        std::string text;
        // EXPECT and not ASSERT: a fatal assertion returns without a value, which does not compile
        // in a function that returns a string.
        EXPECT_TRUE(bp::ReadFile(path, &text)) << path;
        return text;
    }
    size_t EntryCount() const {
        return static_cast<size_t>(
            std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
    }
    std::string dir;
};

TEST_F(FileTest, JoinPathUsesThePlatformSeparatorOnce) {
    EXPECT_EQ(bp::JoinPath("/a/b", "Save.json"), "/a/b/Save.json");
    EXPECT_EQ(bp::JoinPath("/a/b/", "Save.json"), "/a/b/Save.json");
    EXPECT_EQ(bp::JoinPath("", "Save.json"), "Save.json");
}

TEST_F(FileTest, WriteCreatesThenReplacesWholeAndLeavesNoTemporaryFile) {
    const std::string path = At("Save.json");
    EXPECT_FALSE(bp::FileExists(path));
    std::string error;
    ASSERT_TRUE(bp::WriteFileAtomic(path, "a much longer first content", &error)) << error;
    EXPECT_TRUE(bp::FileExists(path));
    // The second content is shorter than the first: written over it in place without truncation,
    // it would be followed by the tail of the longer text.
    ASSERT_TRUE(bp::WriteFileAtomic(path, "short", &error)) << error;
    EXPECT_EQ(Read(path), "short");
    EXPECT_EQ(EntryCount(), 1u) << "the temporary file is renamed, not left behind";

    // Bytes go through untouched: no text-mode translation, no terminator.
    const std::string bytes("\r\n\0\xff", 4);
    // The length 4 is given because the third byte is zero: built from the literal alone, the
    // string would end after two bytes.
    ASSERT_TRUE(bp::WriteFileAtomic(path, bytes, &error)) << error;
    EXPECT_EQ(Read(path), bytes);
}

TEST_F(FileTest, WriteOverALeftoverTemporaryFile) {
    const std::string path = At("Save.json");
    // Left by an earlier process of the same id, cut off mid-write.
    std::ofstream(bp::TemporaryPathFor(path)) << "left by a crash";
    std::string error;
    ASSERT_TRUE(bp::WriteFileAtomic(path, "new", &error)) << error;
    EXPECT_EQ(Read(path), "new");
    EXPECT_FALSE(fs::exists(bp::TemporaryPathFor(path)));
}

// Two processes writing one file each write their own temporary file: neither removes or
// renames the other's half-written one, so every read finds one whole content.
TEST_F(FileTest, TwoProcessesWritingOneFileNeverTakeEachOthersTemporaryFile) {
    // Each process its own name, shorter than an aside copy's suffix even for the largest id.
    EXPECT_NE(bp::TemporaryPathFor("S", 4194304), bp::TemporaryPathFor("S", 4194303));
    // The bound is 11 characters, the length of S.damaged-1. With S.tmp taking 5, the id has at
    // most 5 left, so the 7 decimal digits of 4194304 would not fit and a shorter notation is
    // needed.
    EXPECT_LT(bp::TemporaryPathFor("S", 4194304).size(), std::string("S.damaged-1").size());
    const std::string path = At("Save.json");
    std::ofstream(path + ".tmp") << "another copy's, mid-write";  // the name all copies once shared
    std::string error;
    ASSERT_TRUE(bp::WriteFileAtomic(path, "mine", &error)) << error;
    EXPECT_EQ(Read(path + ".tmp"), "another copy's, mid-write");
    fs::remove(path + ".tmp");

    const std::string a(3000, 'a'), b(5000, 'b');
    const auto writer = [&](const std::string& text) {
        const pid_t pid = ::fork();
        // The child only writes and leaves through _exit, so it never returns into the test runner
        // or runs the exit handlers it inherited.
        if (pid == 0) {
            for (int i = 0; i < 300; ++i) bp::WriteFileAtomic(path, text, nullptr);
            ::_exit(0);
        }
        return pid;
    };
    const pid_t first = writer(a), second = writer(b);
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0);
    int reads = 0, torn = 0;
    for (bool running = true; running; ++reads) {
        // With WNOHANG, waitpid gives 0 while the child runs, its id once when it has ended, and
        // -1 after that. The loop goes on until both are reaped, and the two blocking calls below
        // then return at once.
        running = ::waitpid(first, nullptr, WNOHANG) == 0 || ::waitpid(second, nullptr, WNOHANG) == 0;
        std::string text;
        // "mine" is allowed too, since the first reads can come before either child has replaced
        // it.
        if (bp::ReadFile(path, &text) && text != a && text != b && text != "mine") ++torn;
    }
    ::waitpid(first, nullptr, 0);
    ::waitpid(second, nullptr, 0);
    EXPECT_EQ(torn, 0) << "of " << reads << " reads";
    EXPECT_EQ(EntryCount(), 1u) << "no temporary file is left";
}

// What interrupted writes leave behind goes at the next start of the copy that holds the
// folder; nothing else does, and nothing goes while another copy holds it.
TEST_F(FileTest, TemporaryLeftoversAreRemovedAndNothingElse) {
    // A leftover has a name before .tmp and a short run of letters or digits, or nothing, after
    // it: 2ngv4 with five goes, while 123456 has six and -12 has a dash. The search reaches into
    // ghosts but not into ghosts/deep.
    const struct {
        const char* name;
        bool removed;
    } cases[] = {
        {"Save.json.tmp2ngv4", true},  {"Save.json.tmp", true},        {"ghosts/c1l1.bin.tmp3f", true},
        {"prefs.json.tmp1", true},     {"Save.json", false},           {"Save.json.damaged-1", false},
        {"notes.tmp.txt", false},      {"Save.json.tmp-12", false},    {"Save.json.tmp123456", false},
        {".tmp", false},               {"ghosts/c1l1.bin", false},     {"ghosts/deep/a.tmp3", false},
    };
    fs::create_directories(At("ghosts/deep"));
    fs::create_directory(At("folder.tmp5"));
    for (const auto& c : cases) std::ofstream(At(c.name)) << "x";
    // Plays the part of a copy that does not hold the folder, so the first removal must do
    // nothing. The next call lifts the refusal, and the second removal does the work.
    bp::RefuseWritesUnder(dir);
    bp::RemoveTemporaryLeftovers(dir);
    bp::RefuseWritesUnder("");
    for (const auto& c : cases) EXPECT_TRUE(fs::exists(At(c.name))) << c.name << ": another copy holds the folder";
    bp::RemoveTemporaryLeftovers(dir);
    for (const auto& c : cases) EXPECT_EQ(fs::exists(At(c.name)), !c.removed) << c.name;
    EXPECT_TRUE(fs::is_directory(At("folder.tmp5"))) << "folders are not files a write left";
}

TEST_F(FileTest, FailedWritesReportAndKeepTheOldFile) {
    std::string error;
    // The target is a directory.
    fs::create_directory(At("Save.json"));
    EXPECT_FALSE(bp::WriteFileAtomic(At("Save.json"), "x", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(fs::is_directory(At("Save.json")));
    EXPECT_FALSE(fs::exists(bp::TemporaryPathFor(At("Save.json"))));

    // The directory does not exist.
    error.clear();
    EXPECT_FALSE(bp::WriteFileAtomic(At("missing/Save.json"), "x", &error));
    EXPECT_FALSE(error.empty());

    // The temporary file cannot be made: the old file stays as it was.
    const std::string old = At("Save.json.old");
    ASSERT_TRUE(bp::WriteFileAtomic(old, "old", &error)) << error;
    // A folder under the very name of the temporary file blocks opening it for writing, even for
    // root, whom permissions would not stop.
    fs::create_directory(bp::TemporaryPathFor(old));
    error.clear();
    EXPECT_FALSE(bp::WriteFileAtomic(old, "new", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(Read(old), "old");
}

TEST_F(FileTest, AWriteIntoAReadOnlyDirectoryFailsAndKeepsTheOldFile) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only directories";
    std::string error;
    const std::string path = At("ro/Save.json");
    fs::create_directory(At("ro"));
    ASSERT_TRUE(bp::WriteFileAtomic(path, "old", &error)) << error;
    // Read and enter rights stay, so the old file can be read back, but no entry can be added. The
    // file itself remains writable: a write straight into it would succeed and fail this test.
    fs::permissions(At("ro"), fs::perms::owner_read | fs::perms::owner_exec);
    error.clear();
    EXPECT_FALSE(bp::WriteFileAtomic(path, "new", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(Read(path), "old");
    // Must be undone here: TearDown restores rights on the top folder only, and remove_all could
    // not empty this one.
    fs::permissions(At("ro"), fs::perms::owner_all);
}

TEST_F(FileTest, ReadAndExistsTreatDirectoriesAsNoFile) {
    fs::create_directory(At("d"));
    std::string text = "unchanged";
    EXPECT_FALSE(bp::FileExists(At("d")));
    EXPECT_FALSE(bp::ReadFile(At("d"), &text));
    EXPECT_FALSE(bp::ReadFile(At("nothing"), &text));
    EXPECT_EQ(text, "unchanged");

    std::ofstream(At("empty")).close();
    EXPECT_TRUE(bp::FileExists(At("empty")));
    EXPECT_TRUE(bp::ReadFile(At("empty"), &text));
    EXPECT_EQ(text, "");
}

// Each is refused at once: none may block the game or read without end.
TEST_F(FileTest, ReadRefusesSpecialFilesAndFilesAboveTheCapWithoutWaiting) {
    // Opening a FIFO for reading normally blocks until a writer comes, and none does here.
    ASSERT_EQ(::mkfifo(At("fifo").c_str(), 0600), 0);
    // Reached through a link, so the type that counts is the target's; reading this device never
    // comes to an end.
    fs::create_symlink("/dev/zero", At("zero"));
    fs::create_directory(At("dir"));
    std::ofstream(At("big"), std::ios::binary) << std::string(1001, 'x');
    // The cap is inclusive: 1000 bytes pass at a limit of 1000, 1001 do not.
    std::ofstream(At("fits"), std::ios::binary) << std::string(1000, 'x');
    struct Case {
        const char* name;
        bp::ReadFailure why;
    };
    for (const Case& c : {Case{"fifo", bp::ReadFailure::NotRegular}, Case{"zero", bp::ReadFailure::NotRegular},
                          Case{"dir", bp::ReadFailure::NotRegular}, Case{"big", bp::ReadFailure::TooLarge},
                          Case{"nothing", bp::ReadFailure::Missing}}) {
        std::string text = "unchanged";
        bp::ReadFailure why = bp::ReadFailure::None;
        EXPECT_FALSE(bp::ReadFile(At(c.name), &text, 1000, &why)) << c.name;
        EXPECT_EQ(why, c.why) << c.name;
        EXPECT_EQ(text, "unchanged") << c.name;
    }
    std::string text;
    // Starts as Other, so None afterwards proves that a successful read sets it.
    bp::ReadFailure why = bp::ReadFailure::Other;
    EXPECT_TRUE(bp::ReadFile(At("fits"), &text, 1000, &why));
    EXPECT_EQ(why, bp::ReadFailure::None);
    EXPECT_EQ(text.size(), 1000u);
}

// A second copy of the game on the same folder finds the lock taken and writes nothing there.
TEST_F(FileTest, OneCopyAtATimeHoldsTheDataFolderAndTheOtherWritesNothing) {
    const std::string path = At("Save.json");
    std::string error;
    ASSERT_TRUE(bp::WriteFileAtomic(path, "first copy's", &error)) << error;
    {
        const bp::DataDirLock first(dir);
        const bp::DataDirLock second(dir);  // flock locks of two opens conflict like two processes'
        EXPECT_TRUE(first.held());
        EXPECT_FALSE(second.held());
        // From here this process acts as the second copy: writing, moving and copying aside are
        // all refused until the refusal is lifted below. Reading is not affected.
        bp::RefuseWritesUnder(dir);
        bp::FileFailure kind = bp::FileFailure::None;
        EXPECT_FALSE(bp::WriteFileAtomic(path, "second copy's", &error, &kind));
        EXPECT_EQ(kind, bp::FileFailure::NotAllowed);
        EXPECT_NE(error.find("another copy of the game"), std::string::npos) << error;
        EXPECT_EQ(bp::MoveAside(path, ".damaged", &error), "");
        EXPECT_EQ(bp::CopyAside(path, ".damaged", &error), "");
        bp::RefuseWritesUnder("");
        EXPECT_EQ(Read(path), "first copy's");
    }
    EXPECT_TRUE(bp::DataDirLock(dir).held()) << "the lock goes with the copy that held it";
}

TEST_F(FileTest, MoveAsideNeverOverwritesAndNeverDeletes) {
    const std::string path = At("Save.json");
    std::string error;
    std::ofstream(path) << "first";
    // Takes number 1, so the first move must go to 2 and the next one, finding both taken, to 3.
    std::ofstream(path + ".damaged-1") << "kept from before";
    const std::string aside1 = bp::MoveAside(path, ".damaged", &error);
    EXPECT_EQ(aside1, path + ".damaged-2") << error;
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(Read(path + ".damaged-1"), "kept from before");
    EXPECT_EQ(Read(aside1), "first");

    std::ofstream(path) << "second";
    EXPECT_EQ(bp::MoveAside(path, ".damaged", &error), path + ".damaged-3");
    EXPECT_EQ(Read(path + ".damaged-3"), "second");

    error.clear();
    EXPECT_EQ(bp::MoveAside(At("nothing"), ".damaged", &error), "");
    EXPECT_FALSE(error.empty());
}

TEST(DeviceTest, LanguageOverrideIsLowerCaseWithUnderscore) {
    bp::Log log;
    log.SetEcho(false);
    // The encoding after the dot is dropped, letters are lowered and a dash becomes an underscore:
    // ru_RU.UTF-8 gives ru_ru.
    const std::pair<const char*, const char*> cases[] = {
        {"ru", "ru"}, {"en_US", "en_us"}, {"en-GB", "en_gb"}, {"ru_RU.UTF-8", "ru_ru"}};
    for (const auto& [given, stored] : cases)
        EXPECT_EQ(bp::Device("/tmp", given, log).systemLanguage(), stored) << given;
}

TEST(DeviceTest, SystemLanguageComesFromTheLocaleOrFallsBackToEnglish) {
    bp::Log log;
    log.SetEcho(false);
    const char* old = std::getenv("LANG");
    // Copied before setenv, which may invalidate getenv's pointer. Afterwards old only tells
    // whether LANG was set.
    const std::string saved = old ? old : "";
    ::setenv("LANG", "ru_RU.UTF-8", 1);
    EXPECT_EQ(bp::Device("/tmp", "", log).systemLanguage(), "ru_ru");
    ::setenv("LANG", "C", 1);
    EXPECT_EQ(bp::Device("/tmp", "", log).systemLanguage(), "en");
    // An unset variable goes back to unset, not to empty, so later tests find the environment as
    // it was.
    if (old)
        ::setenv("LANG", saved.c_str(), 1);
    else
        ::unsetenv("LANG");
}

TEST(DeviceTest, VibrateWithoutAGamepadLogsAndCounts) {
    bp::Log log;
    log.SetEcho(false);
    log.SetCapture(true);
    bp::Device device("/tmp", "en", log);
    device.Vibrate();
    device.Vibrate();
    // The counter rises with each call though no pad is there, and each call logs its own line.
    EXPECT_EQ(device.vibrations(), 2);
    EXPECT_EQ(log.Count("vibrate"), 2u);
}

}  // namespace
