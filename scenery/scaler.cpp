/*
 * Sizes objects to the screen on wake; the four components differ only in the dimension and
 * reference they hand to FitScale, and keep its result in coef.
 */
#include "scenery/scaler.h"

#include "engine/engine.h"
#include "engine/game_object.h"

namespace scenery {

float FitScale(bp::Component& owner, int pixels, float reference) {
    // A width of 1000 over a reference of 2000 gives 0.5.
    const float coef = static_cast<float>(pixels) / reference;
    owner.gameObject().SetLocalScale({coef, coef, 1});
    return coef;
}

}  // namespace scenery

void Scaler::Awake() { coef = scenery::FitScale(*this, engine().screenWidth(), kReferenceWidth); }

void MenuScaler::Awake() {
    coef = scenery::FitScale(*this, engine().screenHeight(), kReferenceHeight);
}

void SpeedoSize::Awake() {
    coef = scenery::FitScale(*this, engine().screenWidth(), kReferenceWidth);
}

void FinishScale::Awake() {
    coef = scenery::FitScale(*this, engine().screenWidth(), kReferenceWidth);
}
