#include "services/mob_ads_initialize.h"

#include "sdk/ads_sdk.h"
#include "engine/engine.h"

void MobAdsInitialize::Awake() {
    // The completion report carries nothing the game needs.
    engine().ads().Initialize([] {});
}
