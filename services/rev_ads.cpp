/*
 * Pays coins for watching a rewarded advert and ties the gift to the day text kept in the save.
 * The request leaves the watch button off until RewReady unlocks it; REV_ADS then shows the
 * advert, and GetReward records the day and pays. Start has to run first, because RewReady and
 * GetReward use the save and localization pointers it finds.
 */
#include "services/rev_ads.h"

#include "audio/audio_manager.h"
#include "data/save_system.h"
#include "localization/localization_manager.h"
#include "platform/clock.h"
#include "engine/engine.h"
#include "engine/ui.h"

void RevAds::Start() {
    localizationManager = engine().FindComponentWithTag<LocalizationManager>("LocalizationManager");
    giftPan->SetActive(false);
    loadPan->SetActive(false);
    SV = engine().FindComponentWithTag<SaveSystem>("SaveSystem");

    engine().log().Write("Today: " + engine().clock().TodayText());
    engine().log().Write("Last REWARDS: " + SV->sv.lastRewAds);
    if (TakenToday()) button->interactable = false;
}

bool RevAds::TakenToday() const { return SV->sv.lastRewAds == engine().clock().TodayText(); }

void RevAds::OpenLoad() {
    loadPan->SetActive(true);
    button2->interactable = false;
    ads->LoadAd();
}

void RevAds::RewReady() {
    // The gift may have been taken since the advert was requested, so the day is checked again
    // here.
    if (TakenToday()) {
        button2->interactable = false;
        return;
    }
    button2->interactable = true;
    loadText->SetText(localizationManager->GetLocalizedValue("GETGIFTTEXT"));
}

void RevAds::REV_ADS() { ads->ShowRewardedAd(); }

void RevAds::GetReward() {
    const auto entries = static_cast<int32_t>(SV->sv.chapters.size());
    SV->sv.lastRewAds = engine().clock().TodayText();
    SV->svSave();
    // Taken for today: the gift button greys at once, not only at the screen's next start.
    button->interactable = false;
    giftPan->SetActive(true);
    // The step is paid once even with no chapter entries; with two entries it is 1000 * (2 + 1) =
    // 3000.
    const int32_t amount = kGiftStep * (entries + 1);
    giftText->SetText(localizationManager->GetLocalizedValue("GIFT") + "\r\n" +
                      std::to_string(amount) + "$");
    SV->sv.coins = SaturatedAdd(SV->sv.coins, amount);
    AudioManager::PlaySound("Money");
    SV->svSave();
}
