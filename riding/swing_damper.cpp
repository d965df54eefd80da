/*
 * Each physics step reads the body's pitch, turns it into one damping value and gives that to the
 * body, the front wheel and the rider.
 */
#include "riding/swing_damper.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/physics.h"

void SwingDamper::Start() {
    body_ = gameObject().GetComponent<bp::Rigidbody2D>();
    if (bp::GameObject* r = engine().FindWithTag("Rider"))
        rider = r->GetComponent<bp::Rigidbody2D>();
}

float SwingDamper::DampingAt(float pitch) const {
    if (pitch < 0) return noseDown;
    // At 52.5 degrees, halfway from 45 to 60, the share is 0.5 and the damping 6 + 5 * 0.5 = 8.5.
    // If the two ends meet or cross, the damping jumps at `to`, which avoids dividing by zero.
    const float share = to > from ? std::clamp((pitch - from) / (to - from), 0.0f, 1.0f)
                                  : (pitch >= to ? 1.0f : 0.0f);
    return low + (high - low) * share;
}

void SwingDamper::FixedUpdate() {
    // Brings the rotation into -180..180, so 350 degrees counts as -10, nose down.
    const float pitch = static_cast<float>(std::remainder(gameObject().rotation(), 360.0));
    const float d = DampingAt(pitch);
    for (bp::Rigidbody2D* rb : {body_, frontWheel, rider})
        if (rb && rb->linearDamping != d) rb->SetLinearDamping(d);
}
