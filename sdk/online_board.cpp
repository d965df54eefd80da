/*
 * Turns a score server's leaderboard answers into rows for the game's screen, and level positions
 * into board ids and back. FetchServerBoard drives the work: it hands over this device's board at
 * once, asks for the best rows and then, for a player, the rows around that player, passing both
 * bodies through ParseBoardPage. There, numbers go through WholeNumber and names through
 * SanitizedBoardName, and what is dropped or mended is noted for the log. Nothing is kept between
 * calls.
 */
#include "sdk/online_board.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/text_safety.h"
#include "sdk/http_transport.h"

namespace bp {

namespace {

using nlohmann::json;

// A whole number of JSON that fits 64 bits, at least `least`.
std::optional<int64_t> WholeNumber(const json& j, int64_t least) {
    if (!j.is_number_integer()) return std::nullopt;
    // The JSON library keeps positive integers as unsigned, so 9223372036854775808, one past the
    // signed limit, would turn negative in the conversion below if it were not stopped here.
    if (j.is_number_unsigned() &&
        j.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
        return std::nullopt;
    const int64_t v = j.get<int64_t>();
    if (v < least) return std::nullopt;
    return v;
}

}  // namespace

std::string LevelBoardId(int chapter, int level) {
    return "c" + std::to_string(chapter + 1) + "l" + std::to_string(level + 1);
}

// Splits at the first 'l' and reads the numbers on both sides: "c2l10" gives chapter 1 and level
// 9. The outputs are written just before success, so the caller's values survive a false.
bool ReadLevelBoardId(std::string_view id, int* chapter, int* level) {
    const size_t l = id.find('l');
    if (id.empty() || id.front() != 'c' || l == std::string_view::npos) return false;
    // from_chars refuses a plus sign and reports overflow; the end check catches trailing
    // characters, as in "c1l2x", and an empty part, as in "cl3", fails as no number.
    const auto number = [](std::string_view s, int* out) {
        const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), *out);
        return ec == std::errc{} && end == s.data() + s.size() && *out >= 1;
    };
    int c = 0, v = 0;
    if (!number(id.substr(1, l - 1), &c) || !number(id.substr(l + 1), &v)) return false;
    // Only the form the game writes: no signs or leading zeros.
    if (LevelBoardId(c - 1, v - 1) != id) return false;
    *chapter = c - 1;
    *level = v - 1;
    return true;
}

