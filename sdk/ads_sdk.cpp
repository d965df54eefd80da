/*
 * Plays the part of an advert network: a load fills by setting or by chance, and a shown advert is
 * a UI overlay built from a small table of house adverts. An advert goes from LoadAd through
 * StartLoad to Deliver, which marks it loaded; Show then passes it to ShowOverlay, and CloseShown
 * takes it down. Outcomes come either from a sleeping loader thread that posts to the main thread
 * or, when latencyFrames is 0 or more, from Update on a fixed frame. The events for opening,
 * refusal, reward and closing are posted too, rather than raised inside the call that causes them.
 */
#include "sdk/ads_sdk.h"

#include <chrono>

#include "platform/device.h"
#include "engine/engine.h"
#include "engine/overlay_ui.h"
#include "engine/ui.h"

namespace bp {

namespace {

// The SDK's own words and its house adverts' copy, in the two languages it speaks.
struct AdWords {
    const char* tag;
    const char* rewardedTag;
    const char* rewardIn;  // then the seconds left and `seconds`
    const char* seconds;
    const char* rewardEarned;
};
constexpr AdWords kEnglish{"AD", "REWARDED AD", "Reward in ", " s", "Reward earned!"};
constexpr AdWords kRussian{"РЕКЛАМА", "РЕКЛАМА С НАГРАДОЙ", "Награда через ", " с",
                           "Награда получена!"};

struct HouseAd {
    const char* bike;  // the headline, and the art's name
    const char* line;
    const char* lineRu;
};
// ShowOverlay walks this table in order and starts again after the last row. A bike's name must
// match the name given to SetHouseArt exactly, or its art is not found.
constexpr HouseAd kHouseAds[] = {
    {"HELL'S CRUISER", "350 km/h of pure torque. In the shop now.",
     "350 км/ч чистой тяги. Уже в магазине."},
    {"THUNDER 1000", "Lift the front at 300. In the shop now.",
     "Вилли на 300 км/ч. Уже в магазине."},
    {"SAMURAI 1000 TOUR", "Long roads, long wheelies. In the shop now.",
     "Долгие дороги, долгие вилли. Уже в магазине."},
    {"SPEEDSTER 750", "Light, loud, hungry. In the shop now.",
     "Лёгкий, громкий, голодный. Уже в магазине."},
};

// Russian for Russian, Ukrainian and Belarusian devices, as the game itself chooses.
bool SpeaksRussian(const std::string& systemLanguage) {
    // Only the language part counts, so "ru" and "ru-RU" give the same answer; an empty or shorter
    // code matches nothing and gets English.
    const std::string code = systemLanguage.substr(0, 2);
    return code == "ru" || code == "uk" || code == "be";
}

using overlay::Stretch;

}  // namespace

// The full-screen house advert: blocks every press until its close button is used. An
// interstitial's close button counts down before it works; a rewarded advert can be closed at
// once, and its own countdown tells how long until the reward is earned.
class AdOverlay final : public Component {
public:
    AdsSdk* sdk = nullptr;
    const AdWords* words = &kEnglish;
    Text* countdown = nullptr;
    Button* close = nullptr;
    Text* rewardTimer = nullptr;  // rewarded adverts only
    float shown = 0;

