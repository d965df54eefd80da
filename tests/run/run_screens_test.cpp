// The run's screens drawn headless at 1280x720: world sprites that must land on UI panels
// (the finish rating, the level badge, the chapter picture) are checked against the panels on
// screen, and every screen is drawn to a PNG. Set BP_SCREENSHOT_DIR to keep the pictures.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "platform/renderer.h"
#include "engine/sprite_renderer.h"
#include "riding/drag_drop.h"
#include "riding/fw_pref.h"
#include "riding/moto_body.h"
#include "riding/speedo_needle.h"
#include "run/game_statistic.h"
#include "run/goal_marks.h"
#include "run/level_ride_fixture.h"

namespace {

using run_test::Levels;
using run_test::Progress;

class RunScreensTest : public run_test::LevelRideFixture {
protected:
    RunScreensTest() {
        renderer = bp::Renderer::CreateHeadless(1280, 720, e.log());
        if (renderer) e.SetRenderer(renderer.get());
    }
    ~RunScreensTest() override { e.SetRenderer(nullptr); }

    // Draws a frame and writes it; the file must hold a drawn picture.
    void Shoot(const std::string& name) {
        ASSERT_TRUE(renderer);
        e.Frame(1.0f / 60);
        const char* keep = std::getenv("BP_SCREENSHOT_DIR");
        const std::string path = keep ? bp::JoinPath(keep, name + ".png") : dir.At(name + ".png");
        ASSERT_TRUE(renderer->SaveScreenshot(path)) << path;
        EXPECT_GT(std::filesystem::file_size(path), 20000u) << path;
    }

    // The screen rectangle of a world sprite as drawn (its scale included).
    bp::Rect SpriteOnScreen(const bp::GameObject& o) {
        const auto* s = o.GetComponent<bp::SpriteRenderer>();
        const auto* cam = e.FindObjectOfType<bp::Camera2D>();
        const bp::Vec3 sc = o.localScale();
        const bp::Vec2 size{s->size.x * sc.x, s->size.y * sc.y};
        const bp::Vec2 p = o.position().xy();
        const bp::Vec2 lo = cam->WorldToScreen({p.x - size.x * s->pivot.x, p.y - size.y * s->pivot.y});
        const bp::Vec2 hi = cam->WorldToScreen({p.x + size.x * (1 - s->pivot.x), p.y + size.y * (1 - s->pivot.y)});
        return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    }
    bp::Rect UiOnScreen(const std::string& name) {
        return e.Find(name)->GetComponent<bp::UiRect>()->ScreenRect();
    }
    static bool Inside(const bp::Rect& in, const bp::Rect& out) {
        return in.x >= out.x && in.y >= out.y && in.x + in.w <= out.x + out.w && in.y + in.h <= out.y + out.h;
    }
    static bool Overlap(const bp::Rect& a, const bp::Rect& b) {
        return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
    }
    std::string Shown(const std::string& label) { return Component<bp::Text>(label)->text(); }
    bool Shows(const std::string& name) { return e.Find(name)->activeInHierarchy(); }

