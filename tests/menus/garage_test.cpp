// The garage in its real scene: the owned lists, the four steps with their wrap rules, the
// immediate save, and the rider seated on the bike through the rig.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menus/garage_canvas.h"
#include "menus/menu_test_util.h"
#include "scenes/scenes.h"

namespace {

class GarageTest : public menu_test::EngineFixture {
  protected:
    GarageTest() { e.RegisterScene(4, "Garage", bp::BuildGarageScene); }

    GarageCanvas& Garage() {
        bp::GameObject* o = e.Find("GarageCanvas");
        EXPECT_TRUE(o);
        return *o->GetComponent<GarageCanvas>();
    }
    size_t Count(const char* tag) const { return e.FindGameObjectsWithTag(tag).size(); }

    // One bike and one rider stand where they belong, the rider turned and seated: hip on the
    // seat, hand on the grip, boot on the peg.
    void ExpectSeatedPair() {
        EXPECT_EQ(Count("bikeExist"), 1u);
        EXPECT_EQ(Count("Rider"), 1u);
        GarageCanvas& g = Garage();
        ASSERT_TRUE(g.bikeExist && g.riderExist);
        EXPECT_EQ(g.bikeExist->position(), GarageCanvas::kBikeAt);
        EXPECT_EQ(g.riderExist->position(), GarageCanvas::kRiderAt);
        EXPECT_FLOAT_EQ(g.riderExist->rotation(), 15);
        for (const auto& [target, anchor] :
             {std::pair{"Ass", "assPos"}, std::pair{"Hand", "handPos"},
              std::pair{"Boot", "bootPos"}}) {
            const bp::Vec2 t = e.FindWithTag(target)->position().xy();
            const bp::Vec2 a = e.FindWithTag(anchor)->position().xy();
            EXPECT_NEAR(t.x, a.x, 1e-4f) << target;
            EXPECT_NEAR(t.y, a.y, 1e-4f) << target;
        }
    }
};

TEST_F(GarageTest, ANewPlayerKeepsTheOnlyBikeAndSuitAndEveryStepStillSavesAndRebuilds) {
    for (const char* button :
         {"NextBikeButton", "PrevBikeButton", "NextSuitButton", "PrevSuitButton"}) {
        SCOPED_TRACE(button);
        std::filesystem::remove(SavePath());
        e.LoadSceneImmediate(4);
        const uint64_t placeholderBike = Garage().bikeExist->id();
        const uint64_t placeholderRider = Garage().riderExist->id();
        Frames(1);
        GarageCanvas& g = Garage();
        ASSERT_NE(g.bikeExist->id(), placeholderBike) << "the placeholders are replaced on start";
        ASSERT_NE(g.riderExist->id(), placeholderRider);
        EXPECT_EQ(g.setBikes.size(), 1u);
        EXPECT_EQ(g.setSuits.size(), 1u);
        EXPECT_EQ(g.bikeName->text(), "DIRT 400");
        EXPECT_EQ(g.power->text(), "80\r\n150");
        EXPECT_FALSE(OnDisk()) << "the start writes nothing";
        ExpectSeatedPair();

        const uint64_t shownBike = g.bikeExist->id(), shownRider = g.riderExist->id();
        Press(button);
        EXPECT_EQ(Disk().bikeSel, 3);
        EXPECT_EQ(Disk().suitSel, 0);
        EXPECT_NE(g.bikeExist->id(), shownBike) << "rebuilt";
        EXPECT_NE(g.riderExist->id(), shownRider) << "rebuilt";
        EXPECT_EQ(g.bikeName->text(), "DIRT 400");
        EXPECT_EQ(g.power->text(), "80\r\n150");
        ExpectSeatedPair();
    }
}

TEST_F(GarageTest, StepsWrapThroughTheOwnedItemsAndAnAbsentChoiceGoesToAnEnd) {
    struct Case {
        const char* button;
        int32_t bikeSel, suitSel;    // before
        int32_t wantBike, wantSuit;  // after
        const char* name;            // the bike shown after
        const char* figures;
    };
    // Owned: bikes 0, 2, 3 and suits 1, 4 (the save sorts them on load). The choice is set after
    // the start: a save file's choice of an item not owned is mended on load.
    const Case cases[] = {
        {"NextBikeButton", 3, 1, 0, 1, "THUNDER 1000", "180\r\n320"},
        {"PrevBikeButton", 3, 1, 2, 1, "CLASSIC 600", "100\r\n200"},
        {"PrevBikeButton", 0, 1, 3, 1, "DIRT 400", "80\r\n150"},
        {"NextBikeButton", 2, 4, 3, 4, "DIRT 400", "80\r\n150"},
        {"NextBikeButton", 5, 1, 0, 1, "THUNDER 1000", "180\r\n320"},  // 5 is not owned
        {"PrevBikeButton", 5, 1, 3, 1, "DIRT 400", "80\r\n150"},
        {"NextSuitButton", 2, 4, 2, 1, "CLASSIC 600", "100\r\n200"},
        {"PrevSuitButton", 2, 1, 2, 4, "CLASSIC 600", "100\r\n200"},
        {"NextSuitButton", 0, 0, 0, 1, "THUNDER 1000", "180\r\n320"},  // suit 0 is not owned
        {"PrevSuitButton", 0, 0, 0, 4, "THUNDER 1000", "180\r\n320"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " from bike " + std::to_string(c.bikeSel) + ", suit " +
                     std::to_string(c.suitSel));
        WriteRecord(Record([&](::Save& s) {
            s.gotBikes = {3, 0, 2};
            s.gotSuits = {4, 1};
        }));
        Enter(4);
        Save()->sv.bikeSel = c.bikeSel;
        Save()->sv.suitSel = c.suitSel;
        Press(c.button);
        const ::Save disk = Disk();
        EXPECT_EQ(disk.bikeSel, c.wantBike);
        EXPECT_EQ(disk.suitSel, c.wantSuit);
        EXPECT_EQ(Garage().bikeName->text(), c.name);
        EXPECT_EQ(Garage().power->text(), c.figures);
        // The rider wears the chosen suit: the shown rider is the template of that id.
        EXPECT_EQ(Garage().riderExist->name(),
                  std::string("Shown rider ") + Save()->svIn.suits[c.wantSuit].color);
        ExpectSeatedPair();
    }
}

TEST_F(GarageTest, TheOwnedListsFollowTheSaveAndTheBackKeyLeadsToTheMenu) {
    e.RegisterScene(0, "MainMenu", [](bp::Engine& eng) { AddSave(eng); });
    WriteRecord(Record([](::Save& s) {
        s.gotBikes = {5, 1, 3};
        s.gotSuits = {0, 2};
    }));
    Enter(4);
    std::vector<int32_t> bikes, suits;
    for (const Bike& b : Garage().setBikes) bikes.push_back(b.id);
    for (const Suit& s : Garage().setSuits) suits.push_back(s.id);
    EXPECT_EQ(bikes, (std::vector<int32_t>{1, 3, 5}));
    EXPECT_EQ(suits, (std::vector<int32_t>{0, 2}));
    EXPECT_EQ(Garage().setBikes[0].name, "SAMURAI 1000 TOUR");

    PressKey(bp::Key::Escape);
    Frames(1);
    EXPECT_EQ(e.activeSceneIndex(), 0);
}

}  // namespace
