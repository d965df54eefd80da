/*
 * Runs LocalizationManager inside a real engine and checks how it picks a language, loads its
 * texts, falls back from a broken file and calls back when the language changes. The fixture gives
 * each test its own data folder, and Start must come before AddManager, because the manager reads
 * the preference and the language file while it is being added. Files a test writes itself must
 * also be in place by then. Results are read from the manager, the stored preference and the
 * captured log.
 */
#include "localization/localization_manager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/engine.h"
#include "platform/prefs.h"

namespace fs = std::filesystem;

namespace {

// The name joins the purpose, the running test and the process id, so parallel tests do not share
// a folder. Parameterised test names contain '/', which would create nested folders: "Picks/0"
// becomes "Picks_0". It must be called while a test is running, since the name comes from the
// current test, and it wipes what an earlier run left under the same name.
std::string UniqueDir(const std::string& what) {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char& c : name)
        if (c == '/') c = '_';
    const fs::path dir = fs::temp_directory_path() /
                         ("bp_loc_" + what + "_" + name + "_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir.string();
}

// The parent is created first, so a test can name "Languages/en_US.json" in an empty folder. The
// temporary stream closes at the end of the statement, leaving the file complete for the manager.
void WriteText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// The value of key in one of the shipped language files, read without the game's code.
std::string ShippedValue(const std::string& lang, const std::string& key) {
    std::ifstream in(fs::path(BP_SOURCE_ASSETS_DIR) / "Languages" / (lang + ".json"));
    const auto doc = nlohmann::json::parse(in);
    for (const auto& item : doc.at("items"))
        if (item.at("key") == key) return item.at("value").get<std::string>();
    ADD_FAILURE() << key << " is not in " << lang;
    return {};
}

// The extra pair of braces makes "items" a list of one object rather than an object:
// {"items":[{"key":"GIFT","value":"..."}]}.
std::string LanguageFile(const std::string& giftValue) {
    return nlohmann::json{{"items", {{{"key", "GIFT"}, {"value", giftValue}}}}}.dump();
}

// Owns the engine and the temporary folders of one test. References returned by Start and
// AddManager are valid until TearDown or another Start replaces the engine.
class LocalizationManagerTest : public ::testing::Test {
protected:
    void SetUp() override { dataDir = UniqueDir("data"); }
    void TearDown() override {
        // The engine is destroyed before the folders it was given are deleted.
        engine.reset();
        fs::remove_all(dataDir);
        // assetsDir is filled by OwnAssets alone. When a test uses the shipped assets it stays
        // empty, and this check keeps the deletion to folders the test made.
        if (!assetsDir.empty()) fs::remove_all(assetsDir);
    }
    // An engine on a device with the given system language; prefs are set before any wake.
    bp::Engine& Start(const std::string& systemLanguage,
                      std::optional<std::string> storedLanguage = std::nullopt,
                      const std::string& assets = BP_SOURCE_ASSETS_DIR) {
        bp::EngineConfig config;
        config.dataDir = dataDir;
        config.assetsDir = assets;
        config.language = systemLanguage;
        engine = std::make_unique<bp::Engine>(std::move(config));
        engine->log().SetEcho(false);
        // Capture is switched on before the manager exists, so messages from its first load can be
        // found through Logged.
        engine->log().SetCapture(true);
        // Without a stored language the preference stays unset, as on a first launch, and the
        // system language has to decide.
        if (storedLanguage) engine->prefs().SetString("Language", *storedLanguage);
        return *engine;
    }
    // The manager wakes, and loads, as it is added.
    LocalizationManager& AddManager() {
        bp::GameObject& o = engine->CreateObject("LocalizationManager");
        o.SetTag("LocalizationManager");
        return o.AddComponent<LocalizationManager>();
    }
    // A resources folder of our own, for files the shipped ones must never be.
    fs::path OwnAssets() {
        // The path is kept for TearDown to delete. A second call in the same test would empty the
        // same folder, so it is called once, before any file is written.
        assetsDir = UniqueDir("assets");
        return assetsDir;
    }
    bool Logged(const std::string& line) const { return engine->log().Contains(line); }

