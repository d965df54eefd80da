#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/save.h"

// How many entries the content catalogue holds; data/catalogue.cpp builds it to these sizes.
struct CatalogueSize {
    size_t bikes = 6;
    size_t suits = 6;
    size_t chapters = 5;
    size_t levelsPerChapter = 10;
};

// Far above any record the game writes; a larger save file is not read (the game keeps it
// aside, the save tool refuses it).
inline constexpr size_t kMaxSaveFileBytes = size_t{1} << 20;

// What the load chain made of a save file's text.
struct SaveReading {
    std::optional<Save> record;          // nothing when the text holds no record
    std::string damage;                  // why there is no record
    std::vector<std::string> defaulted;  // what could not be taken as it was: fields of the
                                         // wrong type that kept their default, bad bytes
};

// The JSON text in a save file's text, as the game reads it: blanks and a byte-order mark
// around it (an editor's doing) are dropped and line breaks inside skipped, then Base64 and
// decipher; bytes that are not UTF-8 read as U+FFFD (and *repaired says so). Nothing, with the
// reason in *error, when the text cannot be deciphered.
std::optional<std::string> DecipherSaveText(std::string_view fileText, std::string* error,
                                            bool* repaired = nullptr);

// The load chain of a save file's text: DecipherSaveText, then JSON, record. A field of the
// wrong type keeps the new record's value while the others load (a name takes the default
// record's, so that the player can still sign in), and bytes that are not UTF-8 cost only
// themselves; either is named in `defaulted`.
SaveReading ReadSaveText(std::string_view fileText);

// The fields the default record sets (the save component's svDefault); the owned lists are
// appended to and every other field is left alone.
void ApplyDefaultRecord(Save& sv);

// Load-time checks of a record read from a file, so that every screen may use its ids as
// positions: unknown and repeated owned ids are dropped, a record left without bikes is
// defaulted, progress lists are cut to what the catalogue holds, selections are brought into
// range. Returns one log line per repair.
std::vector<std::string> CheckLoadedSave(Save& sv, const CatalogueSize& catalogue = {});
