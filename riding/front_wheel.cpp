/*
 * Turns pad values into speed and a push on its own body once per physics step, using the ground
 * flag that the collision callbacks leave behind. FixedUpdate reads the potencial of the previous
 * step and writes the next one after limiting speed, so the drive fades as speed nears maxSpeed.
 * Missing pads count as zero.
 */
#include "riding/front_wheel.h"

#include <algorithm>
#include <cstdio>

#include "platform/device.h"
#include "engine/engine.h"
#include "engine/physics.h"
#include "riding/drag_drop.h"
#include "riding/drag_drop_br.h"
#include "riding/lookup.h"

void frontWheel::Start() {
    char line[64];
    std::snprintf(line, sizeof line, "(0.0, 0.0, %.1f)",
                  r1Body ? bp::NormalizeDegrees(r1Body->rotation()) : 0.0f);
    engine().log().Write(line);
}

void frontWheel::FixedUpdate() {
    const float dt = engine().fixedDeltaTime();
    const float T = gas ? gas->gas : 0;
    const float B = brake ? brake->brake : 0;
    brIndex = onGround ? 1.7f : 1.0f;
    // A throttle of 35 is neutral; less pushes axel below zero while potencial is above zero. With
    // dt 0.02, full throttle, no brake and potencial 1, axel is 0.02 * 65 * 80 * 10 = 1040, which
    // adds 1040 * 0.06 * 0.02 = 1.248 km/h.
    axel = dt * (((potencial * (T - 35)) + (B * -0.5f) * brIndex) * 80) * 10;
    if (axel < 0)
        speed += axel * 0.025f * dt;
    else if (axel > 0)
        speed += axel * 0.06f * dt;
    if (speed < 50)
        speed = 50;
    else if (speed > maxSpeed)
        speed = maxSpeed;
    potencial = std::clamp(1 - (1 / maxSpeed) * speed, 0.0f, 1.0f);
    if (auto* rb = gameObject().GetComponent<bp::Rigidbody2D>()) rb->AddForce({-axel, axel});
    if (r1Body) upAngle = bp::RoundHalfEven(bp::NormalizeDegrees(r1Body->rotation()));
}

void frontWheel::OnCollisionEnter2D(const bp::Collision2D& c) {
    const float r = c.relativeVelocity.y;
    if (r <= 5) return;  // a softer touch waits for the next contact stay
    engine().log().Write((c.gameObject ? c.gameObject->name() : std::string()) + " - " +
                         riding::NumberText(r));
    onGround = true;
    Vibrate();
}

void frontWheel::OnCollisionStay2D(const bp::Collision2D&) { onGround = true; }

void frontWheel::OnCollisionExit2D(const bp::Collision2D&) { onGround = false; }

void frontWheel::Vibrate() {
    engine().device().Vibrate();
    engine().log().Write("Virbo");
}
