// The game's fonts are cut to what it draws (tools/fonts/make_fonts.sh): every character of its
// texts and of the names a player types must still be in both faces.
#include <SDL2/SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

#include "engine/text_safety.h"

namespace {

namespace fs = std::filesystem;

std::set<char32_t> CodePoints(const std::string& utf8) {
    std::set<char32_t> out;
    for (size_t i = 0, len = 1; i < utf8.size(); i += len) {
        const char32_t c = bp::DecodeUtf8(utf8, i, &len);
        if (c >= 0x20) out.insert(c);
    }
    return out;
}

std::string Hex(char32_t c) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c));
    return buf;
}

class FontCoverageTest : public ::testing::TestWithParam<const char*> {
  protected:
    void SetUp() override {
        ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
        const fs::path file = fs::path(BP_SOURCE_ASSETS_DIR) / "fonts" / GetParam();
        font = TTF_OpenFont(file.string().c_str(), 24);
        ASSERT_NE(font, nullptr) << file << ": " << TTF_GetError();
    }
    void TearDown() override {
        if (font) TTF_CloseFont(font);
        TTF_Quit();
    }
    // The characters of `set` the face lacks, as "U+XXXX c" lines.
    std::string Missing(const std::set<char32_t>& set) const {
        std::string out;
        for (char32_t c : set)
            if (!TTF_GlyphIsProvided32(font, c)) out += Hex(c) + "\n";
        return out;
    }
    TTF_Font* font = nullptr;
};

TEST_P(FontCoverageTest, HoldsEveryCharacterOfBothLanguageFiles) {
    for (const char* lang : {"en_US", "ru_RU"}) {
        std::ifstream in(fs::path(BP_SOURCE_ASSETS_DIR) / "Languages" /
                         (std::string(lang) + ".json"));
        std::stringstream text;
        text << in.rdbuf();
        const auto doc = nlohmann::json::parse(text.str());
        std::set<char32_t> used;
        for (const auto& item : doc.at("items"))
            used.merge(CodePoints(item.at("value").get<std::string>()));
        EXPECT_GT(used.size(), 40u) << lang;
        EXPECT_EQ(Missing(used), "") << lang << ": run tools/fonts/make_fonts.sh";
    }
}

TEST_P(FontCoverageTest, HoldsTheGamesOwnSymbolsAndWhatAPlayerTypesInAName) {
    struct Range {
        const char* what;
        char32_t first, last;
    };
    const Range ranges[] = {
        {"Basic Latin", 0x20, 0x7E},
        {"Latin-1", 0xA0, 0xFF},
        {"Latin Extended-A", 0x100, 0x17F},
        {"Latin Extended-B", 0x180, 0x24F},
        {"Greek capitals", 0x391, 0x3A1},
        {"Greek capitals", 0x3A3, 0x3A9},
        {"Greek small", 0x3B1, 0x3C9},
        {"Cyrillic", 0x400, 0x45F},
        {"Cyrillic Extended", 0x490, 0x4FF},
        {"Vietnamese", 0x1EA0, 0x1EF9},
        {"General Punctuation", 0x2010, 0x2027},
        {"Arrows", 0x2190, 0x2195},
    };
    for (const Range& r : ranges) {
        std::set<char32_t> set;
        for (char32_t c = r.first; c <= r.last; ++c) set.insert(c);
        EXPECT_EQ(Missing(set), "") << r.what;
    }
    // The texts the code draws (minus, degree, chart marks, ghost arrows, no-break space,
    // replacement character for bytes that were not UTF-8) and keyboard symbols: No., euro,
    // rouble, hryvnia, stars, hearts, check marks.
    EXPECT_EQ(Missing(CodePoints("\u2212\u00B0\u25BC\u2716\u25B6\u25C0\u00A0\uFFFD"
                                 "\u2116\u20AC\u20BD\u20B4\u2605\u2606\u2665\u2713\u2714")),
              "");
}

INSTANTIATE_TEST_SUITE_P(Faces, FontCoverageTest,
                         ::testing::Values("DejaVuSans.ttf", "DejaVuSans-Bold.ttf"));

}  // namespace