    std::unique_ptr<bp::Renderer> renderer;
};

TEST_F(RunScreensTest, TheRideWithItsHud) {
    Enter(6);
    // The throttle held a little, as a finger would: down on the pad, then slid up its face
    // to about 40 (the pad reads the finger against the top of the screen).
    const bp::Vec2 pad = UiOnScreen("GasPad").Center();
    e.input().PushPointer(3, bp::PointerPhase::Down, pad);
    Frames(1);
    auto* gas = e.FindWithTag("Gas")->GetComponent<DragDrop>();
    e.input().PushPointer(3, bp::PointerPhase::Move, {pad.x, gas->gasStart - 40 * gas->coef});
    Frames(240);
    const auto* fw = e.FindWithTag("FW")->GetComponent<FWPref>();
    const auto* gs = e.FindWithTag("GameStatistic")->GetComponent<GameStatistic>();
    EXPECT_NEAR(gas->gas, 40, 1);
    EXPECT_GT(fw->speed, 20) << "the ride is driven";
    EXPECT_GT(gs->distance, 10);
    EXPECT_EQ(Component<bp::Text>("SpeedoText")->text(), std::to_string(bp::RoundToInt(fw->speed)));
    EXPECT_EQ(e.FindWithTag("GameOver"), nullptr) << "still riding when the picture is taken";
    EXPECT_FALSE(Inside(UiOnScreen("Speedo"), UiOnScreen("GasPad"))) << "the speedometer is not under a pad";
    EXPECT_FALSE(Overlap(UiOnScreen("StarBarFrame"), UiOnScreen("GasPad")));
    EXPECT_FALSE(Overlap(UiOnScreen("StarBarFrame"), UiOnScreen("BrakePad")));
    EXPECT_FALSE(Overlap(UiOnScreen("ScoreLabel"), UiOnScreen("BrakePad")));
    // Every bar says what it shows: the two at the top inside their left ends, the pads' gauges
    // under their tracks.
    const struct {
        const char* caption;
        const char* bar;
        const char* text;
        bool under;
    } bars[] = {{"ProgressCaption", "ProgressFrame", "Distance", false},
                {"StarBarCaption", "StarBarFrame", "Goals", false},
                {"GasPadCaption", "GasPadGauge", "Throttle", true},
                {"BrakePadCaption", "BrakePadGauge", "Stoppie", true}};
    for (const auto& b : bars) {
        SCOPED_TRACE(b.caption);
        EXPECT_EQ(Shown(b.caption), b.text);
        const bp::Rect caption = UiOnScreen(b.caption), bar = UiOnScreen(b.bar);
        if (b.under) {
            EXPECT_LE(caption.y + caption.h, bar.y + 1) << "under the gauge";
            EXPECT_NEAR(caption.Center().x, bar.Center().x, 1);
        } else {
            EXPECT_TRUE(Inside(caption, bar));
        }
    }
    // The needle stands where the bike's speed is against its own top speed.
    const auto* needle = e.Find("Speedo")->GetComponent<SpeedoNeedle>();
    EXPECT_NEAR(e.Find("SpeedoNeedle")->localRotation(), needle->AngleAt(fw->speed, fw->maxSpeed), 0.5f);
    EXPECT_LT(e.Find("SpeedoNeedle")->localRotation(), needle->zeroAngle - 10) << "off the zero at speed";
    Shoot("ride");
}

TEST_F(RunScreensTest, TheFinishRatingLandsOnTheFinishPanel) {
    struct Row {
        int level;
        float score;
        const char* shot;
    };
    // Level 1 rates at (7, 15); the chapter's last level with three stars at (0, 3).
    for (const Row& r : {Row{0, 1500, "finish_three_stars"}, Row{9, 6000, "finish_chapter"}, Row{0, 700, "finish_one_star"}}) {
        SCOPED_TRACE(r.shot);
        RideLevel(r.level);
        FinishWith(r.score);
        bp::GameObject* stars = e.FindWithTag("Star");
        ASSERT_TRUE(stars);
        const bp::Rect rating = SpriteOnScreen(*stars);
        EXPECT_TRUE(Inside(rating, UiOnScreen("FinishPanelBox")));
        EXPECT_FALSE(Overlap(rating, UiOnScreen("FinishTitle")));
        EXPECT_FALSE(Overlap(rating, UiOnScreen("ScoreText")));
        EXPECT_FALSE(Overlap(rating, UiOnScreen("CoinsText")));
        EXPECT_FALSE(Overlap(rating, UiOnScreen(r.level == 9 ? "ChaptersButton" : "NextButton")));
        Shoot(r.shot);
    }
}

TEST_F(RunScreensTest, TheGameOverPanelTellsWhatTheRunHadReachedWhenItCrashed) {
    Enter(6);
    Frames(60);
    Gs().start = true;
    Gs().score = 1123.6f;  // past the first two goals of 500, 1000 and 1500
    Gs().distance = 754.9f;
    e.FindWithTag("FW")->GetComponent<FWPref>()->motoBody->GetComponent<MotoBody>()->Crash();
    Frames(60);
    ASSERT_TRUE(e.FindWithTag("GameOver"));
    EXPECT_EQ(Shown("GameOverScore"), "1124") << "as the HUD's score rounds it";
    EXPECT_EQ(Shown("GameOverDistance"), "754 / 1000 m");
    const auto& marks = *Component<GoalMarks>("GameOverGoals");
    EXPECT_EQ(marks.reached(), 2);
    const char* goals[] = {"500", "1000", "1500"};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(marks.goals[i]->text(), goals[i]);
        EXPECT_EQ(marks.stars[i]->sprite, i < 2 ? GoalMarks::kLitStar : GoalMarks::kEmptyStar) << i;
    }
    EXPECT_EQ(Save()->sv.coins, 0) << "a crash still pays nothing";
    EXPECT_FALSE(Shows("InfoPlate")) << "the panel gives the figures; the plate would stand cut under it";
    const bp::Rect box = UiOnScreen("GameOverPanelBox");
    for (const char* name : {"GameOverTitle", "GameOverScore", "GameOverDistance", "GameOverGoals", "GameOverNote",
                             "GameOverChart", "GameOverMenuButton", "GameOverRetryButton"})
        EXPECT_TRUE(Inside(UiOnScreen(name), box)) << name;
    EXPECT_FALSE(Overlap(UiOnScreen("GameOverGoals"), UiOnScreen("GameOverChart")));
    Shoot("game_over");
}

