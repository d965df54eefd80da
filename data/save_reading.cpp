#include "data/save_reading.h"

#include <algorithm>

#include "data/crypto.h"
#include "data/save_json.h"
#include "engine/text_safety.h"

namespace {

constexpr const char* kDefaultName = "Player";
constexpr int32_t kDefaultBike = 3;  // "DIRT 400"
constexpr int32_t kDefaultSuit = 0;  // "BLACK"
constexpr int32_t kMinDifficulty = 1;
constexpr int32_t kMaxDifficulty = 5;

// Narrows the view without copying, so the result points into the caller's buffer and lives no
// longer than it. Blanks are skipped on both sides of the byte-order mark, because either may come
// first.
std::string_view Trimmed(std::string_view text) {
    constexpr std::string_view kBom = "\xEF\xBB\xBF";
    constexpr std::string_view kBlanks = " \t\r\n\f\v";
    const auto skipBlanks = [&] {
        const size_t first = text.find_first_not_of(kBlanks);
        text.remove_prefix(first == std::string_view::npos ? text.size() : first);
    };
    skipBlanks();
    if (text.substr(0, kBom.size()) == kBom) text.remove_prefix(kBom.size());
    skipBlanks();
    // After skipBlanks the view is empty or starts with a non-blank, so npos here means empty and
    // nothing is cut. For "ab \n" the last non-blank is at 1 and 4 - 1 - 1 = 2 characters go.
    const size_t last = text.find_last_not_of(kBlanks);
    text.remove_suffix(last == std::string_view::npos ? text.size() : text.size() - last - 1);
    return text;
}

// Each maximal ill-formed subpart becomes one U+FFFD (the Unicode standard's practice), so
// the JSON reader, which refuses such bytes, sees a text it takes.
std::string ValidUtf8(std::string_view s, bool* repaired) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            out.push_back(s[i++]);
            continue;
        }
        // Continuation bytes the lead byte wants, and the range of the first of them.
        size_t want = 0;
        unsigned char lo = 0x80, hi = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            want = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            want = 2;
            lo = c == 0xE0 ? 0xA0 : 0x80;  // no overlong forms
            hi = c == 0xED ? 0x9F : 0xBF;  // no surrogates
        } else if (c >= 0xF0 && c <= 0xF4) {
            want = 3;
            lo = c == 0xF0 ? 0x90 : 0x80;
            hi = c == 0xF4 ? 0x8F : 0xBF;  // nothing past U+10FFFF
        }
        size_t n = 1;
        while (n <= want && i + n < s.size()) {
            const auto b = static_cast<unsigned char>(s[i + n]);
            if (b < (n == 1 ? lo : 0x80) || b > (n == 1 ? hi : 0xBF)) break;
            ++n;
        }
        if (want > 0 && n == want + 1) {
            out.append(s.substr(i, n));
        } else {
            out += "\xEF\xBF\xBD";
            *repaired = true;
        }
        i += n;
    }
    return out;
}

