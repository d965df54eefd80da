/*
 * Translates between board ids and catalogue positions. LevelBoard writes a level's id from
 * positions counted from 0; FindBoard tries the two fixed ids, then reads a level id piece by
 * piece with Ordinal, which takes each number off the front of the text.
 */
#include "server/boards.h"

#include <charconv>

#include "data/save_reading.h"

namespace server {

namespace {

// A number 1..max written without a sign or leading zero, read from the front of `s`.
std::optional<int> Ordinal(std::string_view& s, int max) {
    // Refusing a leading zero keeps one id per level: "c01l1" is not a second name for "c1l1".
    if (s.empty() || s.front() == '0') return std::nullopt;
    int v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc{} || v < 1 || v > max) return std::nullopt;
    s.remove_prefix(static_cast<size_t>(end - s.data()));
    return v;
}

}  // namespace

std::string_view TotalBoard() { return BP_LEADERBOARD_ID; }

std::string LevelBoard(int chapter, int level) {
    return "c" + std::to_string(chapter + 1) + "l" + std::to_string(level + 1);
}

std::optional<Board> FindBoard(std::string_view id) {
    if (id == TotalBoard()) return Board{std::string(id), BoardKind::kTotal};
    if (id == kFreePlayBoard) return Board{std::string(id), BoardKind::kFreePlay};
    const CatalogueSize size;
    std::string_view s = id;
    if (s.empty() || s.front() != 'c') return std::nullopt;
    s.remove_prefix(1);
    const auto chapter = Ordinal(s, static_cast<int>(size.chapters));
    if (!chapter || s.empty() || s.front() != 'l') return std::nullopt;
    s.remove_prefix(1);
    const auto level = Ordinal(s, static_cast<int>(size.levelsPerChapter));
    // "c2l10" is used up here and gives chapter 1, level 9; "c2l10x" still holds the x and is
    // refused.
    if (!level || !s.empty()) return std::nullopt;
    return Board{std::string(id), BoardKind::kLevel, *chapter - 1, *level - 1};
}

}  // namespace server
