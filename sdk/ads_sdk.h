// sdk/: stand-ins for the platform SDKs (adverts, games services and their screens), built
// on the engine and the platform (docs/layout.md).
#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/math.h"

namespace bp {

class Engine;
class GameObject;

// The advertising SDK substitute. It behaves like a mobile SDK from the game's side: adverts
// load in the background on their own thread, every event reaches the game on the main
// thread, and a shown advert covers the whole screen until the player closes it. What it
// shows is a house advert for one of the game's bikes, in the device's language (Russian or
// English). Whether a load fills is a setting.
enum class AdFill { Always, Never, Random };

struct AdRequest {};
struct AdError {
    std::string message;
};

// One picture of a house advert's art: a sprite placed on the advert's 1920x1080 reference
// canvas (centre, in reference units from the canvas's middle, y up; size).
struct AdPicture {
    std::string sprite;
    Vec2 pos;
    Vec2 size;
};

class AdsSdk;

// One full-screen advert: interstitial or rewarded.
class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
public:
    enum class Kind { Interstitial, Rewarded };
    FullScreenAd(AdsSdk& sdk, Kind kind, std::string unitId);

    // Loads in the background; a load of an advert that is already loaded fetches a fresh one,
    // so OnAdLoaded or OnAdFailedToLoad always follows (unless a load is already under way).
    void LoadAd(const AdRequest& request);
    bool IsLoaded() const { return loaded_; }
    // Covers the screen (when loaded); otherwise raises OnAdFailedToShow.
    void Show();
    const std::string& unitId() const { return unitId_; }
    Kind kind() const { return kind_; }

    // Events, always on the main thread.
    std::function<void()> OnAdLoaded;
    std::function<void(const AdError&)> OnAdFailedToLoad;
    std::function<void()> OnAdOpening;
    std::function<void(const AdError&)> OnAdFailedToShow;
    std::function<void()> OnUserEarnedReward;
    std::function<void()> OnAdClosed;

private:
    friend class AdsSdk;
    friend class AdOverlay;
    void Closed();
    AdsSdk& sdk_;
    Kind kind_;
    std::string unitId_;
    bool loaded_ = false;
    bool loading_ = false;
    bool showing_ = false;
};

using InterstitialAd = FullScreenAd;
using RewardedAd = FullScreenAd;

class AdsSdk final {
public:
    explicit AdsSdk(Engine& engine);
    ~AdsSdk();
    AdsSdk(const AdsSdk&) = delete;
    AdsSdk& operator=(const AdsSdk&) = delete;

    // Starts the SDK; onComplete runs on the main thread when it is ready.
    void Initialize(std::function<void()> onComplete);
    bool initialized() const { return initialized_; }
    std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId);
    std::shared_ptr<RewardedAd> CreateRewarded(const std::string& unitId);

    // Settings: fill, fill rate for Random, simulated network latency, seconds on screen
    // before an interstitial's close button works, and the length of a rewarded advert (its
    // close button works at once, but only one watched to the end earns the reward).
    AdFill fill = AdFill::Random;
    float fillRate = 0.85f;
    float latencySeconds = 0.35f;
    float closeDelaySeconds = 3.0f;
    float rewardSeconds = 5.0f;
    // When 0 or more, a load's outcome reaches the game exactly this many frames after the
    // request (the loader thread is waited for if it is late), so headless runs repeat.
    int latencyFrames = -1;
    // Delivers the outcomes that are due in frame-counted mode; the engine calls it each frame.
    void Update();
    void Seed(uint32_t seed);

    bool showing() const { return showing_ != nullptr; }
    GameObject* overlay() const { return overlay_; }
    // Closes the shown advert as the player would (the close button, once it works).
    bool CloseShown();
    // The shown rewarded advert has been watched to its end.
    bool rewardEarned() const { return rewardEarned_; }
    int loadsStarted() const { return loadsStarted_; }

    // The art of the house advert for the bike so named, drawn in order over the stage; an
    // advert without art shows the stage alone.
    void SetHouseArt(const std::string& bike, std::vector<AdPicture> pictures);

private:
    friend class FullScreenAd;
    friend class AdOverlay;
    void StartLoad(const std::shared_ptr<FullScreenAd>& ad);
    void ShowOverlay(const std::shared_ptr<FullScreenAd>& ad);
    void RemoveOverlay();
    void EarnReward();
    bool DecideFill();

    Engine& engine_;
    bool initialized_ = false;
    std::mutex mutex_;
    std::mt19937 rng_{20261223};
    struct Loader {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
        std::shared_ptr<std::atomic<bool>> filled;  // frame-counted mode: the outcome
        std::weak_ptr<FullScreenAd> ad;             // frame-counted mode: who asked
        uint64_t dueFrame = 0;                      // frame-counted mode: when it arrives
        bool counted = false;                       // false: the thread posts the outcome itself
    };
    static void Deliver(const std::weak_ptr<FullScreenAd>& weak, bool filled);
    std::vector<Loader> threads_;
    std::shared_ptr<FullScreenAd> showing_;
    GameObject* overlay_ = nullptr;
    uint64_t overlayId_ = 0;
    int loadsStarted_ = 0;
    int houseAdIndex_ = 0;
    std::map<std::string, std::vector<AdPicture>> houseArt_;
    bool rewardEarned_ = false;
};

}  // namespace bp
