// The shipped language files against each other and against the keys the code asks for.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>

#include "data/save_system.h"
#include "engine/engine.h"

namespace fs = std::filesystem;

namespace {

// These are file names without their extension; Read adds ".json".
const char* const kLanguages[] = {"en_US", "ru_RU"};

// Keys the components build from data rather than write out (the suit colours and chapter
// names come from the catalogue and are checked there too).
const char* const kProgramKeys[] = {
    "VILLAGE", "COUNTRY ROAD", "TOWN", "RIVERSIDE", "NIGHT CITY",
    "BLACK", "RED", "SILVER", "GREEN", "BLUE", "YELLOW",
    "LEVEL", "LCOMPLITED!", "CHAPTER", "CHCOMPLITED!", "LEVEL NOT COMPLITED!",
    "BIKE TABLE", "NO BIKES", "SUIT TABLE", "NO SUITS", "YOU BOUGHT", "SUIT",
    "GIFT", "GETGIFTTEXT",
    // The save notice picks its words by what went wrong.
    "PROGRESS NOT LOADED", "PROGRESS NOT SAVED", "SAVE UNREADABLE", "SAVE DAMAGED",
    "SAVE NO SPACE", "SAVE NOT ALLOWED", "SAVE IN THE WAY", "SAVE WRITE FAILED", "SAVE LOCKED",
    "BEST RUN NOT LOADED", "GHOST DAMAGED"};

// The folders of the game's code.
const char* const kSourceDirs[] = {"data",   "riding", "run",      "traffic", "scenery",
                                   "menus",  "localization", "audio", "services", "scenes"};

// The two members differ when a key is repeated: items keeps both entries, while values keeps the
// first, because emplace does not overwrite. Duplicates can therefore be found only through items.
struct LanguageFile {
    std::vector<std::pair<std::string, std::string>> items;  // in file order
    std::map<std::string, std::string> values;
};

// Problems are recorded as test failures and whatever could be read is returned, so a caller goes
// on with a partial or empty result. Binary mode hands the \r\n pairs to the line-break check
// unchanged.
LanguageFile Read(const std::string& lang) {
    const fs::path path = fs::path(BP_SOURCE_ASSETS_DIR) / "Languages" / (lang + ".json");
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << path;
    std::stringstream text;
    text << in.rdbuf();
    // The last argument turns exceptions off, so bad JSON comes back as a discarded value. The
    // checks below rely on their order: contains must succeed before operator[] is used, since a
    // const document may not be indexed by an absent key.
    const auto doc = nlohmann::json::parse(text.str(), nullptr, false);
    LanguageFile f;
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("items") ||
        !doc["items"].is_array()) {
        ADD_FAILURE() << path << " is not {\"items\": [...]} JSON";
        return f;
    }
    for (const auto& item : doc["items"]) {
        if (!item.is_object() || !item.contains("key") || !item["key"].is_string() ||
            !item.contains("value") || !item["value"].is_string()) {
            // One bad item is reported and skipped so that the rest of the file is still checked.
            ADD_FAILURE() << path << ": not a text key and value: " << item.dump();
            continue;
        }
        f.items.emplace_back(item["key"], item["value"]);
        f.values.emplace(item["key"], item["value"]);
    }
    return f;
}

struct Use {
    std::string key;
    std::string where;  // file:line
};

