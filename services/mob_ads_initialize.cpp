#include "services/mob_ads_initialize.h"

#include "platform/ads_sdk.h"
#include "platform/engine.h"

void MobAdsInitialize::Awake() {
    // The completion report carries nothing the game needs.
    engine().ads().Initialize([] {});
}