    void Update() override {
        // Unscaled time keeps the countdown independent of the game's time scale.
        shown += engine().time().unscaledDeltaTime;
        // A reward timer exists only on rewarded adverts, so the pointer also tells the two kinds
        // apart.
        if (rewardTimer) {
            const float left = sdk->rewardSeconds - shown;
            // Time stays past the end on later frames, so the flag keeps the reward to one per
            // showing.
            if (left <= 0 && !sdk->rewardEarned()) sdk->EarnReward();
            // The whole part plus one rounds the time up: 4.2 seconds left reads 5 and 0.3 reads
            // 1, so the count does not show 0 while time remains.
            rewardTimer->SetText(sdk->rewardEarned()
                                     ? std::string(words->rewardEarned)
                                     : words->rewardIn + std::to_string(static_cast<int>(left) + 1) +
                                           words->seconds);
            countdown->SetText("X");
            // CloseShown takes down the overlay this component sits on, so nothing here is used
            // after it.
            if (engine().input().GetKeyDown(Key::Escape)) sdk->CloseShown();
            return;
        }
        const float left = sdk->closeDelaySeconds - shown;
        const bool ready = left <= 0;
        // The button's own handler does not look at the delay; this flag is what holds it back,
        // and the Escape key is held back by the same test below.
        close->interactable = ready;
        countdown->SetText(ready ? "X" : std::to_string(static_cast<int>(left) + 1));
        if (ready && engine().input().GetKeyDown(Key::Escape)) sdk->CloseShown();
    }
};

FullScreenAd::FullScreenAd(AdsSdk& sdk, Kind kind, std::string unitId)
    : sdk_(sdk), kind_(kind), unitId_(std::move(unitId)) {}

// A call during a load or while the advert is on screen is ignored and raises no event of its own.
// Otherwise the advert counts as not loaded until the new outcome arrives, even if it was ready
// before. It must be owned by a shared_ptr, as those from CreateInterstitial and CreateRewarded
// are, because shared_from_this needs one.
void FullScreenAd::LoadAd(const AdRequest&) {
    if (loading_ || showing_) return;
    loaded_ = false;
    loading_ = true;
    sdk_.StartLoad(shared_from_this());
}

void FullScreenAd::Show() {
    // Only one advert can be on screen at a time. An advert refused because another is showing
    // keeps its loaded state and can be shown later.
    if (!loaded_ || sdk_.showing()) {
        // The posted function holds the advert, so it lives until the handler has run even if the
        // game drops it meanwhile.
        auto self = shared_from_this();
        sdk_.engine_.PostToMainThread([self] {
            if (self->OnAdFailedToShow) self->OnAdFailedToShow({"The ad is not ready to be shown."});
        });
        return;
    }
    // One load pays for one showing; the next Show needs another LoadAd.
    loaded_ = false;
    showing_ = true;
    sdk_.ShowOverlay(shared_from_this());
}

void FullScreenAd::Closed() {
    showing_ = false;
    auto self = shared_from_this();
    sdk_.engine_.PostToMainThread([self] {
        if (self->OnAdClosed) self->OnAdClosed();
    });
}

AdsSdk::AdsSdk(Engine& engine) : engine_(engine) {}

AdsSdk::~AdsSdk() {
    // Loader threads use this object's generator and engine reference, so they must end before the
    // members do. A sleeping loader is waited for, up to 0.7 seconds at the default latency if it
    // began before Initialize.
    for (auto& t : threads_)
        if (t.thread.joinable()) t.thread.join();
}

void AdsSdk::Seed(uint32_t seed) {
    // Loader threads draw from the same generator.
    std::lock_guard lock(mutex_);
    rng_.seed(seed);
}

void AdsSdk::Initialize(std::function<void()> onComplete) {
    initialized_ = true;
    if (onComplete) engine_.PostToMainThread(std::move(onComplete));
}

std::shared_ptr<InterstitialAd> AdsSdk::CreateInterstitial(const std::string& unitId) {
    return std::make_shared<FullScreenAd>(*this, FullScreenAd::Kind::Interstitial, unitId);
}

std::shared_ptr<RewardedAd> AdsSdk::CreateRewarded(const std::string& unitId) {
    return std::make_shared<FullScreenAd>(*this, FullScreenAd::Kind::Rewarded, unitId);
}

// Runs on a loader thread where there are threads, hence the lock. Only Random draws a number: at
// the default rate of 0.85 a draw of 0.4 fills and one of 0.9 does not.
bool AdsSdk::DecideFill() {
    std::lock_guard lock(mutex_);
    switch (fill) {
        case AdFill::Always: return true;
        case AdFill::Never: return false;
        case AdFill::Random: return std::uniform_real_distribution<float>(0, 1)(rng_) < fillRate;
    }
    return false;
}

// Static, and given only a weak pointer, so a posted outcome needs neither the SDK nor a living
// advert when it runs. The flags are set before the events, so a handler for OnAdLoaded already
// sees IsLoaded() as true.
void AdsSdk::Deliver(const std::weak_ptr<FullScreenAd>& weak, bool filled) {
    auto a = weak.lock();
    if (!a) return;  // its scene is gone
    a->loading_ = false;
    if (filled) {
        a->loaded_ = true;
        if (a->OnAdLoaded) a->OnAdLoaded();
    } else if (a->OnAdFailedToLoad) {
        a->OnAdFailedToLoad({"No fill."});
    }
}

void AdsSdk::StartLoad(const std::shared_ptr<FullScreenAd>& ad) {
    ++loadsStarted_;
    // Finished loader threads are reaped here, so the list stays short.
    for (auto it = threads_.begin(); it != threads_.end();) {
        // Frame-counted loaders are left alone even when done, because Update still has to read
        // and deliver their outcome. For the others done is set after the outcome is posted, so
        // the join hardly waits.
        if (it->done->load() && !it->counted) {
            if (it->thread.joinable()) it->thread.join();
            it = threads_.erase(it);
        } else {
            ++it;
        }
    }
    // A weak pointer lets the game drop an advert in mid-load; the load does not keep it alive.
    std::weak_ptr<FullScreenAd> weak = ad;
    auto done = std::make_shared<std::atomic<bool>>(false);
    // Frame-counted mode: a request on frame 100 with latencyFrames 3 is due on frame 103. The
    // thread only decides the fill, and Update does the delivery.
    if (latencyFrames >= 0) {
        auto filled = std::make_shared<std::atomic<bool>>(false);
#ifdef __EMSCRIPTEN__
        // No threads in the browser build: the outcome is decided now and delivered on its frame.
        filled->store(DecideFill());
        done->store(true);
        Loader l{std::thread(), done, filled, weak,
                 engine_.time().frameCount + static_cast<uint64_t>(latencyFrames), true};
#else
        Loader l{std::thread([this, done, filled] {
                     filled->store(DecideFill());
                     done->store(true);
                 }),
                 done, filled, weak, engine_.time().frameCount + static_cast<uint64_t>(latencyFrames),
                 true};
#endif
        threads_.push_back(std::move(l));
        return;
    }
    // A load begun before Initialize takes twice as long: 0.7 seconds instead of 0.35 at the
    // default.
    const auto latency = std::chrono::duration<float>(initialized_ ? latencySeconds : latencySeconds * 2);
    threads_.push_back({std::thread([this, weak, latency, done] {
                            std::this_thread::sleep_for(latency);
                            const bool filled = DecideFill();
                            engine_.PostToMainThread([weak, filled] { Deliver(weak, filled); });
                            done->store(true);
                        }),
                        done, nullptr, {}, 0, false});
}

void AdsSdk::Update() {
    const uint64_t now = engine_.time().frameCount;
    for (auto it = threads_.begin(); it != threads_.end();) {
        // Timed loaders post their own outcome and are reaped in StartLoad; counted ones stay in
        // the list until their frame comes.
        if (!it->counted || it->dueFrame > now) {
            ++it;
            continue;
        }
        if (it->thread.joinable()) it->thread.join();  // a late loader is waited for: the outcome's frame is fixed
        // Read after the join, by when the thread has stored its decision. In the browser build
        // there is no thread and the value was stored at the request.
        const bool filled = it->filled->load();
        const std::weak_ptr<FullScreenAd> ad = it->ad;
        it = threads_.erase(it);
        Deliver(ad, filled);
    }
}

void AdsSdk::ShowOverlay(const std::shared_ptr<FullScreenAd>& ad) {
    showing_ = ad;
    // The index grows with each showing and wraps over the four rows, so the fifth advert is the
    // first one again.
    const HouseAd& house = kHouseAds[houseAdIndex_++ % std::size(kHouseAds)];
    const bool russian = SpeaksRussian(engine_.device().systemLanguage());
    const AdWords& words = russian ? kRussian : kEnglish;
    GameObject& root = overlay::Root(engine_, "AdOverlay", Canvas::kAboveEverything + 20000);
    // Scaled by height: the stage stretches to the screen, so its floor stays under the art at
    // every shape.
    root.GetComponent<Canvas>()->matchWidthOrHeight = 1;
    GameObject& bg = engine_.CreateObject("AdBackground", &root);
    Stretch(bg);
    bg.AddComponent<Image>().sprite = "ui/ad_stage.svg";
    if (auto art = houseArt_.find(house.bike); art != houseArt_.end()) {
        for (const AdPicture& p : art->second) {
            GameObject& o = engine_.CreateObject("AdPicture", &root);
            overlay::Place(o, {0.5f, 0.5f}, p.pos, p.size);
            auto& pic = o.AddComponent<Image>();
            pic.sprite = p.sprite;
            // The art is decoration and takes no part in finding what a press hits.
            pic.raycastTarget = false;
        }
    }
    auto addText = [&](const char* name, const std::string& s, float size, Vec2 pos, Vec2 box) -> Text& {
        Text& t = overlay::Label(engine_, root, name, s, size, pos, box);
        t.outline = 3;
        return t;
    };
    addText("AdHeadline", house.bike, 110, {0, 300}, {1700, 160});
    addText("AdLine", russian ? house.lineRu : house.line, 48, {0, 180}, {1700, 80});
    const bool rewarded = ad->kind() == FullScreenAd::Kind::Rewarded;
    // The tag keeps to the top-left corner at every screen shape.
    Text& tag = addText("AdTag", rewarded ? words.rewardedTag : words.tag, 30, {0, 0}, {480, 60});
    tag.align = TextAlign::Left;
    UiRect& tagRect = *tag.gameObject().GetComponent<UiRect>();
    // Both anchors sit on one point, the top-left corner with y up, so the box keeps its size when
    // the screen's shape changes. The x offset is a margin of 30 plus 240, half the box's width of
    // 480.
    tagRect.anchorMin = tagRect.anchorMax = {0, 1};
    tagRect.anchoredPosition = {30 + 240, -70};
    Text* rewardTimer = rewarded ? &addText("AdRewardTimer", "", 44, {0, -420}, {900, 80}) : nullptr;
    GameObject& closeObj = engine_.CreateObject("AdClose", &root);
    overlay::Place(closeObj, {1, 1}, {-90, -90}, {120, 120});
    auto& cimg = closeObj.AddComponent<Image>();
    cimg.sprite = "ui/btn_round.svg";
    auto& close = closeObj.AddComponent<Button>();
    close.onClick = [this] { CloseShown(); };
    GameObject& cd = engine_.CreateObject("AdCountdown", &closeObj);
    Stretch(cd);
    auto& cdt = cd.AddComponent<Text>();
    cdt.fontSize = 56;
    auto& ov = root.AddComponent<AdOverlay>();
    ov.sdk = this;
    // Both word tables are constants that last as long as the program, so the overlay can keep a
    // pointer to one.
    ov.words = &words;
    ov.countdown = &cdt;
    ov.close = &close;
    ov.rewardTimer = rewardTimer;
    // Cleared at each showing and not at closing, so rewardEarned() still answers for the last
    // advert after it has closed.
    rewardEarned_ = false;
    overlay_ = &root;
    // The id is kept beside the pointer so that RemoveOverlay can tell this object from a later
    // one at the same address.
    overlayId_ = root.id();
    auto self = ad;
    engine_.PostToMainThread([self] {
        if (self->OnAdOpening) self->OnAdOpening();
    });
}

void AdsSdk::SetHouseArt(const std::string& bike, std::vector<AdPicture> pictures) {
    houseArt_[bike] = std::move(pictures);
}

// The overlay may already have gone by other means, so overlay_ is only compared with the engine's
// living objects and not followed. Address and id must both match before anything is destroyed.
void AdsSdk::RemoveOverlay() {
    if (!overlay_) return;
    for (const auto& o : engine_.objects())
        if (o.get() == overlay_ && o->id() == overlayId_ && !o->destroyed()) engine_.DestroyImmediate(*o);
    overlay_ = nullptr;
}

bool AdsSdk::CloseShown() {
    if (!showing_) return false;
    // This copy keeps the advert alive after showing_ lets go of it. With showing_ cleared first,
    // a second call returns false and posts no second OnAdClosed.
    auto ad = showing_;
    showing_.reset();
    RemoveOverlay();
    ad->Closed();  // a reward earned before it was raised first, so it reaches the game first
    return true;
}

void AdsSdk::EarnReward() {
    // Without an advert on screen, or after the first call in a showing, this does nothing.
    if (!showing_ || rewardEarned_) return;
    rewardEarned_ = true;
    auto ad = showing_;
    engine_.PostToMainThread([ad] {
        if (ad->OnUserEarnedReward) ad->OnUserEarnedReward();
    });
}

}  // namespace bp
