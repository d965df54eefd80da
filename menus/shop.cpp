/*
 * Sells the bikes and suits the player does not own yet. Start builds one price-sorted list per
 * kind, mode picks the list in use, and countB and countS hold the place in each. Every change of
 * mode or item refreshes the figures and swaps the displayed clone. Purchases run from BuyButton,
 * through a confirmation if needed, to BuyShown and then Pay, which alone takes coins;
 * ChooseBought can afterwards select the item bought last.
 */
#include "menus/shop.h"

#include <algorithm>

#include "audio/audio_manager.h"
#include "data/save_system.h"
#include "localization/filled_text.h"
#include "localization/localization_manager.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/ui.h"

namespace {

constexpr const char* kSuit = "suit";
constexpr const char* kBike = "bike";

// Compares instead of subtracting, so prices far apart cannot overflow. Equal prices give 0, which
// lets the stable sort keep their catalogue order.
template <class T>
int32_t ByPrice(const T& xx, const T& yy) {
    if (xx.price > yy.price) return 1;
    if (xx.price < yy.price) return -1;
    return 0;
}

bool Owns(const std::vector<int32_t>& ids, int32_t id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// The catalogue items whose ids are not owned, in catalogue order, then sorted stably.
template <class T, class Cmp>
void BuildSaleList(const std::vector<T>& catalogue, const std::vector<int32_t>& owned,
                   std::vector<T>& list, const Cmp& cmp) {
    for (const T& item : catalogue)
        if (!Owns(owned, item.id)) list.push_back(item);
    std::stable_sort(list.begin(), list.end(),
                     [&cmp](const T& a, const T& b) { return cmp.Compare(a, b) < 0; });
}

// Steps a position through n items, wrapping at both ends.
int32_t Wrapped(int32_t position, int step, int32_t n) {
    // With n = 3, a step of 1 from 2 gives 3 and wraps to 0, and a step of -1 from 0 gives -1 and
    // wraps to 2. n must be at least 1; Step returns early on an empty list.
    int32_t q = position + step;
    if (q > n - 1) q = 0;
    if (q < 0) q = n - 1;
    return q;
}

void SetInteractable(bp::Button* b, bool on) {
    if (b) b->interactable = on;
}

void SetText(bp::Text* t, const std::string& s) {
    if (t) t->SetText(s);
}

}  // namespace

int32_t Shop::BikeCompare::Compare(const Bike& xx, const Bike& yy) const { return ByPrice(xx, yy); }
int32_t Shop::SuitCompare::Compare(const Suit& xx, const Suit& yy) const { return ByPrice(xx, yy); }

void Shop::Start() {
    localizationManager = engine().FindComponentWithTag<LocalizationManager>("LocalizationManager");
    if (buyPanel) buyPanel->SetActive(false);
    if (confirmPanel) confirmPanel->SetActive(false);
    if (ownedMark) ownedMark->SetActive(false);
    SetText(missingCoins, "");
    SV = engine().FindComponentWithTag<SaveSystem>("SaveSystem");
    if (!SV) {
        engine().log().Warn("shop", "no SaveSystem in the scene; the shop sells nothing");
        return;
    }
    // The lists are copies made once here, and must be filled before SuitMode shows the first
    // item. Later purchases change gotSuits and gotBikes but not these lists.
    BuildSaleList(SV->svIn.suits, SV->sv.gotSuits, shSuits, SuitCompare{});
    BuildSaleList(SV->svIn.bikes, SV->sv.gotBikes, shBikes, BikeCompare{});
    SuitMode();
}

std::string Shop::GetLocalizedValue(const std::string& key) const {
    return localizationManager ? localizationManager->GetLocalizedValue(key) : key;
}

bool Shop::Empty() const { return mode == kBike ? shBikes.empty() : shSuits.empty(); }

void Shop::SuitMode() { EnterMode(false); }
void Shop::BikeMode() { EnterMode(true); }

void Shop::EnterMode(bool bikes) {
    // The current mode's own button is disabled. Mode and buttons change even without a
    // SaveSystem, while the item display needs one. The positions are not reset, so a return to a
    // mode shows the item it was left on.
    SetInteractable(suitsButton, bikes);
    SetInteractable(bikesButton, !bikes);
    mode = bikes ? kBike : kSuit;
    if (!SV) return;
    if (Empty()) {
        SetText(priceText, "");
        SetText(priceTextTable, "");
        SetText(priceTextEmpty,
                bikes ? GetLocalizedValue("NO BIKES") : GetLocalizedValue("NO SUITS"));
        SetInteractable(prevButton, false);
        SetInteractable(nextButton, false);
        SetInteractable(buyButton, false);
        if (ownedMark) ownedMark->SetActive(false);
        SetText(missingCoins, "");
        // Removes the clone left from the other mode, since ShowItem is not reached for an empty
        // list.
        ClearShown();
        return;
    }
    ShowFigures();
    SetInteractable(prevButton, true);
    SetInteractable(nextButton, true);
    ShowItem();
}

void Shop::NextButton() {
    if (mode == kBike)
        NextBike();
    else if (mode == kSuit)
        NextSuit();
}

void Shop::PrevButton() {
    if (mode == kBike)
        PrevBike();
    else if (mode == kSuit)
        PrevSuit();
}

// A dear purchase asks first; one that cannot go through (owned, or short of coins) goes
// straight on to the buy, which refuses it.
void Shop::BuyButton() {
    // The order of tests matters: ShownPrice indexes the current list, so SV and Empty come first.
    // A price equal to kConfirmAbove is bought without asking.
    const bool dear = SV && !Empty() && ShownPrice() > kConfirmAbove;
    if (confirmPanel && dear && !OwnsShown() && SV->sv.coins >= ShownPrice()) {
        SetText(confirmTitle,
                GetLocalizedValue(mode == kBike ? "CONFIRM BIKE" : "CONFIRM SUIT"));
        SetText(confirmItem, ShownName());
        SetText(confirmPrice, std::to_string(ShownPrice()));
        confirmPanel->SetActive(true);
        return;
    }
    BuyShown();
}

void Shop::ConfirmBuy() {
    if (confirmPanel) confirmPanel->SetActive(false);
    // Pay checks ownership and coins again, so the confirmation itself grants nothing.
    BuyShown();
}

void Shop::BuyShown() {
    if (mode == kBike)
        BuyBike();
    else if (mode == kSuit)
        BuySuit();
}

void Shop::CancelBuy() {
    if (confirmPanel) confirmPanel->SetActive(false);
}

// All four steps share one body, where mode and not the method's name decides which position
// moves.
void Shop::NextSuit() { Step(1); }
void Shop::PrevSuit() { Step(-1); }
void Shop::NextBike() { Step(1); }
void Shop::PrevBike() { Step(-1); }

void Shop::Step(int step) {
    if (!SV || Empty()) return;
    if (mode == kBike)
        countB = Wrapped(countB, step, static_cast<int32_t>(shBikes.size()));
    else
        countS = Wrapped(countS, step, static_cast<int32_t>(shSuits.size()));
    ShowFigures();
    ShowItem();
}

// Asks the save record, because an item bought during this visit is still in the sale list. Needs
// SV and a list that is not empty, as do ShownPrice and ShownName.
bool Shop::OwnsShown() const {
    return mode == kBike ? Owns(SV->sv.gotBikes, shBikes[countB].id)
                         : Owns(SV->sv.gotSuits, shSuits[countS].id);
}

int32_t Shop::ShownPrice() const {
    return mode == kBike ? shBikes[countB].price : shSuits[countS].price;
}

std::string Shop::ShownName() const {
    if (mode == kBike) return shBikes[countB].name;
    return GetLocalizedValue(shSuits[countS].color) + " " + GetLocalizedValue("SUIT");
}

std::string Shop::MoreCoins(int32_t missing) const {
    const std::string language = localizationManager ? localizationManager->currentLanguage : "";
    std::string text;
    // The wording follows the language's plural form for the number; without a localization
    // manager the language is passed as an empty string.
    switch (PluralFor(language, missing)) {
        case PluralForm::One: text = GetLocalizedValue("MORE COINS ONE"); break;
        case PluralForm::Few: text = GetLocalizedValue("MORE COINS FEW"); break;
        case PluralForm::Many: text = GetLocalizedValue("MORE COINS MANY"); break;
    }
    return FillIn(text, "n", std::to_string(missing));
}

void Shop::ShowFigures() {
    const int32_t coins = SV->sv.coins;
    const bool owned = OwnsShown();
    if (mode == kBike) {
        const Bike& b = shBikes[countB];
        SetInteractable(buyButton, coins >= b.price && !owned);
        SetText(priceText, b.name + "\r\n" + std::to_string(b.power) + "\r\n" +
                               std::to_string(b.maxSpeed) + "\r\n" + std::to_string(b.price));
        SetText(priceTextTable, GetLocalizedValue("BIKE TABLE"));
    } else {
        const Suit& s = shSuits[countS];
        SetInteractable(buyButton, coins >= s.price && !owned);
        SetText(priceText, GetLocalizedValue(s.color) + "\r\n" + std::to_string(s.price));
        SetText(priceTextTable, GetLocalizedValue("SUIT TABLE"));
    }
    SetText(priceTextEmpty, "");
    if (ownedMark) ownedMark->SetActive(owned);
    const int32_t price = ShownPrice();
    // With 350 coins and a price of 500 the text is made for 150. An owned item shows nothing
    // here, however few coins are left.
    SetText(missingCoins, !owned && coins < price ? MoreCoins(price - coins) : "");
}

void Shop::ClearShown() {
    bp::Engine& e = engine();
    if (riderExist) e.DestroyImmediate(*riderExist);
    if (bikeExist) e.DestroyImmediate(*bikeExist);
    // Cleared so that a second call does not destroy the same objects again.
    riderExist = bikeExist = nullptr;
}

void Shop::ShowItem() {
    // The old clone goes first, because the new one is found by tag and a leftover could be found
    // in its place.
    ClearShown();
    bp::Engine& e = engine();
    if (mode == kBike) {
        // Templates are indexed by catalogue id, not by place in the sorted list: if the cheapest
        // bike has id 4, position 0 shows bike[4]. An id without a template leaves the stand empty
        // while the figures stay.
        const int32_t id = shBikes[countB].id;
        if (id < 0 || id >= static_cast<int32_t>(bike.size())) return;
        e.Instantiate(bike[id], kBikeAt);
        bikeExist = e.FindWithTag("bikeExist");
    } else {
        const int32_t id = shSuits[countS].id;
        if (id < 0 || id >= static_cast<int32_t>(rider.size())) return;
        e.Instantiate(rider[id], kRiderAt);
        riderExist = e.FindWithTag("Rider");
    }
}

void Shop::BuySuit() {
    if (!SV || shSuits.empty()) return;
    const Suit& s = shSuits[countS];
    if (!Pay(s.id, s.price, SV->sv.gotSuits)) return;
    // Recorded before the texts are looked up, so ChooseBought knows the purchase even if a lookup
    // fails.
    Bought(false, s.id);
    SetText(buyText, GetLocalizedValue("YOU BOUGHT") + ShownName() + "!");
    SetText(rideText, GetLocalizedValue("RIDE IN IT"));
    AudioManager::PlaySound("Money");
}

void Shop::BuyBike() {
    if (!SV || shBikes.empty()) return;
    const Bike& b = shBikes[countB];
    if (!Pay(b.id, b.price, SV->sv.gotBikes)) return;
    Bought(true, b.id);
    SetText(buyText, GetLocalizedValue("YOU BOUGHT") + ShownName() + "!");
    SetText(rideText, GetLocalizedValue("RIDE IT"));
    AudioManager::PlaySound("Money");
}

// Takes the price, adds the id to the owned list and saves; then the screen follows before
// any text is looked up (a lookup may fail): the coins left, the shown item marked owned with
// nothing more to buy, and the notice. The shown item stays listed after a purchase, so an id
// already owned buys nothing; nor do coins short of the price.
bool Shop::Pay(int32_t id, int32_t price, std::vector<int32_t>& owned) {
    // Both refusals come before any change, so a false return leaves coins and ownership as they
    // were. Coins equal to the price are enough and leave 0.
    if (Owns(owned, id) || SV->sv.coins < price) return false;
    SV->sv.coins -= price;
    owned.push_back(id);
    // Saved after both changes, so the written record holds the payment together with the item.
    SV->svSave();
    SV->ShowCoins();
    SetInteractable(buyButton, false);
    if (ownedMark) ownedMark->SetActive(true);
    SetText(missingCoins, "");
    if (buyPanel) buyPanel->SetActive(true);
    return true;
}

void Shop::Bought(bool bike, int32_t id) {
    // Kept apart from the shown position, so stepping to another item does not change what
    // ChooseBought selects.
    boughtBike_ = bike;
    boughtId_ = id;
}

void Shop::CloseBuyPanel() {
    if (buyPanel) buyPanel->SetActive(false);
}

bool Shop::ChooseBought() {
    // A negative id means there is no purchase to select. The id is not cleared afterwards, so a
    // repeated call selects the same item again and still returns true.
    if (!SV || boughtId_ < 0) return false;
    (boughtBike_ ? SV->sv.bikeSel : SV->sv.suitSel) = boughtId_;
    SV->svSave();
    return true;
}
