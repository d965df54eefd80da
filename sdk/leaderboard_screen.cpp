/*
 * Builds the leaderboard screen and redraws its table when a tab is picked or a board arrives.
 * BuildLeaderboardScreen lays out the shade, panel, title and close button; signed out, it ends
 * with the offer to sign in, otherwise it adds the status line and tabs and calls Show. Show draws
 * a board it has already received, or a loading view while it asks hooks.fetch for one. Answers
 * are kept per board and drawn only if their tab is still open. Draw replaces one body object, so
 * the panel and tabs around it stay.
 */
#include "sdk/leaderboard_screen.h"

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "engine/overlay_ui.h"
#include "engine/text_safety.h"
#include "platform/device.h"
#include "sdk/online_board.h"

namespace bp {

namespace {

using overlay::Label;
using overlay::Place;
using overlay::Stretch;

// The tables below fill these fields by position: a new field needs its text at the same place in
// both, or the texts after it shift by one.
struct ScreenTexts {
    const char* title;
    const char* player;
    const char* score;
    const char* signedOut;
    const char* signIn;
    const char* empty;
    const char* thousands;  // digit group separator
    const char* total;
    const char* freePlay;
    const char* level;  // followed by "chapter-level"
    const char* loading;
    const char* online;
    const char* offline;
    const char* device;
    const char* yourPlace;
    const char* of;  // before the number of players
    const char* notOnBoard;
    const char* inTop;
    const char* busy;         // the store is locked by another program
    const char* unavailable;  // the store cannot be opened or written
};
constexpr ScreenTexts kEnglish{"LEADERBOARD",
                               "Player",
                               "Score",
                               "Sign in to post your scores\r\nand see the leaderboard.",
                               "Sign in",
                               "No scores yet.",
                               ",",
                               "All levels",
                               "Free Ride",
                               "Level ",
                               "Loading\xE2\x80\xA6",
                               "Online",
                               "Offline: scores on this device",
                               "Scores on this device",
                               "Your place",
                               "of ",
                               "Not on this board yet.\r\nRide to get on it!",
                               "In the top ten!",
                               "The leaderboard is in use by\r\nanother program. Try again.",
                               "Signing in failed: the leaderboard\r\ncannot be written. Try again later."};
constexpr ScreenTexts kRussian{"РЕКОРДЫ",
                               "Игрок",
                               "Очки",
                               "Войдите, чтобы публиковать очки\r\nи видеть таблицу рекордов.",
                               "Войти",
                               "Очков пока нет.",
                               "\xC2\xA0",
                               "Все уровни",
                               "Свободный заезд",
                               "Уровень ",
                               "Загрузка\xE2\x80\xA6",
                               "В сети",
                               "Нет связи: очки на этом устройстве",
                               "Очки на этом устройстве",
                               "Ваше место",
                               "из ",
                               "Вас пока нет в этой таблице.\r\nПрокатитесь!",
                               "Вы в первой десятке!",
                               "Таблица рекордов занята другой\r\nпрограммой. Попробуйте ещё раз.",
                               "Вход не удался: таблицу рекордов\r\nнельзя записать. Попробуйте позже."};

// As a phone's SDK does, the screen speaks the device's language.
const ScreenTexts& TextsFor(const std::string& systemLanguage) {
    // rfind from position 0 tests for a prefix, so a longer tag such as "ru-RU" matches too.
    for (const char* ru : {"ru", "uk", "be"})
        if (systemLanguage.rfind(ru, 0) == 0) return kRussian;
    return kEnglish;
}

// A separator goes before each digit that has a multiple of three digits left, itself included,
// except the first: 1234567 has 6 left at the 2 and 3 left at the 5, giving "1,234,567".
std::string Grouped(int64_t v, const char* separator) {
    // Negated as unsigned, because the lowest int64_t has no positive counterpart and negating it
    // as signed would overflow.
    const uint64_t magnitude = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    const std::string digits = std::to_string(magnitude);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += separator;
        out += digits[i];
    }
    return v < 0 ? "-" + out : out;
}

// Board ids count chapters and levels from 0 and the title counts from 1: chapter 0, level 2 reads
// "Level 1-3". An id that is neither free play nor a level gets the total's title.
std::string TabTitle(const std::string& board, const ScreenTexts& t) {
    if (board == kFreePlayBoard) return t.freePlay;
    int chapter = 0, level = 0;
    if (ReadLevelBoardId(board, &chapter, &level))
        return t.level + std::to_string(chapter + 1) + "-" + std::to_string(level + 1);
    return t.total;
}

// A bold letter's width in ems, a little over rather than under.
float LetterWidth(char32_t c) {
    if (c == 'M' || c == 'W' || c == 'm' || c == 'w') return 1.32f;
    if (c >= 'A' && c <= 'Z') return 0.85f;
    if (c < 0x80) return 0.72f;
    if (c >= 0x0400 && c <= 0x04FF) {
        // The loop also visits the literal's closing zero, which cannot match, since c is at least
        // 0x0400 here.
        for (char32_t wide : U"ЖШЩЮЫФМжшщюыфм")
            if (c == wide) return 1.32f;
        return c >= 0x0430 ? 0.76f : 0.9f;
    }
    // Letters of other scripts count as wide, so an unknown name is cut early rather than run over
    // its column.
    return 1.1f;
}

const Color kDim = Color::Rgb(0xAEB9E6);
const Color kHighlight{1.0f, 0.54f, 0.0f, 0.38f};
const Color kOnline = Color::Rgb(0x7CE08A);
const Color kOffline = Color::Rgb(0xFFB340);

constexpr Vec2 kCentre{0.5f, 0.5f};
constexpr float kPanelW = 1800, kPanelH = 1040;
// y grows upward from the panel's centre: 520 for the top edge less 98.8, half the band, gives
// 421.2.
constexpr float kHeaderY = kPanelH * 0.5f - kPanelH * 0.19f * 0.5f;  // the panel's header band
constexpr float kTabsY = 240, kTabW = 480, kTabGap = 24;
// Ten rows run from 76 down to 76 - 9 * 54 = -410, inside the panel's lower edge at -520.
constexpr float kColumnHeadY = 128, kFirstRowY = 76, kRowStep = 54;
constexpr float kFont = 36;  // the rows: 12 px on the smallest window

// The columns of a table of rows: centre x and width of rank, name and score.
struct Columns {
    float rankX, rankW, nameX, nameW, scoreX, scoreW;
    float left() const { return rankX - rankW * 0.5f; }
    float right() const { return scoreX + scoreW * 0.5f; }
};
// kTop spans -840 to 60 and kAround 160 to 840. The divider at 110 stands midway between them, and
// the right half is centred on (160 + 840) / 2 = 500. Moving a column means checking these sums
// again.
constexpr Columns kTop{-785, 110, -470, 490, -75, 270};
constexpr Columns kAround{210, 100, 440, 325, 725, 230};
constexpr float kDividerX = 110, kAroundCentre = (kAround.rankX - kAround.rankW * 0.5f + 840) * 0.5f;

void AddRow(Engine& e, GameObject& parent, const LeaderboardRow& r, float y, const Columns& c,
            const ScreenTexts& t) {
    if (r.local) {
        GameObject& band = e.CreateObject("LbLocalRow", &parent);
        // The band reaches 15 units past the columns on each side and is 6 lower than a row step,
        // so bands on neighbouring rows would not touch.
        Place(band, kCentre, {(c.left() + c.right()) * 0.5f, y}, {c.right() - c.left() + 30, kRowStep - 6});
        auto& img = band.AddComponent<Image>();
        img.color = kHighlight;
        img.raycastTarget = false;
    }
    Label(e, parent, "LbRank", Grouped(r.rank, t.thousands), kFont, {c.rankX, y}, {c.rankW, kRowStep});
    // The name is sanitized first and measured after, so the cut is worked out on the text that is
    // drawn.
    Label(e, parent, "LbName", FittedName(SanitizedBoardName(r.player), c.nameW, kFont), kFont, {c.nameX, y},
          {c.nameW, kRowStep}, TextAlign::Left);
    Label(e, parent, "LbScore", Grouped(r.score, t.thousands), kFont, {c.scoreX, y}, {c.scoreW, kRowStep},
          TextAlign::Right);
}

void AddHeads(Engine& e, GameObject& parent, const Columns& c, const ScreenTexts& t) {
    Label(e, parent, "LbHeadRank", "#", kFont, {c.rankX, kColumnHeadY}, {c.rankW, 56}).color = kDim;
    Label(e, parent, "LbHeadName", t.player, kFont, {c.nameX, kColumnHeadY}, {c.nameW, 56}, TextAlign::Left)
        .color = kDim;
    Label(e, parent, "LbHeadScore", t.score, kFont, {c.scoreX, kColumnHeadY}, {c.scoreW, 56}, TextAlign::Right)
        .color = kDim;
}

// Holds the screen's state: the tab shown, the boards that came, and the body drawn of one.
// Closes the screen with the back key; it owns the key while it covers the game.
class LeaderboardScreen final : public Component {
public:
    LeaderboardScreenHooks hooks;
    const ScreenTexts* texts = nullptr;
    GameObject* panel = nullptr;
    Text* status = nullptr;
    std::vector<Button*> tabs;

