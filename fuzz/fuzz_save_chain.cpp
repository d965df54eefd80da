// The save file's load chain: file text -> Base64 -> decipher -> JSON -> record -> load-time
// checks, then save and load again, which must give the same record with nothing to repair.
// An input starting with '{' is taken as the JSON text and enciphered first, so the fuzzer
// reaches the record reader without having to forge the cipher.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "data/crypto.h"
#include "data/save_json.h"
#include "data/save_reading.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    if (!text.empty() && text[0] == '{') {
        auto cipher = Crypto::Encrypt(text);
        if (!cipher) std::abort();  // any bytes encipher
        text = std::move(*cipher);
    }
    SaveReading first = ReadSaveText(text);
    if (!first.record) {
        if (first.damage.empty()) std::abort();  // a refusal says why
        return 0;
    }
    Save sv = std::move(*first.record);
    CheckLoadedSave(sv);
    std::sort(sv.gotBikes.begin(), sv.gotBikes.end());
    std::sort(sv.gotSuits.begin(), sv.gotSuits.end());

    // What a loaded record promises every screen.
    const CatalogueSize cat;
    if (sv.gotBikes.empty() || sv.gotSuits.empty()) std::abort();
    if (sv.gotBikes.size() > cat.bikes || sv.gotSuits.size() > cat.suits) std::abort();
    if (std::adjacent_find(sv.gotBikes.begin(), sv.gotBikes.end()) != sv.gotBikes.end()) std::abort();
    if (std::adjacent_find(sv.gotSuits.begin(), sv.gotSuits.end()) != sv.gotSuits.end()) std::abort();
    if (std::find(sv.gotBikes.begin(), sv.gotBikes.end(), sv.bikeSel) == sv.gotBikes.end()) std::abort();
    if (std::find(sv.gotSuits.begin(), sv.gotSuits.end(), sv.suitSel) == sv.gotSuits.end()) std::abort();
    if (sv.chapters.size() > cat.chapters) std::abort();
    for (const auto& c : sv.chapters)
        if (c.levels.size() > cat.levelsPerChapter) std::abort();
    if (sv.chapterSel < 0 || static_cast<size_t>(sv.chapterSel) >= cat.chapters) std::abort();
    if (sv.levelSel < 0 || static_cast<size_t>(sv.levelSel) >= cat.levelsPerChapter) std::abort();
    if (sv.difficulty < 1 || sv.difficulty > 5) std::abort();

    // Saved and loaded again: the same record, nothing defaulted, nothing to repair.
    const auto saved = Crypto::Encrypt(SaveToJson(sv));
    if (!saved) std::abort();
    SaveReading again = ReadSaveText(*saved);
    if (!again.record || !again.defaulted.empty()) std::abort();
    Save back = std::move(*again.record);
    if (!CheckLoadedSave(back).empty()) std::abort();
    // A name cut inside a character is mended by the writer, so it may differ once.
    if (back.name != sv.name) {
        back.name = sv.name;
        if (SaveToJson(back) != SaveToJson(sv)) std::abort();
    } else if (!(back == sv)) {
        std::abort();
    }
    return 0;
}