TEST_F(RunScreensTest, TheFinishPanelHeadsItsResultListsTheGoalsAndCentresItsButtons) {
    struct Row {
        int level;
        float score;
        int reached;
        const char* earned;
        const char* onward;  // the third button, or none
        const char* shot;
    };
    for (const Row& r : {Row{0, 450, 0, "0", nullptr, "finish_failed"},
                         Row{0, 1100, 2, "+1100", "NextButton", "finish_two_stars"},
                         Row{9, 6000, 3, "+6000", "ChaptersButton", "finish_chapter_done"}}) {
        SCOPED_TRACE(r.shot);
        RideLevel(r.level);
        FinishWith(r.score);
        Frames(2);
        const bool failed = r.onward == nullptr;
        const bp::Rect box = UiOnScreen("FinishPanelBox");
        // A failed run is headed by its result, with what it lacked under it; a won one by the
        // title, with the result under it.
        EXPECT_EQ(Shows("FinishTitle"), !failed);
        EXPECT_EQ(Shows("GoalShortText"), failed);
        const bp::Rect result = UiOnScreen("ScoreText");
        EXPECT_GT(result.y, UiOnScreen(failed ? "GoalShortText" : "FinishScoreCaption").y + result.h / 2);
        if (!failed) EXPECT_LT(result.y + result.h, UiOnScreen("FinishTitle").y + 1);
        EXPECT_EQ(Component<GoalMarks>("FinishGoals")->reached(), r.reached);
        EXPECT_EQ(Shown("EarnedText"), r.earned) << "what this run paid";
        EXPECT_EQ(Shown("CoinsText"), "$" + std::to_string(Save()->sv.coins)) << "beside the coins in hand";

        // The shown buttons stand side by side as one row in the panel's middle.
        std::vector<bp::Rect> row;
        for (const char* b : {"FinishMenuButton", "FinishRetryButton", "NextButton", "ChaptersButton"})
            if (Shows(b)) row.push_back(UiOnScreen(b));
        ASSERT_EQ(row.size(), failed ? 2u : 3u);
        for (size_t i = 0; i + 1 < row.size(); ++i) EXPECT_LT(row[i].x + row[i].w, row[i + 1].x);
        EXPECT_NEAR((row.front().x + row.back().x + row.back().w) / 2, box.Center().x, 1);
        for (const bp::Rect& b : row) EXPECT_TRUE(Inside(b, box));
        // The title shares the header with a rating there, and has it to itself otherwise.
        const bool ratingInHeader = !failed && r.level != 9;
        EXPECT_EQ(UiOnScreen("FinishTitle").Center().x < box.Center().x - 10, ratingInHeader);
        if (!failed) {
            EXPECT_TRUE(Shows(r.onward));
            const bp::Rect rating = SpriteOnScreen(*e.FindWithTag("Star"));
            for (const char* name : {"FinishGoals", "EarnedText", "FinishTotalCaption", "FinishScore"})
                EXPECT_FALSE(Overlap(rating, UiOnScreen(name))) << name;
        }
        Shoot(r.shot);
    }
}

TEST_F(RunScreensTest, TheLevelScreenBadgeSitsBetweenPictureAndData) {
    WriteRecord(Record([](::Save& s) { s.chapters = {Progress(0, false, Levels(4, 3, {1500, 1200, 600}))}; }));
    Enter(5);
    const bp::Rect badge = SpriteOnScreen(*e.FindWithTag("Star"));
    const bp::Rect picture = SpriteOnScreen(*e.Find("ChapterDecoration_village"));
    EXPECT_FALSE(Overlap(badge, picture));
    EXPECT_FALSE(Overlap(badge, UiOnScreen("LevelPanel")));
    EXPECT_FALSE(Overlap(picture, UiOnScreen("Title")));
    EXPECT_TRUE(Inside(UiOnScreen("LevelText"), UiOnScreen("LevelPanel")));
    Shoot("levels");
}

TEST_F(RunScreensTest, TheChapterPictureFitsItsFrame) {
    WriteRecord(Record([](::Save& s) { s.chapters = {Progress(0, false, Levels(10, 10))}; }));
    Enter(3);
    const bp::Rect picture = SpriteOnScreen(*e.FindWithTag("ChpExist"));
    EXPECT_TRUE(Inside(picture, UiOnScreen("PictureFrame")));
    EXPECT_FALSE(Overlap(picture, UiOnScreen("ChapterName")));
    EXPECT_FALSE(Overlap(picture, UiOnScreen("PrevChapter")));
    EXPECT_FALSE(Overlap(picture, UiOnScreen("NextChapter")));
    Shoot("chapters");
    Click("PrevChapter");
    Click("NextChapter");  // chapter 1 again, locked until the next visit
    Shoot("chapters_locked");
}

}  // namespace