    void Update() override {
        if (engine().input().GetKeyDown(Key::Escape)) hooks.close();
    }

    // `tab` must be a valid index into hooks.boards; it is not checked here. Tabs and boards share
    // one order.
    void Show(size_t tab) {
        shown_ = tab;
        // The open tab's button is switched off, so pressing it again does not ask for its board
        // once more.
        for (size_t i = 0; i < tabs.size(); ++i) tabs[i]->interactable = i != tab;
        const std::string board = hooks.boards[tab];
        // A board that has come once is not asked for again while this screen lives. The kept view
        // may still be a kLoading one; the callback of the first request replaces it when a later
        // answer comes.
        if (const auto it = seen_.find(board); it != seen_.end()) return Draw(it->second);
        // Drawn before the fetch, because the fetch may answer within the call and this empty view
        // would then wipe out the answer.
        Draw(BoardView{});
        std::weak_ptr<char> alive = alive_;
        // An answer is kept even if the player has moved on: with board A asked for and tab B
        // open, A's view goes into seen_ without being drawn, and returning to A shows it at once.
        // The callback may run more than once, each time with a newer view.
        hooks.fetch(board, [this, alive, board](BoardView v) {
            if (alive.expired()) return;  // the screen closed meanwhile
            seen_[board] = v;
            if (hooks.boards[shown_] == board) Draw(v);
        });
    }

private:
    void Draw(const BoardView& v);

