#include "sdk/leaderboard_screen.h"

#include <string>

#include "platform/device.h"
#include "engine/overlay_ui.h"

namespace bp {

namespace {

using overlay::Label;
using overlay::Place;
using overlay::Stretch;

struct ScreenTexts {
    const char* title;
    const char* player;
    const char* score;
    const char* signedOut;
    const char* signIn;
    const char* empty;
    const char* thousands;  // digit group separator
};
constexpr ScreenTexts kEnglish{"LEADERBOARD",
                               "Player",
                               "Score",
                               "Sign in to post your scores\r\nand see the leaderboard.",
                               "Sign in",
                               "No scores yet.",
                               ","};
constexpr ScreenTexts kRussian{"РЕКОРДЫ",
                               "Игрок",
                               "Очки",
                               "Войдите, чтобы публиковать очки\r\nи видеть таблицу рекордов.",
                               "Войти",
                               "Очков пока нет.",
                               "\xC2\xA0"};

// As a phone's SDK does, the screen speaks the device's language.
const ScreenTexts& TextsFor(const std::string& systemLanguage) {
    for (const char* ru : {"ru", "uk", "be"})
        if (systemLanguage.rfind(ru, 0) == 0) return kRussian;
    return kEnglish;
}

std::string Grouped(int64_t v, const char* separator) {
    const uint64_t magnitude = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    const std::string digits = std::to_string(magnitude);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += separator;
        out += digits[i];
    }
    return v < 0 ? "-" + out : out;
}

const Color kDim = Color::Rgb(0xAEB9E6);
const Color kHighlight{1.0f, 0.54f, 0.0f, 0.38f};

constexpr Vec2 kCentre{0.5f, 0.5f};
constexpr float kPanelW = 1000, kPanelH = 820;
constexpr float kHeaderY = kPanelH * 0.5f - 72;  // centre of the panel's header band
constexpr float kFirstRowY = 150, kRowStep = 66;
constexpr int kTopRows = 7;  // and the local player's row below them when further down

// Closes the screen with the back key; it owns the key while it covers the game.
class LeaderboardScreen final : public Component {
public:
    std::function<void()> close;
    void Update() override {
        if (engine().input().GetKeyDown(Key::Escape)) close();
    }
};

void AddRow(Engine& e, GameObject& panel, const LeaderboardRow& r, float y,
            const ScreenTexts& t) {
    if (r.local) {
        GameObject& band = e.CreateObject("LbLocalRow", &panel);
        Place(band, kCentre, {0, y}, {kPanelW - 90, kRowStep - 6});
        auto& img = band.AddComponent<Image>();
        img.color = kHighlight;
        img.raycastTarget = false;
    }
    Label(e, panel, "LbRank", std::to_string(r.rank), 38, {-400, y}, {110, kRowStep});
    Label(e, panel, "LbName", r.player, 38, {-60, y}, {560, kRowStep}, TextAlign::Left);
    Label(e, panel, "LbScore", Grouped(r.score, t.thousands), 38, {300, y}, {300, kRowStep},
          TextAlign::Right);
}

}  // namespace

GameObject& BuildLeaderboardScreen(Engine& e, const LeaderboardScreenHooks& hooks) {
    const ScreenTexts& t = TextsFor(e.device().systemLanguage());
    GameObject& root = overlay::Root(e, "LeaderboardScreen", Canvas::kAboveEverything + 10000);
    root.AddComponent<LeaderboardScreen>().close = hooks.close;

    // The shade takes every press the panel does not.
    GameObject& shade = e.CreateObject("LbShade", &root);
    Stretch(shade);
    shade.AddComponent<Image>().color = {0.03f, 0.05f, 0.11f, 0.86f};

    GameObject& panel = e.CreateObject("LbPanel", &root);
    Place(panel, kCentre, {0, 0}, {kPanelW, kPanelH});
    panel.AddComponent<Image>().sprite = "ui/panel.svg";
    Label(e, panel, "LbTitle", t.title, 58, {0, kHeaderY + 6}, {640, 110}).outline = 3;

    GameObject& close = e.CreateObject("LbClose", &panel);
    Place(close, kCentre, {kPanelW * 0.5f - 96, kHeaderY + 4}, {132, 132});  // 44 px at 640x360
    close.AddComponent<Image>().sprite = "ui/btn_round.svg";
    close.AddComponent<Button>().onClick = [done = hooks.close] { done(); };
    GameObject& cross = e.CreateObject("LbCloseIcon", &close);
    Place(cross, kCentre, {0, 3}, {76, 76});
    cross.AddComponent<Image>().sprite = "ui/icon_close.svg";
    cross.GetComponent<Image>()->raycastTarget = false;

    if (!hooks.signedIn()) {
        Label(e, panel, "LbMessage", t.signedOut, 44, {0, 60}, {880, 220});
        GameObject& signIn = e.CreateObject("LbSignIn", &panel);
        Place(signIn, kCentre, {0, -170}, {440, 132});
        signIn.AddComponent<Image>().sprite = "ui/btn_primary.svg";
        auto& b = signIn.AddComponent<Button>();
        b.pressedSprite = "ui/btn_primary_pressed.svg";
        b.onClick = [signIn = hooks.signIn] { signIn(); };
        Label(e, signIn, "LbSignInLabel", t.signIn, 48, {0, 6}, {400, 100}).outline = 2;
        return root;
    }

    const std::vector<LeaderboardRow> rows = hooks.board(kTopRows);
    if (rows.empty()) {
        Label(e, panel, "LbMessage", t.empty, 44, {0, 0}, {880, 200});
        return root;
    }
    const float headY = kFirstRowY + 72;
    Label(e, panel, "LbHeadRank", "#", 36, {-400, headY}, {110, 60}).color = kDim;
    Text& name = Label(e, panel, "LbHeadName", t.player, 36, {-60, headY}, {560, 60},
                       TextAlign::Left);
    name.color = kDim;
    Label(e, panel, "LbHeadScore", t.score, 36, {300, headY}, {300, 60}, TextAlign::Right).color =
        kDim;
    float y = kFirstRowY;
    for (const auto& r : rows) {
        AddRow(e, panel, r, y, t);
        y -= kRowStep;
    }
    return root;
}

}  // namespace bp