    std::string dataDir, assetsDir;
    std::unique_ptr<bp::Engine> engine;
};

// expected serves three checks: the current language, the stored preference and the name of the
// shipped file to compare with.
struct ChoiceCase {
    const char* systemLanguage;
    std::optional<std::string> stored;
    const char* expected;
};

class LanguageChoice : public LocalizationManagerTest,
                       public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(LanguageChoice, PicksStoresAndLoadsTheLanguage) {
    const ChoiceCase& c = GetParam();
    Start(c.systemLanguage, c.stored);
    LocalizationManager& m = AddManager();

    EXPECT_EQ(m.CurrentLanguage(), c.expected);
    EXPECT_EQ(engine->prefs().GetString("Language"), c.expected);
    EXPECT_EQ(m.GetLocalizedValue("VILLAGE"), ShippedValue(c.expected, "VILLAGE"));
    // Equal sizes mean that no item was dropped as a repeated key while the lookup table was
    // filled from the list.
    EXPECT_EQ(m.localizedText.size(), m.loadedData.items.size());
    EXPECT_TRUE(LocalizationManager::IsReady());
}

// With nothing stored, "uk", "ru", "be" and "ru_RU" lead to Russian and the other system languages
// here to English. The last two cases set the stored choice against the system language, so a
// manager that ignored either source would fail.
INSTANTIATE_TEST_SUITE_P(
    Localization, LanguageChoice,
    ::testing::Values(ChoiceCase{"uk", std::nullopt, "ru_RU"},
                      ChoiceCase{"ru", std::nullopt, "ru_RU"},
                      ChoiceCase{"be", std::nullopt, "ru_RU"},
                      ChoiceCase{"ru_RU", std::nullopt, "ru_RU"},
                      ChoiceCase{"de", std::nullopt, "en_US"},
                      ChoiceCase{"en", std::nullopt, "en_US"},
                      ChoiceCase{"en_us", std::nullopt, "en_US"},
                      ChoiceCase{"bg", std::nullopt, "en_US"},   // close to "be", not it
                      ChoiceCase{"ru", "en_US", "en_US"},        // a stored choice wins
                      ChoiceCase{"de", "ru_RU", "ru_RU"}));

TEST_F(LocalizationManagerTest, LooksUpKeysAndNamesTheMissingOne) {
    Start("en");
    LocalizationManager& m = AddManager();
    EXPECT_EQ(m.GetLocalizedValue("GIFT"), ShippedValue("en_US", "GIFT"));

    // Catching the base class shows that callers may handle this as a plain runtime_error, and the
    // cast then checks the exact type. FAIL returns from the test instead of throwing, so the
    // handler cannot swallow it.
    try {
        m.GetLocalizedValue("ABC");
        FAIL() << "a missing key must fail";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(dynamic_cast<const LocalizedKeyNotFound*>(&e), nullptr);
        EXPECT_STREQ(e.what(), "Localized text with key \"ABC\" not found");
    }
}

// The manager has loaded Russian when the language is written, so the last check still finds the
// Russian text: the setter changes the name and the preference, and new texts need a call to
// LoadLocalizedText.
TEST_F(LocalizationManagerTest, WritingTheLanguageStoresItAndLoadsNothing) {
    Start("ru");
    LocalizationManager& m = AddManager();
    m.SetCurrentLanguage("en_US");
    EXPECT_EQ(m.CurrentLanguage(), "en_US");
    EXPECT_EQ(engine->prefs().GetString("Language"), "en_US");
    EXPECT_EQ(m.GetLocalizedValue("GIFT"), ShippedValue("ru_RU", "GIFT"));
}

// name becomes the suffix of the generated test name, so it must be made of characters that gtest
// accepts there.
struct BrokenCase {
    const char* name;
    std::optional<std::string> russianFile;  // nullopt: no file at all
    const char* logLine;
};

class BrokenFile : public LocalizationManagerTest,
                   public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenFile, FallsBackToTheOtherLanguage) {
    const BrokenCase& c = GetParam();
    const fs::path assets = OwnAssets();
    // The Missing case writes no Russian file at all; the English one is there in each case, so
    // the fallback has something to load.
    if (c.russianFile) WriteText(assets / "Languages/ru_RU.json", *c.russianFile);
    WriteText(assets / "Languages/en_US.json", LanguageFile("English gift"));
    Start("ru", std::nullopt, assets.string());
    LocalizationManager& m = AddManager();

    EXPECT_TRUE(Logged(c.logLine));
    EXPECT_EQ(m.GetLocalizedValue("GIFT"), "English gift");
    // The two values part on purpose after a fallback: CurrentLanguage names the texts in use,
    // while the preference keeps what was chosen, so a later start can try Russian again.
    EXPECT_EQ(m.CurrentLanguage(), "en_US");
    EXPECT_EQ(engine->prefs().GetString("Language"), "ru_RU") << "the player's choice is kept";
}