// Keys written out in code: GetLocalizedValue("K") and a label's `key = "K"`.
std::vector<Use> KeysUsedIn(const std::string& text, const std::string& file) {
    // Blanks may surround the literal. The captured text excludes quotes and backslashes, and an
    // argument that is a variable, such as suit.color, does not match.
    static const std::regex lookup(R"re(GetLocalizedValue\(\s*"([^"\\]*)"\s*\))re");
    // The leading group demands the line's start or a character that cannot belong to an
    // identifier, so `monkey = "no"` is passed over. A comparison fails too, because after one '='
    // and blanks a quote must follow.
    static const std::regex label(R"re((?:^|[^A-Za-z0-9_])key\s*=\s*"([^"\\]*)")re");
    std::vector<Use> uses;
    std::istringstream lines(text);
    std::string line;
    for (int n = 1; std::getline(lines, line); ++n) {
        // Both patterns run over one line at a time, lookups first. A line holding both kinds
        // therefore lists its lookup before its label, whatever their order in the text.
        for (const std::regex* re : {&lookup, &label})
            for (std::sregex_iterator it(line.begin(), line.end(), *re), end; it != end; ++it)
                uses.push_back({(*it)[1].str(), file + ":" + std::to_string(n)});
    }
    return uses;
}

std::vector<Use> KeysUsedInTheCode() {
    // The source root is taken to be the parent of the assets folder, and reported paths are
    // relative to it.
    const fs::path root = fs::path(BP_SOURCE_ASSETS_DIR).parent_path();
    std::vector<Use> uses;
    for (const char* dir : kSourceDirs) {
        if (!fs::is_directory(root / dir)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / dir)) {
            const auto ext = entry.path().extension();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            auto found = KeysUsedIn(text.str(), fs::relative(entry.path(), root).string());
            uses.insert(uses.end(), found.begin(), found.end());
        }
    }
    return uses;
}

// The second line has EXIT before GIFT, yet GIFT is expected first, because lookups are gathered
// before labels. The last two lines must give nothing.
TEST(LocalizationFiles, FindsKeysByTheTwoPatternsOnly) {
    const auto uses = KeysUsedIn(
        "label.key = \"PLAY\";\n"
        "  lt.AddComponent<LocalizedText>().key=\"EXIT\"; x = m->GetLocalizedValue( \"GIFT\" );\n"
        "monkey = \"no\"; if (key == \"no\") {}\n"
        "m.GetLocalizedValue(suit.color);\n",
        "f.cpp");
    std::vector<std::string> keys;
    for (const Use& u : uses) keys.push_back(u.key + "@" + u.where);
    EXPECT_EQ(keys, (std::vector<std::string>{"PLAY@f.cpp:1", "GIFT@f.cpp:2", "EXIT@f.cpp:2"}));
}

TEST(LocalizationFiles, BothFilesAreCompleteAndAgree) {
    std::map<std::string, LanguageFile> files;
    for (const char* lang : kLanguages) files[lang] = Read(lang);

    for (const auto& [lang, f] : files) {
        // The set restarts for each file, and insert reports false the second time a key comes up.
        std::set<std::string> seen;
        for (const auto& [key, value] : f.items) {
            EXPECT_TRUE(seen.insert(key).second) << lang << ": \"" << key << "\" appears twice";
            EXPECT_FALSE(value.empty()) << lang << ": \"" << key << "\" is empty";
            // Each '\n' must follow a '\r': in "a\r\nb" the break is at 2 and index 1 holds '\r'.
            // The i > 0 test keeps a text that starts with '\n' from reading before its beginning.
            for (size_t i = value.find('\n'); i != std::string::npos; i = value.find('\n', i + 1))
                EXPECT_TRUE(i > 0 && value[i - 1] == '\r')
                    << lang << ": \"" << key << "\" breaks a line without \\r\\n";
        }
        for (const char* key : kProgramKeys)
            EXPECT_EQ(f.values.count(key), 1u) << lang << " lacks \"" << key << "\"";
    }
    // Two passes are needed, since each one finds only the keys that the other file lacks.
    for (const auto& [key, value] : files["en_US"].values)
        EXPECT_EQ(files["ru_RU"].values.count(key), 1u) << "ru_RU lacks \"" << key << "\"";
    for (const auto& [key, value] : files["ru_RU"].values)
        EXPECT_EQ(files["en_US"].values.count(key), 1u) << "en_US lacks \"" << key << "\"";

    // This closes the gap left by comparing the files with each other: a key absent from both
    // would agree, but the code that asks for it is named here.
    for (const Use& use : KeysUsedInTheCode())
        for (const auto& [lang, f] : files)
            EXPECT_EQ(f.values.count(use.key), 1u)
                << lang << " lacks \"" << use.key << "\", used in " << use.where;
}

// Only ASCII letters count; the bytes of a UTF-8 Cyrillic letter lie outside both ranges.
bool HasLatinLetter(const std::string& s) {
    return std::any_of(s.begin(), s.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    });
}

// U+0400..U+04FF: two bytes, the first 0xD0..0xD3.
bool HasCyrillicLetter(const std::string& s) {
    // Writing i + 1 < size() keeps s[i + 1] in range and copes with an empty string, where size()
    // - 1 would wrap.
    for (size_t i = 0; i + 1 < s.size(); ++i) {
        const auto lead = static_cast<unsigned char>(s[i]);
        const auto next = static_cast<unsigned char>(s[i + 1]);
        // The casts matter because char may be signed, which would make these bytes negative. For
        // "П", bytes D0 9F, the lead is in range and 9F & C0 is 80, a continuation byte.
        if (lead >= 0xD0 && lead <= 0xD3 && (next & 0xC0) == 0x80) return true;
    }
    return false;
}

// Each file speaks its own language: a Russian text is not the English one, and words
// are written in Cyrillic there and in Latin letters in the English file (key names such
// as "Esc" may stand beside the Russian words).
TEST(LocalizationFiles, EachFileIsInItsOwnLanguage) {
    const LanguageFile en = Read("en_US"), ru = Read("ru_RU");
    // With no English texts the loop would check nothing and pass.
    ASSERT_FALSE(en.values.empty());
    for (const auto& [key, english] : en.values) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(HasCyrillicLetter(english)) << "en_US: " << english;
        const auto it = ru.values.find(key);
        if (it == ru.values.end()) continue;  // reported by BothFilesAreCompleteAndAgree
        const std::string& russian = it->second;
        // Texts without letters, such as a bare number, may be equal in both files, so each check
        // applies only where Latin letters show that there are words.
        if (HasLatinLetter(english)) EXPECT_NE(russian, english) << "ru_RU holds the English text";
        if (HasLatinLetter(russian) || HasLatinLetter(english))
            EXPECT_TRUE(HasCyrillicLetter(russian)) << "ru_RU: " << russian;
    }
}

// The suits and chapters are taken from a real SaveSystem rather than a copied list, so an
// addition to the catalogue is checked without editing this test.
TEST(LocalizationFiles, HoldEveryCatalogueKey) {
    // The process id keeps test processes running side by side out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("bp_locfiles_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    {
        // The inner scope destroys the engine before its data folder is deleted below.
        bp::EngineConfig config;
        config.dataDir = dir.string();
        config.assetsDir = BP_SOURCE_ASSETS_DIR;
        bp::Engine e(std::move(config));
        e.log().SetEcho(false);
        SaveSystem& save = e.CreateObject("SaveSystem").AddComponent<SaveSystem>();
        save.SetSvIn();
        // Empty lists would let the loops below pass without checking a key.
        ASSERT_FALSE(save.svIn.suits.empty());
        ASSERT_FALSE(save.svIn.chapters.empty());
        for (const char* lang : kLanguages) {
            const LanguageFile f = Read(lang);
            for (const Suit& s : save.svIn.suits)
                EXPECT_EQ(f.values.count(s.color), 1u) << lang << " lacks suit \"" << s.color << "\"";
            for (const Chapter& c : save.svIn.chapters)
                EXPECT_EQ(f.values.count(c.name), 1u) << lang << " lacks chapter \"" << c.name << "\"";
        }
    }
    fs::remove_all(dir);
}

}  // namespace