    size_t shown_ = 0;
    std::map<std::string, BoardView> seen_;
    // Null until the first Draw; afterwards the parent of everything Draw adds.
    GameObject* body_ = nullptr;
    // Expires with the component, which tells a late fetch callback that its `this` is gone.
    std::shared_ptr<char> alive_ = std::make_shared<char>();
};

// Draws the status line, then the best rows on the left, then the player's own place on the right.
// It returns early where a part has nothing more to show. `status`, `panel` and `texts` must be
// set before the first call.
void LeaderboardScreen::Draw(const BoardView& v) {
    Engine& e = engine();
    const ScreenTexts& t = *texts;
    if (body_) {
        // A destroyed object can stay in the engine's list for a while, so the old body is hidden
        // at once and does not show together with the new one.
        body_->SetActive(false);
        e.Destroy(*body_);
    }
    body_ = &e.CreateObject("LbBody", panel);
    Place(*body_, kCentre, {0, 0}, {kPanelW, kPanelH});
    GameObject& b = *body_;
    using S = BoardView::Source;
    status->SetText(v.source == S::kServer    ? t.online
                    : v.source == S::kOffline ? t.offline
                    : v.source == S::kDevice  ? t.device
                                              : t.loading);
    // The dim colour covers both the device's board and one still loading.
    status->color = v.source == S::kServer ? kOnline : v.source == S::kOffline ? kOffline : kDim;
    // While the server's board is on its way the screen shows what it already has, if anything.
    if (v.source == S::kLoading && v.top.empty()) {
        // With no rows yet, the divider and the player's half are left out too.
        Label(e, b, "LbMessage", t.loading, 44, {0, -160}, {880, 120});
        return;
    }

    if (v.top.empty()) {
        // Centred over the left table only, at (-840 + 60) / 2 = -390, because the right half is
        // still drawn beside it.
        Label(e, b, "LbMessage", t.empty, 44, {(kTop.left() + kTop.right()) * 0.5f, -160}, {kTop.right() - kTop.left(), 120});
    } else {
        AddHeads(e, b, kTop, t);
        float y = kFirstRowY;
        for (const auto& r : v.top) {
            AddRow(e, b, r, y, kTop, t);
            y -= kRowStep;
        }
    }

    GameObject& divider = e.CreateObject("LbDivider", &b);
    // Reaches from 155 to -435, from the column heads to the foot of the tenth row.
    Place(divider, kCentre, {kDividerX, -140}, {4, 590});
    divider.AddComponent<Image>().color = {0.56f, 0.64f, 0.94f, 0.25f};
    divider.GetComponent<Image>()->raycastTarget = false;

    // The right half's full width: 840 - 160 = 680.
    const float width = 840 - (kAround.rankX - kAround.rankW * 0.5f);
    Label(e, b, "LbYourPlace", t.yourPlace, kFont, {kAroundCentre, kColumnHeadY}, {width, 56}).color = kDim;
    // Rank 0 means the player is not on this board, so there is no number or neighbour to draw.
    if (v.rank <= 0) {
        Label(e, b, "LbNotOnBoard", t.notOnBoard, 40, {kAroundCentre, -60}, {width, 200});
        return;
    }
    Text& rank = Label(e, b, "LbRankBig", "#" + Grouped(v.rank, t.thousands), 88, {kAroundCentre, 44}, {width, 110});
    rank.outline = 3;
    if (v.of > 0)
        Label(e, b, "LbOf", t.of + Grouped(v.of, t.thousands), kFont, {kAroundCentre, -26}, {width, 56}).color = kDim;
    // Rows the best already show are not shown twice.
    if (v.rank <= static_cast<int64_t>(v.top.size())) {
        Label(e, b, "LbInTop", t.inTop, 40, {kAroundCentre, -130}, {width, 80}).color = kOnline;
        return;
    }
    // Starts below the big rank and the player count. Two neighbours on each side and the player
    // make five rows, the last at -100 - 4 * 54 = -316.
    float y = -100;
    for (const auto& r : v.around) {
        AddRow(e, b, r, y, kAround, t);
        y -= kRowStep;
    }
}

}  // namespace

