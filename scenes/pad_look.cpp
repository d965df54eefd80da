/*
 * Once a frame, the state of whichever pad is set becomes the picture's alpha and scale and the
 * gauge's fill.
 */
#include "scenes/pad_look.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/ui.h"
#include "riding/drag_drop.h"
#include "riding/drag_drop_br.h"

void PadLook::Update() {
    float amount = 0;
    if (gas) {
        pressed_ = gas->gas > 0;
        amount = gas->gas / 100;
    } else if (brake) {
        pressed_ = brake->brake > 0;
        // Full at an sbrake of 200: 50 fills a quarter of the gauge.
        amount = brake->sbrake / 200;
    }
    if (picture) {
        picture->color.a = pressed_ ? kPressedAlpha : kIdleAlpha;
        const float k = pressed_ ? kPressedScale : 1.0f;
        picture->gameObject().SetLocalScale({k, k, 1});
    }
    if (level) level->fillAmount = std::clamp(amount, 0.0f, 1.0f);
}