// Each case stops at a different stage: opening, parsing, finding the list, reading an item. Items
// are counted from 0, so "item 1" is the second. Its first item is good, yet the English gift is
// expected, which shows that one bad item rejects the whole file.
INSTANTIATE_TEST_SUITE_P(
    Localization, BrokenFile,
    ::testing::Values(
        BrokenCase{"Missing", std::nullopt,
                   "localization: Languages/ru_RU.json cannot be read; falling back to en_US"},
        BrokenCase{"NotJson", std::string("{\"items\": [{\"key\": \"GIFT\","),
                   "localization: Languages/ru_RU.json is not valid JSON; falling back to en_US"},
        BrokenCase{"NoItems", std::string("[1, 2]"),
                   "localization: Languages/ru_RU.json has no \"items\" list; falling back to "
                   "en_US"},
        BrokenCase{"NumberValue",
                   std::string(R"({"items": [{"key": "GIFT", "value": "Подарок"},
                                             {"key": "LEVEL", "value": 3}]})"),
                   "localization: Languages/ru_RU.json item 1 is not a text key and value; "
                   "falling back to en_US"}),
    [](const auto& info) { return std::string(info.param.name); });

// The fallback also runs from English to Russian, and stops after that second failure. The
// language name stays at the first choice, en_US, although no texts are loaded.
TEST_F(LocalizationManagerTest, NeitherFileLoadsLeavesNoTexts) {
    const fs::path assets = OwnAssets();
    WriteText(assets / "Languages/en_US.json", "not json");
    Start("de", std::nullopt, assets.string());
    LocalizationManager& m = AddManager();

    EXPECT_TRUE(Logged("localization: Languages/en_US.json is not valid JSON; falling back to "
                       "ru_RU"));
    EXPECT_TRUE(Logged("localization: Languages/ru_RU.json cannot be read; no texts are loaded, "
                       "every lookup will fail"));
    EXPECT_TRUE(m.localizedText.empty());
    EXPECT_TRUE(m.loadedData.items.empty());
    EXPECT_EQ(m.CurrentLanguage(), "en_US");
    EXPECT_THROW(m.GetLocalizedValue("GIFT"), LocalizedKeyNotFound);
}

// The list keeps both entries while the lookup keeps the first, so here the two sizes differ,
// unlike with the shipped files.
TEST_F(LocalizationManagerTest, RepeatedKeyKeepsTheFirstValue) {
    const fs::path assets = OwnAssets();
    WriteText(assets / "Languages/en_US.json",
              R"({"items": [{"key": "GIFT", "value": "first"}, {"key": "GIFT", "value": "second"}]})");
    Start("en", std::nullopt, assets.string());
    LocalizationManager& m = AddManager();

    EXPECT_EQ(m.GetLocalizedValue("GIFT"), "first");
    EXPECT_EQ(m.loadedData.items.size(), 2u);
    EXPECT_TRUE(Logged("localization: key \"GIFT\" appears more than once in "
                       "Languages/en_US.json; the first value is kept"));
}