// Adds up estimated letter widths in ems until the box is full. In the left name column there is
// room for 490 / 36 = 13.6 ems: ten letters M take 13.2 and stay whole, while eleven take 14.5 and
// are cut to nine and an ellipsis.
std::string FittedName(const std::string& name, float width, float fontSize) {
    const float room = width / fontSize;
    float used = 0;
    size_t fits = 0;  // bytes of the name that fit with the ellipsis after them
    for (size_t i = 0; i < name.size();) {
        size_t len = 1;
        used += LetterWidth(DecodeUtf8(name, i, &len));
        i += len;
        // One em is kept for the ellipsis. `fits` moves only past whole characters, so the cut
        // never splits a UTF-8 sequence; if not even the first letter fits beside the ellipsis,
        // the ellipsis stands alone.
        if (used + 1.0f <= room) fits = i;
        if (used > room) return name.substr(0, fits) + "\xE2\x80\xA6";
    }
    // A name that ends inside the box is returned whole, even where an ellipsis after it would not
    // have fitted.
    return name;
}

GameObject& BuildLeaderboardScreen(Engine& e, const LeaderboardScreenHooks& hooks) {
    const ScreenTexts& t = TextsFor(e.device().systemLanguage());
    GameObject& root = overlay::Root(e, "LeaderboardScreen", Canvas::kAboveEverything + 10000);
    auto& screen = root.AddComponent<LeaderboardScreen>();
    // The component keeps its own copy, so the caller's hooks may go away once this returns.
    screen.hooks = hooks;
    // The text tables are constants that live as long as the program, so the pointer stays valid.
    screen.texts = &t;

    // The shade takes every press the panel does not.
    GameObject& shade = e.CreateObject("LbShade", &root);
    Stretch(shade);
    shade.AddComponent<Image>().color = {0.03f, 0.05f, 0.11f, 0.86f};

    GameObject& panel = e.CreateObject("LbPanel", &root);
    Place(panel, kCentre, {0, 0}, {kPanelW, kPanelH});
    panel.AddComponent<Image>().sprite = "ui/panel_wide.svg";
    panel.AddComponent<FitInParent>().margin = {20, 10};
    screen.panel = &panel;
    Label(e, panel, "LbTitle", t.title, 60, {-kPanelW * 0.5f + 390, kHeaderY + 6}, {600, 110}, TextAlign::Left)
        .outline = 3;

    GameObject& close = e.CreateObject("LbClose", &panel);
    Place(close, kCentre, {kPanelW * 0.5f - 110, kHeaderY + 4}, {132, 132});  // 44 px at 640x360
    close.AddComponent<Image>().sprite = "ui/btn_round.svg";
    close.AddComponent<Button>().onClick = [done = hooks.close] { done(); };
    GameObject& cross = e.CreateObject("LbCloseIcon", &close);
    Place(cross, kCentre, {0, 3}, {76, 76});
    cross.AddComponent<Image>().sprite = "ui/icon_close.svg";
    // The icon lies over the button and must leave the press to it.
    cross.GetComponent<Image>()->raycastTarget = false;

    // Asked once, while building: a later sign-in shows only when the screen is built again. This
    // branch returns with `status` null and no tabs, so Show must not be called on such a screen.
    if (!hooks.signedIn()) {
        const char* message = hooks.trouble == SignInTrouble::StoreBusy          ? t.busy
                              : hooks.trouble == SignInTrouble::StoreUnavailable ? t.unavailable
                                                                                 : t.signedOut;
        Label(e, panel, "LbMessage", message, 44, {0, 40}, {1200, 220});
        GameObject& signIn = e.CreateObject("LbSignIn", &panel);
        Place(signIn, kCentre, {0, -190}, {440, 132});
        signIn.AddComponent<Image>().sprite = "ui/btn_primary.svg";
        auto& b = signIn.AddComponent<Button>();
        b.pressedSprite = "ui/btn_primary_pressed.svg";
        b.onClick = [signIn = hooks.signIn] { signIn(); };
        Label(e, signIn, "LbSignInLabel", t.signIn, 48, {0, 6}, {400, 100}).outline = 2;
        return root;
    }

    // From the title's end to the close button.
    screen.status = &Label(e, panel, "LbStatus", "", kFont, {250, kHeaderY + 4}, {900, 80}, TextAlign::Right);
    const size_t n = hooks.boards.size();
    for (size_t i = 0; i < n; ++i) {
        const std::string name = "LbTab" + std::to_string(i);
        GameObject& tab = e.CreateObject(name.c_str(), &panel);
        // Centres the row of tabs on the panel, whatever their number: three tabs stand at -504, 0
        // and 504.
        const float x = (static_cast<float>(i) - static_cast<float>(n - 1) * 0.5f) * (kTabW + kTabGap);
        Place(tab, kCentre, {x, kTabsY}, {kTabW, 132});
        tab.AddComponent<Image>().sprite = "ui/btn_secondary.svg";
        auto& b = tab.AddComponent<Button>();
        b.normalSprite = "ui/btn_secondary.svg";
        b.disabledSprite = "ui/btn_primary.svg";
        b.disabledLook = false;  // the board shown, not unusable
        // The screen component sits on the root above this tab, so the reference holds as long as
        // the button can be pressed.
        b.onClick = [&screen, i] { screen.Show(i); };
        Label(e, tab, (name + "Label").c_str(), TabTitle(hooks.boards[i], t), 40, {0, 5}, {kTabW - 40, 100})
            .outline = 2;
        screen.tabs.push_back(&b);
    }
    // Comes last, because Show needs the status line and all the tab buttons. An index past the
    // end opens the first tab.
    if (n > 0) screen.Show(hooks.shownFirst < n ? hooks.shownFirst : 0);
    return root;
}

}  // namespace bp
