// The shop in its real scene: the sale lists and their order, the two modes, stepping, the buy
// button's coin rule, the purchase, and a bought item that cannot be bought again.

#include "menus/shop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menus/menu_test_util.h"
#include "engine/audio_device.h"
#include "platform/prefs.h"
#include "scenes/scenes.h"

namespace {

class ShopTest : public menu_test::EngineFixture {
  protected:
    // The tests compare English texts, so the language is set before any scene is built. Tests
    // that need another one set it again before they enter.
    ShopTest() {
        e.prefs().SetString("Language", "en_US");
        e.RegisterScene(7, "Shop", bp::BuildShopScene);
    }

    // The component belongs to the loaded scene, so ask for it again after each EnterWith instead
    // of keeping the reference.
    Shop& TheShop() {
        bp::GameObject* o = e.Find("Shop");
        EXPECT_TRUE(o);
        return *o->GetComponent<Shop>();
    }
    // The marker keeps a missing object or text apart from an empty label, which several tests
    // expect.
    std::string TextOf(const char* name) {
        bp::GameObject* o = e.Find(name);
        return o && o->GetComponent<bp::Text>() ? o->GetComponent<bp::Text>()->text() : "<none>";
    }
    // False for a name that is not found as well as for a greyed button.
    bool Interactable(const char* button) {
        bp::GameObject* o = e.Find(button);
        return o && o->GetComponent<bp::Button>()->interactable;
    }
    // What stands on the podium: the names of the shown objects.
    std::vector<std::string> Shown() {
        std::vector<std::string> out;
        // Both tags are searched in either mode, so comparing the whole list also shows that
        // nothing from the other mode is left standing. Suits come before bikes.
        for (const char* tag : {"Rider", "bikeExist"})
            for (bp::GameObject* o : e.FindGameObjectsWithTag(tag)) out.push_back(o->name());
        return out;
    }
    // Writes the record before the scene loads, so that the shop starts from it. All other fields
    // are those of a first start, with suit 0 and bike 3 owned; the extra change runs after the
    // coins are set and can override them.
    void EnterWith(int32_t coins, const std::function<void(::Save&)>& more = {}) {
        WriteRecord(Record([&](::Save& s) {
            s.coins = coins;
            if (more) more(s);
        }));
        Enter(7);
    }
};

TEST_F(ShopTest, ANewPlayerSeesTheOtherSuitsAndBikesByPriceAndStepsRoundThem) {
    EnterWith(0);
    // Suit mode first: every suit but the owned BLACK, at one price, in catalogue order.
    const std::vector<std::string> suits = {"Red", "Silver", "Green", "Blue", "Yellow"};
    EXPECT_EQ(TheShop().mode, "suit");
    EXPECT_FALSE(Interactable("SuitsButton"));
    EXPECT_TRUE(Interactable("BikesButton"));
    EXPECT_EQ(TextOf("PriceTextTable"), "Color:\r\nPrice:");
    EXPECT_EQ(TextOf("PriceTextEmpty"), "");
    // The loop goes one past the end: with five suits, i = 5 wraps to index 0 and expects Red
    // again.
    for (size_t i = 0; i <= suits.size(); ++i) {
        SCOPED_TRACE(i);
        const std::string& want = suits[i % suits.size()];  // next on the last shows the first
        EXPECT_EQ(TextOf("PriceText"), want + "\r\n5000");
        // The name on the podium is built from the list entry's own colour field, so the expected
        // value is taken from there and not from the label.
        EXPECT_EQ(Shown(), std::vector<std::string>{"Shown rider " +
                                                    TheShop().shSuits[i % suits.size()].color});
        Press("NextButton");
    }
    // Six presses of next have left the second suit showing, so the first step back reaches Red
    // and the second wraps to Yellow.
    Press("PrevButton");
    Press("PrevButton");
    EXPECT_EQ(TextOf("PriceText"), "Yellow\r\n5000") << "previous on the first shows the last";

    Press("BikesButton");
    EXPECT_EQ(TheShop().mode, "bike");
    EXPECT_TRUE(Interactable("SuitsButton"));
    EXPECT_FALSE(Interactable("BikesButton"));
    EXPECT_EQ(TextOf("PriceTextTable"), "Model:\r\nPower:\r\nTop speed:\r\nPrice:");
    // The four lines of each entry answer the four headings above: model, power, top speed and
    // price. Prices rise from 40000 to 500000, which is the order on sale, and the bike owned from
    // the start is not among them.
    const std::vector<std::string> bikes = {
        "CLASSIC 600\r\n100\r\n200\r\n40000", "SAMURAI 1000 TOUR\r\n140\r\n260\r\n100000",
        "SPEEDSTER 750\r\n150\r\n280\r\n130000", "THUNDER 1000\r\n180\r\n320\r\n150000",
        "HELL'S CRUISER\r\n300\r\n350\r\n500000"};
    for (size_t i = 0; i <= bikes.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(TextOf("PriceText"), bikes[i % bikes.size()]);
        // The model is the text before the first line break, so the first entry gives "CLASSIC
        // 600".
        const std::string name =
            bikes[i % bikes.size()].substr(0, bikes[i % bikes.size()].find('\r'));
        EXPECT_EQ(Shown(), std::vector<std::string>{"Shown bike " + name});
        Press("NextButton");
    }
    Press("PrevButton");
    Press("PrevButton");
    EXPECT_EQ(TextOf("PriceText"), bikes.back());
}

TEST_F(ShopTest, TheComparersOrderByPriceAndTheSortKeepsEqualPricesInCatalogueOrder) {
    const Shop::BikeCompare bikes;
    const Shop::SuitCompare suits;
    struct Case {
        int32_t xx, yy, want;
    };
    // The comparers must return exactly 1, -1 or 0, not just a number of the right sign.
    for (const Case c : {Case{2, 1, 1}, Case{1, 2, -1}, Case{7, 7, 0}}) {
        Bike a, b;
        a.price = c.xx;
        b.price = c.yy;
        Suit s, t;
        s.price = c.xx;
        t.price = c.yy;
        EXPECT_EQ(bikes.Compare(a, b), c.want);
        EXPECT_EQ(suits.Compare(s, t), c.want);
    }
    // Owned suits in the middle of the catalogue leave the rest in catalogue order.
    EnterWith(0, [](::Save& s) { s.gotSuits = {0, 2, 4}; });
    // Suits all cost 5000, so the sort sees nothing but ties here, and the ids come out as 1, 3, 5
    // only if it leaves ties in place.
    std::vector<int32_t> ids;
    for (const Suit& s : TheShop().shSuits) ids.push_back(s.id);
    EXPECT_EQ(ids, (std::vector<int32_t>{1, 3, 5}));
}

TEST_F(ShopTest, BuyIsOpenExactlyWhenTheCoinsCoverThePrice) {
    struct Case {
        int32_t coins;
        bool bikes;
        bool open;
    };
    // Each price is tried with exactly enough coins and with one too few: 5000 for the first suit,
    // 40000 for the cheapest bike.
    for (const Case c : {Case{5000, false, true}, Case{4999, false, false}, Case{40000, true, true},
                         Case{39999, true, false}}) {
        SCOPED_TRACE(std::to_string(c.coins) + (c.bikes ? " bike" : " suit"));
        EnterWith(c.coins);
        if (c.bikes) Press("BikesButton");
        EXPECT_EQ(Interactable("BuyButton"), c.open);
        Press("NextButton");  // a dearer bike, an equal suit
        // With 40000 coins the next bike, at 100000, is out of reach, while the next suit costs
        // the same 5000 as the first.
        EXPECT_EQ(Interactable("BuyButton"), c.open && !c.bikes);
        Press("PrevButton");
        EXPECT_EQ(Interactable("BuyButton"), c.open);
        Press("BuyButton");
        EXPECT_EQ(e.Find("ConfirmPanel")->activeSelf(), c.open) << "asked only when it can buy";
        if (c.open) Press("ConfirmBuyButton");
        // The direct call goes past the greyed button. After a purchase it is a second attempt on
        // an owned item with no coins; otherwise it is a first attempt with too few. Neither may
        // change the coins.
        TheShop().BuyButton();  // nor does the operation itself when the coins fall short
        EXPECT_EQ(Save()->sv.coins, c.open ? 0 : c.coins);
        if (c.open) {
            EXPECT_EQ(Disk().coins, 0);
        }
    }
}

TEST_F(ShopTest, WithEverySuitOwnedSuitModeIsEmptyAndTheBikesStillSell) {
    // Ids 0 to 5 are the whole suit catalogue. The coins would pay for any suit, so the greyed buy
    // button is due to the empty list and not to a lack of money.
    EnterWith(100000, [](::Save& s) { s.gotSuits = {0, 1, 2, 3, 4, 5}; });
    EXPECT_EQ(TextOf("PriceTextEmpty"), "You own every suit!");
    EXPECT_EQ(TextOf("PriceText"), "");
    EXPECT_EQ(TextOf("PriceTextTable"), "");
    for (const char* b : {"PrevButton", "NextButton", "BuyButton"})
        EXPECT_FALSE(Interactable(b)) << b;
    EXPECT_TRUE(Shown().empty()) << "the placeholder is gone and nothing replaces it";

    Press("BikesButton");
    EXPECT_EQ(TextOf("PriceTextEmpty"), "");
    for (const char* b : {"PrevButton", "NextButton", "BuyButton"})
        EXPECT_TRUE(Interactable(b)) << b;
    EXPECT_EQ(Shown(), std::vector<std::string>{"Shown bike CLASSIC 600"});

    // A switch away and back shows the bike shown before.
    Press("NextButton");
    // Bikes keep their own position, countB, which a visit to suit mode must not reset; after one
    // step it stays at 1.
    Press("SuitsButton");
    EXPECT_TRUE(Shown().empty());
    Press("BikesButton");
    EXPECT_EQ(TheShop().countB, 1);
    EXPECT_EQ(Shown(), std::vector<std::string>{"Shown bike SAMURAI 1000 TOUR"});
}

TEST_F(ShopTest, EveryBikeOwnedShowsNoBikes) {
    // These are the five bikes on sale and the one owned from the start, so the bike list has
    // nothing left to show.
    EnterWith(0, [](::Save& s) { s.gotBikes = {0, 1, 2, 3, 4, 5}; });
    Press("BikesButton");
    EXPECT_EQ(TextOf("PriceTextEmpty"), "You own every bike!");
    for (const char* b : {"PrevButton", "NextButton", "BuyButton"})
        EXPECT_FALSE(Interactable(b)) << b;
    EXPECT_TRUE(Shown().empty());
}

TEST_F(ShopTest, BuyingABikePaysAddsItSavesAndCannotBeRepeated) {
    // The coins match the price of the cheapest bike exactly, so the purchase leaves 0.
    EnterWith(40000);
    Press("BikesButton");
    EXPECT_EQ(TextOf("Coins"), "$40000");
    EXPECT_FALSE(e.Find("BuyPanel")->activeSelf());
    EXPECT_FALSE(e.Find("OwnedMark")->activeSelf());
    Press("BuyButton");
    Press("ConfirmBuyButton");

    const ::Save disk = Disk();
    EXPECT_EQ(disk.coins, 0);
    // The new id goes behind those already owned and the list is not sorted: CLASSIC 600 is bike
    // 2, which follows the starting bike 3.
    EXPECT_EQ(disk.gotBikes, (std::vector<int32_t>{3, 2}));
    EXPECT_EQ(disk.bikeSel, 3) << "choosing is the garage's business";
    EXPECT_TRUE(e.Find("BuyPanel")->activeSelf());
    EXPECT_EQ(TextOf("BuyText"), "You bought: CLASSIC 600!");
    EXPECT_EQ(e.audio().CountPlayed("Money"), 1u);
    EXPECT_EQ(TextOf("Coins"), "$0") << "the coins left, not the coins at start";
    EXPECT_EQ(Shown(), std::vector<std::string>{"Shown bike CLASSIC 600"})
        << "the bought bike stays shown";
    EXPECT_TRUE(e.Find("OwnedMark")->activeSelf());
    EXPECT_FALSE(Interactable("BuyButton"));

    Press("BuyPanelClose");
    EXPECT_FALSE(e.Find("BuyPanel")->activeSelf());

    // With coins enough for it again, the bought bike still cannot be bought twice: neither
    // after stepping round to it nor by the operation itself.
    Save()->sv.coins = 500000;
    // The bought bike stays in the list until the scene is loaded again. It still has five
    // entries, so five steps come back to the same bike; with four they would end one further on.
    for (int i = 0; i < 5; ++i) Press("NextButton");
    EXPECT_EQ(TextOf("PriceText"), "CLASSIC 600\r\n100\r\n200\r\n40000");
    EXPECT_FALSE(Interactable("BuyButton"));
    EXPECT_TRUE(e.Find("OwnedMark")->activeSelf());
    // Both operations are called past the greyed button, because each has to refuse an owned bike
    // by itself. The single "Money" sound below confirms that no second sale took place.
    TheShop().BuyButton();
    TheShop().BuyBike();
    EXPECT_EQ(Save()->sv.coins, 500000);
    EXPECT_EQ(Save()->sv.gotBikes, (std::vector<int32_t>{3, 2}));
    EXPECT_EQ(Disk().gotBikes, (std::vector<int32_t>{3, 2}));
    EXPECT_EQ(e.audio().CountPlayed("Money"), 1u);
    // 500000 coins cover the next bike at 100000, so its button opens again: the block belongs to
    // the item, not to the shop.
    Press("NextButton");
    EXPECT_FALSE(e.Find("OwnedMark")->activeSelf());
    EXPECT_TRUE(Interactable("BuyButton")) << "the next bike is still on sale";
}

TEST_F(ShopTest, BuyingASuitNamesItsColourInEitherLanguage) {
    struct Case {
        const char* language;
        const char* text;
    };
    for (const Case c :
         {Case{"en_US", "You bought: Red suit!"}, Case{"ru_RU", "Вы купили: Красный костюм!"}}) {
        SCOPED_TRACE(c.language);
        // Set before entering, so that the scene is built and filled in this language.
        e.prefs().SetString("Language", c.language);
        EnterWith(6000);
        Press("BuyButton");
        Press("ConfirmBuyButton");
        EXPECT_EQ(TextOf("BuyText"), c.text);
        // 6000 coins less 5000 for the suit. EnterWith writes a fresh record for each case, so the
        // first purchase does not carry over into the second.
        EXPECT_EQ(Disk().coins, 1000);
        EXPECT_EQ(Disk().gotSuits, (std::vector<int32_t>{0, 1}));
        EXPECT_EQ(Disk().suitSel, 0);
    }
}

// A dear purchase waits for the player's word, given by the panel's buttons, by Return or
// Space (a gamepad's A arrives as Return), or withheld by Cancel or the back key, which then
// closes the panel and stays in the shop.
TEST_F(ShopTest, ADearPurchaseAsksFirstAndEveryWayOfAnsweringIsHeard) {
    struct Case {
        const char* answer;  // a button's name, or a key
        bool buys;
    };
    for (const Case c : {Case{"ConfirmBuyButton", true}, Case{"Return", true}, Case{"Space", true},
                         Case{"ConfirmCancelButton", false}, Case{"Escape", false}}) {
        SCOPED_TRACE(c.answer);
        EnterWith(45000);
        Press("BikesButton");
        Press("BuyButton");
        ASSERT_TRUE(e.Find("ConfirmPanel")->activeSelf());
        EXPECT_EQ(TextOf("ConfirmTitle"), "Buy this bike?");
        EXPECT_EQ(TextOf("ConfirmItem"), "CLASSIC 600");
        EXPECT_EQ(TextOf("ConfirmPrice"), "40000");
        EXPECT_EQ(Save()->sv.coins, 45000) << "nothing paid before the answer";
        EXPECT_EQ(Disk().coins, 45000) << "nor saved";
        // The names of the two buttons are no key names and give Unknown, so one column of the
        // table can hold both kinds of answer.
        const bp::Key key = bp::KeyFromName(c.answer);
        if (key != bp::Key::Unknown) {
            PressKey(key);
            Frames(1);
        } else {
            Press(c.answer);
        }
        EXPECT_FALSE(e.Find("ConfirmPanel")->activeSelf());
        EXPECT_EQ(e.activeSceneIndex(), 7) << "the back key closed the panel, not the shop";
        // 45000 less 40000 leaves 5000, and the owned bikes grow from one to two; a withheld
        // answer leaves both as they were.
        EXPECT_EQ(Save()->sv.coins, c.buys ? 5000 : 45000);
        EXPECT_EQ(e.Find("BuyPanel")->activeSelf(), c.buys);
        EXPECT_EQ(Save()->sv.gotBikes.size(), c.buys ? 2u : 1u);
        EXPECT_EQ(Interactable("BuyButton"), !c.buys) << "owned once bought";
    }
    // With the panel closed the back key leaves the shop as before.
    e.RegisterScene(0, "MainMenu", bp::BuildMainMenuScene);
    // The last case was answered with Escape and bought nothing, so neither panel is open and this
    // key reaches the shop itself.
    PressKey(bp::Key::Escape);
    Frames(2);
    EXPECT_EQ(e.activeSceneIndex(), 0);
}

TEST_F(ShopTest, APurchaseOfAFewThousandCoinsOrLessGoesThroughAtOnce) {
    EnterWith(5000);
    // A price equal to the limit still goes through without a question; only a higher one asks.
    // The price is changed after entering, when 5000 coins have already opened the button for the
    // listed 5000, and the purchase must charge the new price.
    TheShop().shSuits[0].price = Shop::kConfirmAbove;
    Press("BuyButton");
    EXPECT_FALSE(e.Find("ConfirmPanel")->activeSelf());
    EXPECT_TRUE(e.Find("BuyPanel")->activeSelf());
    EXPECT_EQ(Disk().coins, 5000 - Shop::kConfirmAbove);
}

// A greyed buy says how many coins it still wants, in the plural each language asks for;
// nothing when the coins suffice or the item is owned.
TEST_F(ShopTest, AGreyedBuySaysHowManyCoinsAreMissing) {
    struct Case {
        const char* language;
        int32_t coins;
        bool bikes;
        const char* text;
    };
    // The number is the price less the coins, so 4979 coins for a suit lack 21. English has one
    // form for 1 and another for the rest. Russian goes by the last digits: 1 and 21 share a form,
    // 2, 4 and 22 a second, and 5, 11, 12 and 40000 a third.
    const Case cases[] = {
        {"en_US", 4999, false, "1 more coin"},      {"en_US", 0, false, "5000 more coins"},
        {"en_US", 4979, false, "21 more coins"},    {"en_US", 5000, false, ""},
        {"en_US", 5000, true, "35000 more coins"},  {"ru_RU", 4999, false, "Ещё 1 монета"},
        {"ru_RU", 4998, false, "Ещё 2 монеты"},     {"ru_RU", 4996, false, "Ещё 4 монеты"},
        {"ru_RU", 4995, false, "Ещё 5 монет"},      {"ru_RU", 4989, false, "Ещё 11 монет"},
        {"ru_RU", 4988, false, "Ещё 12 монет"},     {"ru_RU", 4979, false, "Ещё 21 монета"},
        {"ru_RU", 4978, false, "Ещё 22 монеты"},    {"ru_RU", 0, true, "Ещё 40000 монет"},
        {"ru_RU", 9000, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + std::to_string(c.coins));
        e.prefs().SetString("Language", c.language);
        EnterWith(c.coins);
        if (c.bikes) Press("BikesButton");
        EXPECT_EQ(TextOf("MissingCoins"), c.text);
        // The text and the button must agree: the button is open exactly when there is nothing to
        // say.
        EXPECT_EQ(Interactable("BuyButton"), std::string(c.text).empty());
    }
    // Stepping follows the shown item; a purchase clears it.
    e.prefs().SetString("Language", "en_US");
    // 10000 coins lack 30000 for the first bike and 90000 for the second, but cover a suit. Buying
    // that suit leaves 5000, just enough for the next one.
    EnterWith(10000);
    Press("BikesButton");
    EXPECT_EQ(TextOf("MissingCoins"), "30000 more coins");
    Press("NextButton");
    EXPECT_EQ(TextOf("MissingCoins"), "90000 more coins");
    Press("SuitsButton");
    EXPECT_EQ(TextOf("MissingCoins"), "");
    Press("BuyButton");
    Press("ConfirmBuyButton");
    Press("BuyPanelClose");
    EXPECT_EQ(TextOf("MissingCoins"), "") << "owned now, though 5000 coins are left";
    Press("NextButton");
    EXPECT_EQ(TextOf("MissingCoins"), "");
    EXPECT_TRUE(Interactable("BuyButton"));
    // The position among the bikes was kept, so this is the second one again: 100000 less 5000.
    Press("BikesButton");
    EXPECT_EQ(TextOf("MissingCoins"), "95000 more coins") << "the bike shown last, for 5000 left";
}

// "Ride it" chooses what was just bought as the garage would, saves, and goes to the chapters.
TEST_F(ShopTest, RideItChoosesTheItemBoughtAndSaves) {
    // The button leads to scene 3, so that scene must be registered before it is pressed.
    e.RegisterScene(3, "ChapterSelect", bp::BuildChapterSelectScene);
    struct Case {
        bool bike;
        const char* label;
        int32_t bikeSel, suitSel;
    };
    // A bought bike becomes the chosen bike 2 and the suit stays 0; a bought suit becomes the
    // chosen suit 1 and the bike stays 3.
    for (const Case c : {Case{true, "Ride it", 2, 0}, Case{false, "Ride in it", 3, 1}}) {
        SCOPED_TRACE(c.label);
        EnterWith(45000);
        // On the second pass this also shows that the item bought in the first one is forgotten
        // once the shop is loaded anew.
        EXPECT_FALSE(TheShop().ChooseBought()) << "nothing bought yet";
        if (c.bike) Press("BikesButton");
        Press("BuyButton");
        Press("ConfirmBuyButton");
        EXPECT_EQ(TextOf("RideItButtonLabel"), c.label);
        EXPECT_EQ(Disk().bikeSel, 3) << "buying alone chooses nothing";
        Press("RideItButton");
        Frames(1);
        const ::Save disk = Disk();
        EXPECT_EQ(disk.bikeSel, c.bikeSel);
        EXPECT_EQ(disk.suitSel, c.suitSel);
        EXPECT_EQ(e.activeSceneIndex(), 3);
    }
    // The notice's own keys: Return rides, the back key only closes it.
    EnterWith(45000);
    Press("BikesButton");
    Press("BuyButton");
    // This Return answers the question about the price, and the purchase opens the notice, which
    // listens for Return as well. One press must not serve both panels.
    PressKey(bp::Key::Return);
    Frames(1);
    ASSERT_TRUE(e.Find("BuyPanel")->activeSelf()) << "the key that bought does not ride too";
    PressKey(bp::Key::Escape);
    Frames(1);
    EXPECT_FALSE(e.Find("BuyPanel")->activeSelf());
    EXPECT_EQ(e.activeSceneIndex(), 7);
    // The bike is bought, but closing the notice leaves the starting bike chosen.
    EXPECT_EQ(Disk().bikeSel, 3);
}

}  // namespace