// A stored preference is outside input: it must never reach the file path. A trap file
// waits where "../trap" would lead.
TEST_F(LocalizationManagerTest, UnknownLanguageNamesNeverReachThePath) {
    const fs::path assets = OwnAssets();
    WriteText(assets / "Languages/ru_RU.json", LanguageFile("Подарок"));
    WriteText(assets / "Languages/en_US.json", LanguageFile("Gift"));
    WriteText(assets / "trap.json", LanguageFile("TRAP"));
    Start("ru", std::string("../trap"), assets.string());
    LocalizationManager& m = AddManager();

    EXPECT_EQ(m.GetLocalizedValue("GIFT"), "Подарок");
    EXPECT_EQ(m.CurrentLanguage(), "ru_RU");
    EXPECT_EQ(engine->prefs().GetString("Language"), "ru_RU") << "the bad value is replaced";
    EXPECT_TRUE(Logged("localization: unknown language \"../trap\"; using ru_RU (the language "
                       "buttons store \"ru_RU\" or \"en_US\")"));

    // Each name goes straight to the loader, past the stored preference, and must end in Russian
    // again. "en_US\n" shows that a name has to match exactly: with a loose match the text would
    // be "Gift".
    for (const std::string name : {"../trap", "", "de_DE", "en_US\n", "../../etc/passwd"}) {
        m.LoadLocalizedText(name);
        EXPECT_EQ(m.GetLocalizedValue("GIFT"), "Подарок") << "name: " << name;
        EXPECT_EQ(m.CurrentLanguage(), "ru_RU");
    }
    // The doubled backslash expects the two characters '\' and 'n' in the log, so a hostile name
    // cannot start a log line of its own.
    EXPECT_TRUE(Logged("localization: unknown language \"en_US\\n\"; using ru_RU (the language "
                       "buttons store \"ru_RU\" or \"en_US\")"))
        << "control characters are escaped in the log";
}

// Records which operation of which probe ran.
class Probe final : public bp::Component {
public:
    // The journal is borrowed, not owned, and must be alive whenever A or B is called. Several
    // probes share one journal, so it shows the order of calls across objects.
    explicit Probe(std::vector<std::string>* journal) : journal_(journal) {}
    void A() { journal_->push_back(gameObject().name() + ".A"); }
    void B() { journal_->push_back(gameObject().name() + ".B"); }
    void Fail() { throw std::runtime_error("boom"); }
    LanguageChangedEvent* event = nullptr;
    Probe* victim = nullptr;
    // A callback is identified by its object and method together, so this freshly built pair
    // removes the one added earlier. event and victim must be set before it runs.
    void RemoveVictim() { event->Remove({*victim, &Probe::A}); }

private:
    std::vector<std::string>* journal_;
};

TEST_F(LocalizationManagerTest, CallbacksAreAddedAndRemovedByIdentityInOrder) {
    Start("en");
    LocalizationManager& m = AddManager();
    std::vector<std::string> journal;
    Probe& p = engine->CreateObject("p").AddComponent<Probe>(&journal);
    Probe& q = engine->CreateObject("q").AddComponent<Probe>(&journal);
    Probe& r = engine->CreateObject("r").AddComponent<Probe>(&journal);
    r.event = &m.OnLanguageChanged;
    r.victim = &p;

    m.OnLanguageChanged.Add({p, &Probe::B});
    m.OnLanguageChanged.Add({r, &Probe::Fail});
    m.OnLanguageChanged.Add({q, &Probe::A});
    m.OnLanguageChanged.Add({p, &Probe::A});
    // q is registered with A, not B. Matching on the object alone would drop q.A, and the journal
    // below would lack it.
    m.OnLanguageChanged.Remove({q, &Probe::B});  // never added: nothing happens
    m.OnLanguageChanged.Remove({p, &Probe::B});
    // Loading a language is what fires the callbacks. The list is now r.Fail, q.A, p.A: the first
    // throws and is logged under its object's name, and the other two still run in the order they
    // were added.
    m.LoadLocalizedText("ru_RU");
    EXPECT_EQ(journal, (std::vector<std::string>{"q.A", "p.A"}));
    EXPECT_TRUE(Logged("localization: updating 'r' failed: boom")) << "the others still run";

    // One callback removing a later one: the removed one does not run.
    journal.clear();
    m.OnLanguageChanged.Remove({r, &Probe::Fail});
    m.OnLanguageChanged.Remove({q, &Probe::A});
    m.OnLanguageChanged.Remove({p, &Probe::A});
    m.OnLanguageChanged.Add({r, &Probe::RemoveVictim});
    m.OnLanguageChanged.Add({p, &Probe::A});
    m.OnLanguageChanged.Add({q, &Probe::B});
    // The list is r.RemoveVictim, p.A, q.B. The first removes p.A while the calls are under way,
    // so p.A is skipped, q.B still runs, and two callbacks remain.
    m.LoadLocalizedText("en_US");
    EXPECT_EQ(journal, (std::vector<std::string>{"q.B"}));
    EXPECT_EQ(m.OnLanguageChanged.size(), 2u);
}

}  // namespace
