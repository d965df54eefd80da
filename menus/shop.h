#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/save_in.h"
#include "engine/component.h"
#include "engine/prefab.h"

namespace bp {
class Button;
class GameObject;
class Text;
}  // namespace bp
class LocalizationManager;
class SaveSystem;

// The shop: sells, for coins, the bikes and suits the player does not own yet. Two modes,
// suits and bikes, each showing one item of its sale list (the rider in that suit, or the bike)
// with its figures beside localized captions; next and previous step through the list, buy
// buys the shown item when the coins suffice.
class Shop final : public bp::Component {
  public:
    // Orders the sale lists by price: 1 when xx costs more than yy, -1 when less, 0 when the
    // same. The lists are sorted stably, so equal prices keep catalogue order.
    class BikeCompare {
      public:
        int32_t Compare(const Bike& xx, const Bike& yy) const;
    };
    class SuitCompare {
      public:
        int32_t Compare(const Suit& xx, const Suit& yy) const;
    };

    LocalizationManager* localizationManager = nullptr;  // found on start by tag
    SaveSystem* SV = nullptr;                            // found on start by tag
    std::vector<Suit> shSuits;                           // suits on sale, by price
    std::vector<Bike> shBikes;                           // bikes on sale, by price
    std::vector<bp::PrefabRef> bike;       // one template per catalogue bike, by id; scene-set
    std::vector<bp::PrefabRef> rider;      // one template per catalogue suit, by id; scene-set
    bp::GameObject* bikeExist = nullptr;   // the bike shown (a placeholder at first)
    bp::GameObject* riderExist = nullptr;  // the rider shown (a placeholder at first)
    int32_t countS = 0;                    // position of the shown suit in shSuits
    int32_t countB = 0;                    // position of the shown bike in shBikes
    bp::Text* priceText = nullptr;         // the shown item's figures, one per line
    bp::Text* priceTextTable = nullptr;    // their captions
    bp::Text* priceTextEmpty = nullptr;    // "nothing on sale in this mode"
    bp::Button* buyButton = nullptr;
    bp::Button* nextButton = nullptr;
    bp::Button* prevButton = nullptr;
    bp::Button* suitsButton = nullptr;
    bp::Button* bikesButton = nullptr;
    bp::GameObject* buyPanel = nullptr;  // the purchase notice, hidden on start
    bp::Text* buyText = nullptr;
    std::string mode;  // "suit" or "bike"
    // Shown while the shown item is owned: bought here since the shop started. Scene-set.
    bp::GameObject* ownedMark = nullptr;
    // Under a buy button greyed for want of coins: how many more it takes. Scene-set.
    bp::Text* missingCoins = nullptr;
    // Asks before a purchase dearer than kConfirmAbove: the item, its price, buy and cancel.
    // Scene-set; hidden on start.
    bp::GameObject* confirmPanel = nullptr;
    bp::Text* confirmTitle = nullptr;
    bp::Text* confirmItem = nullptr;
    bp::Text* confirmPrice = nullptr;
    // The purchase notice's button that chooses the item just bought. Scene-set.
    bp::Text* rideText = nullptr;

    static constexpr int32_t kConfirmAbove = 3000;  // coins

    // Where the shown rider and bike stand.
    static constexpr bp::Vec3 kRiderAt{0, -3, 0};
    static constexpr bp::Vec3 kBikeAt{0, -6, 0};

    void Start() override;
    void SuitMode();
    void BikeMode();
    void NextButton();
    void PrevButton();
    void BuyButton();
    void NextSuit();
    void PrevSuit();
    void NextBike();
    void PrevBike();
    void BuySuit();
    void BuyBike();
    // Hides the purchase notice (its own button).
    void CloseBuyPanel();
    // The confirm panel's buttons: buy the shown item, or leave it.
    void ConfirmBuy();
    void CancelBuy();
    // Chooses the item bought last for riding, as the garage does, and saves; false when
    // nothing has been bought here.
    bool ChooseBought();

  private:
    // The text of key in the loaded language (the key itself with no localization component).
    std::string GetLocalizedValue(const std::string& key) const;
    bool Empty() const;
    void EnterMode(bool bikes);
    void Step(int step);
    void ShowFigures();  // figures, captions and the buy button of the item at the position
    void ShowItem();
    void ClearShown();
    bool OwnsShown() const;
    void BuyShown();  // BuyBike or BuySuit, by the mode
    int32_t ShownPrice() const;
    std::string ShownName() const;  // as the purchase notice names it
    std::string MoreCoins(int32_t missing) const;
    bool Pay(int32_t id, int32_t price, std::vector<int32_t>& owned);
    void Bought(bool bike, int32_t id);

    bool boughtBike_ = false;
    int32_t boughtId_ = -1;  // the item bought last, -1 before any purchase
};