bool Owns(const std::vector<int32_t>& ids, int32_t id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

std::optional<std::string> DecipherSaveText(std::string_view fileText, std::string* error,
                                            bool* repaired) {
    const auto json = Crypto::Decrypt(Trimmed(fileText), error);
    if (!json) return std::nullopt;
    bool bad = false;
    std::string text = ValidUtf8(*json, &bad);
    if (repaired) *repaired = bad;
    return text;
}

SaveReading ReadSaveText(std::string_view fileText) {
    SaveReading r;
    std::string error;
    bool repaired = false;
    const auto json = DecipherSaveText(fileText, &error, &repaired);
    if (!json) {
        r.damage = "cannot be deciphered (" + error + ")";
        return r;
    }
    r.record = SaveFromJsonLenient(*json, &r.defaulted, &error);
    if (!r.record) {
        r.damage = "does not hold a save record (" + error + ")";
        return r;
    }
    if (repaired) r.defaulted.push_back("bytes that are not UTF-8, read as U+FFFD");
    // An empty name cannot sign in to the games service.
    for (const std::string& d : r.defaulted)
        if (d.rfind("name ", 0) == 0) r.record->name = kDefaultName;
    // A name the name field could not have taken: marks that turn or hide text, or controls
    // that forge lines, are not shown or sent anywhere; a long one is cut to the field's length.
    std::string& name = r.record->name;
    if (bp::HasRefusedInName(name)) {
        r.defaulted.push_back("name holds control or direction characters; the default name is used");
        name = kDefaultName;
    } else if (std::string cut = bp::CutToCharacters(name, bp::kNameCharacterLimit); cut.size() < name.size()) {
        r.defaulted.push_back("name is longer than " + std::to_string(bp::kNameCharacterLimit) +
                              " characters; it is cut to them");
        name = std::move(cut);
    }
    return r;
}

void ApplyDefaultRecord(Save& sv) {
    sv.chapterSel = 0;
    sv.coins = 0;
    sv.levelSel = 0;
    sv.difficulty = 5;
    sv.name = kDefaultName;
    sv.musicOn = true;
    sv.musicVolume = 0.7f;
    sv.soundsOn = true;
    sv.soundsVolume = 0.7f;
    sv.vibraOn = true;
    sv.bikeSel = kDefaultBike;
    sv.suitSel = kDefaultSuit;
    sv.gotBikes.push_back(kDefaultBike);
    sv.gotSuits.push_back(kDefaultSuit);
}

// The owned lists are cleaned first, since the selections are checked against them and fall back
// to front(), which needs a list that is not empty. The progress lists are cut before the highest
// chapter is worked out from their length.
std::vector<std::string> CheckLoadedSave(Save& sv, const CatalogueSize& catalogue) {
    std::vector<std::string> repairs;
    // Each id stands once: the garage and the shop count and page through these lists.
    const auto keepKnownOnce = [&](std::vector<int32_t>& ids, size_t count, const char* field) {
        const size_t before = ids.size();
        std::erase_if(ids, [&](int32_t id) { return id < 0 || static_cast<size_t>(id) >= count; });
        if (ids.size() != before)
            repairs.push_back(std::string(field) + " held ids the game does not have; they are dropped");
        // std::unique removes only neighbouring repeats, hence the sort. With 6 bikes, {3, 0, 3,
        // 9} loses 9, sorts to {0, 3, 3} and ends as {0, 3}, giving two repair lines.
        std::sort(ids.begin(), ids.end());
        const size_t known = ids.size();
        ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
        if (ids.size() != known)
            repairs.push_back(std::string(field) + " held ids more than once; each is kept once");
    };
    keepKnownOnce(sv.gotBikes, catalogue.bikes, "gotBikes");
    keepKnownOnce(sv.gotSuits, catalogue.suits, "gotSuits");
    if (sv.gotBikes.empty()) {
        ApplyDefaultRecord(sv);  // a record without bikes starts over (coins too)
        // The default appends its suit; one that was owned already stands once.
        if (std::count(sv.gotSuits.begin(), sv.gotSuits.end(), kDefaultSuit) > 1) sv.gotSuits.pop_back();
    }
    if (sv.gotSuits.empty()) {
        repairs.push_back("gotSuits is empty; the default suit is given back");
        sv.gotSuits.push_back(kDefaultSuit);
    }
    // When the bike list came through the cleaning above it is sorted, so front() is the lowest
    // owned id: bikeSel 4 with {1, 3} becomes 1.
    if (!Owns(sv.gotBikes, sv.bikeSel)) {
        repairs.push_back("bikeSel " + std::to_string(sv.bikeSel) + " is not an owned bike; bike " +
                          std::to_string(sv.gotBikes.front()) + " is selected");
        sv.bikeSel = sv.gotBikes.front();
    }
    if (!Owns(sv.gotSuits, sv.suitSel)) {
        repairs.push_back("suitSel " + std::to_string(sv.suitSel) + " is not an owned suit; suit " +
                          std::to_string(sv.gotSuits.front()) + " is selected");
        sv.suitSel = sv.gotSuits.front();
    }

    // Entries past the catalogue are never shown and would be written back at every save.
    if (sv.chapters.size() > catalogue.chapters) {
        repairs.push_back("chapters held " + std::to_string(sv.chapters.size()) +
                          " entries; the " + std::to_string(catalogue.chapters) +
                          " the game has are kept");
        sv.chapters.resize(catalogue.chapters);
    }
    for (size_t c = 0; c < sv.chapters.size(); ++c) {
        auto& levels = sv.chapters[c].levels;
        if (levels.size() <= catalogue.levelsPerChapter) continue;
        repairs.push_back("chapters[" + std::to_string(c) + "].levels held " +
                          std::to_string(levels.size()) + " entries; the " +
                          std::to_string(catalogue.levelsPerChapter) + " the game has are kept");
        levels.resize(catalogue.levelsPerChapter);
    }

    // A chapter is entered only once its progress entry exists (chapter 0 needs none), and
    // the level finish appends at most the entry at chapterSel.
    const auto lastChapter = static_cast<int32_t>(std::min(catalogue.chapters - 1, sv.chapters.size()));
    const auto clamp = [&](int32_t& v, int32_t lo, int32_t hi, const char* field) {
        const int32_t c = std::clamp(v, lo, hi);
        if (c == v) return;
        repairs.push_back(std::string(field) + " " + std::to_string(v) + " is out of range; " +
                          std::to_string(c) + " is used");
        v = c;
    };
    clamp(sv.chapterSel, 0, lastChapter, "chapterSel");
    // std::clamp needs its low bound not above its high one, so the catalogue must have at least
    // one level per chapter.
    clamp(sv.levelSel, 0, static_cast<int32_t>(catalogue.levelsPerChapter) - 1, "levelSel");
    clamp(sv.difficulty, kMinDifficulty, kMaxDifficulty, "difficulty");
    return repairs;
}
