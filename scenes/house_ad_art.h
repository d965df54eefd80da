#pragma once

#include <vector>

#include "sdk/ads_sdk.h"
#include "scenes/bike_templates.h"

namespace bp {

// The bike's own pictures (wheels, body, fender) as the house advert's art: standing on the
// advert's lit floor right of its middle, as large as its box allows.
std::vector<AdPicture> HouseAdArt(const BikeDef& bike);

// Hands every bike's advert art to the advertising SDK.
void SetHouseAdArt(Engine& e);

}  // namespace bp