// Walks by code point, not byte, so the cut never splits a character. Refused characters and
// leading spaces do not count toward the length; inner spaces do. Trailing spaces go after the
// cut, so a name cut at a space ends up shorter than the limit.
std::string SanitizedBoardName(std::string_view raw) {
    std::string out;
    size_t kept = 0;
    for (size_t i = 0; i < raw.size() && kept < kLongestBoardName;) {
        size_t len = 1;
        const char32_t c = DecodeUtf8(raw, i, &len);
        // A genuine U+FFFD takes three bytes in UTF-8, so one decoded from a single byte marks
        // ill-formed input.
        const bool bad = c == 0xFFFD && len == 1;
        if (bad) {
            out += "\xEF\xBF\xBD";
            ++kept;
        } else if (!IsRefusedInName(c) && !(c == ' ' && out.empty())) {
            out.append(raw.substr(i, len));
            ++kept;
        }
        i += len;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out.empty() ? "?" : out;
}

// A wrong outer shape refuses the whole answer, leaving ok false; once the list of entries is
// found, a bad entry costs just itself. So ok with no rows is possible.
BoardPage ParseBoardPage(std::string_view body, size_t maxRows) {
    BoardPage page;
    auto refuse = [&page](std::string why) {
        page.problems.push_back(std::move(why));
        return page;
    };
    if (body.size() > kLongestBoardAnswer)
        return refuse("the answer is " + std::to_string(body.size()) + " bytes long, more than a board's " +
                      std::to_string(kLongestBoardAnswer));
    const json j = json::parse(body, nullptr, false);
    if (j.is_discarded()) return refuse("the answer is not JSON");
    if (!j.is_object()) return refuse("the answer is not a JSON object");
    const auto entries = j.find("entries");
    if (entries == j.end() || !entries->is_array()) return refuse("the answer has no list of entries");

    page.ok = true;
    size_t mended = 0;
    for (size_t k = 0; k < entries->size(); ++k) {
        const json& e = (*entries)[k];
        const std::string where = "entry " + std::to_string(k + 1);
        // Rows kept are compared, not entries read, so a dropped entry uses up no place. With 10
        // sound entries and maxRows 8 the loop stops at k = 8 and reports 2 left out.
        if (page.rows.size() == maxRows) {
            page.problems.push_back(std::to_string(entries->size() - k) + " entries past the " +
                                    std::to_string(maxRows) + " asked for were left out");
            break;
        }
        if (!e.is_object()) {
            page.problems.push_back(where + " is not an object; left out");
            continue;
        }
        const auto rank = e.contains("rank") ? WholeNumber(e["rank"], 1) : std::nullopt;
        const auto score = e.contains("score") ? WholeNumber(e["score"], std::numeric_limits<int64_t>::min())
                                               : std::nullopt;
        const auto name = e.find("name");
        if (!rank || !score || name == e.end() || !name->is_string()) {
            page.problems.push_back(where + " lacks a whole rank, a whole score or a name; left out");
            continue;
        }
        const std::string& raw = name->get_ref<const std::string&>();
        LeaderboardRow row{*rank, SanitizedBoardName(raw), *score, false};
        if (row.player != raw) ++mended;
        page.rows.push_back(std::move(row));
    }
    if (mended > 0)
        page.problems.push_back(std::to_string(mended) +
                                " names held characters a name cannot have, or were too long; they were mended");
    // FetchServerBoard relies on rising ranks: it takes the last row's rank as the end of the
    // list. Equal ranks stay in the server's order.
    std::stable_sort(page.rows.begin(), page.rows.end(),
                     [](const LeaderboardRow& a, const LeaderboardRow& b) { return a.rank < b.rank; });
    for (const char* key : {"of", "rank"}) {
        const auto it = j.find(key);
        if (it == j.end()) continue;
        // A board may have 0 players, but a rank starts at 1, which leaves 0 free to mean that
        // none was given.
        const auto v = WholeNumber(*it, key == std::string("of") ? 0 : 1);
        if (!v) {
            page.problems.push_back(std::string("\"") + key + "\" is not a whole number in range; left out");
            continue;
        }
        (key == std::string("of") ? page.of : page.rank) = *v;
    }
    return page;
}

namespace {

// No answer, or the server's own trouble: the board cannot be had now.
bool Unavailable(long status) { return status == 0 || status == 429 || status >= 500; }

}  // namespace

// done runs at once with the loading view and again when the outcome is known. If the second
// request fails, the best rows already fetched are still shown. The callbacks copy what they use,
// since an answer may come after this function has returned.
void FetchServerBoard(const BoardGet& get, bool asPlayer, const std::string& board, BoardView local,
                      const std::function<void(BoardView)>& done, const BoardSay& say) {
    local.source = BoardView::Source::kLoading;
    done(local);
    local.source = BoardView::Source::kOffline;
    const std::string base = "/v1/boards/" + EscapePathSegment(board);
    get(base + "/top?limit=" + std::to_string(kBoardTopRows), false,
        [get, asPlayer, board, base, local, done, say](BoardAnswer top) {
            if (Unavailable(top.status) || top.status != 200) {
                say("the board " + board + " is shown from this device: the server " +
                        (top.status == 0 ? std::string("did not answer") : "answered HTTP " + std::to_string(top.status)),
                    !Unavailable(top.status));
                return done(local);
            }
            BoardPage page = ParseBoardPage(top.body, kBoardTopRows);
            for (const std::string& p : page.problems) say("the server's board " + board + ": " + p, true);
            if (!page.ok) return done(local);
            BoardView view;
            view.source = BoardView::Source::kServer;
            view.top = std::move(page.rows);
            view.of = page.of;
            if (!asPlayer) return done(view);
            get(base + "/around/me?span=" + std::to_string(kBoardSpan), true,
                [board, view, done, say](BoardAnswer around) mutable {
                    if (around.status == 200) {
                        BoardPage mine = ParseBoardPage(around.body, 2 * kBoardSpan + 1);
                        for (const std::string& p : mine.problems)
                            say("the player's rows on the server's board " + board + ": " + p, true);
                        if (mine.ok && mine.rank > 0) {
                            view.rank = mine.rank;
                            view.around = std::move(mine.rows);
                            // The board grew between the two answers (the player's first score
                            // arriving, say): a short best list takes the later rows below it.
                            if (mine.of > view.of) {
                                // last is read anew in each round because an appended row becomes
                                // the new end. With ranks 1 to 3 in the best list and 2 to 5
                                // around the player, 2 and 3 are passed over and 4 and 5 appended
                                // while there is room.
                                for (const LeaderboardRow& r : view.around) {
                                    const int64_t last = view.top.empty() ? 0 : view.top.back().rank;
                                    if (r.rank > last && r.rank <= kBoardTopRows &&
                                        view.top.size() < static_cast<size_t>(kBoardTopRows))
                                        view.top.push_back(r);
                                }
                                view.of = mine.of;
                            }
                        }
                    } else if (around.status != 404) {  // 404: the player has no score there
                        say("the player's place on the board " + board + " is not known: the server " +
                                (around.status == 0 ? std::string("did not answer")
                                                    : "answered HTTP " + std::to_string(around.status)),
                            !Unavailable(around.status));
                    }
                    // Entries do not say whose they are, so the player's row is found by its rank,
                    // after the merge above. Without a known rank no row is marked.
                    for (auto* rows : {&view.top, &view.around})
                        for (LeaderboardRow& r : *rows) r.local = view.rank > 0 && r.rank == view.rank;
                    done(std::move(view));
                });
        });
}

}  // namespace bp
