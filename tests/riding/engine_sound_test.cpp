/*
 * Checks how the bike's speed is heard and shown: the pitch of the motor, the number on the speedo
 * and the angle of its needle. The tests write a speed straight into r.fw and call FixedUpdate or
 * Update by hand, so no physics step can change it before the result is read. The motor tests
 * reach the sound through the static motorSound::audio, which is set while a ride exists and null
 * after it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio_source.h"
#include "engine/ui.h"
#include "riding/motor_sound.h"
#include "riding/speedo_needle.h"
#include "tests/riding/ride_fixture.h"

namespace {

using ride_test::Ride;

TEST(MotorSoundTest, PitchFollowsTheSpeedEveryPhysicsStep) {
    Ride r("pitch");
    auto* motor = r.bike->FindChild("Engine")->GetComponent<motorSound>();
    ASSERT_NE(motor, nullptr);
    EXPECT_EQ(motorSound::audio, r.bike->FindChild("Engine")->GetComponent<bp::AudioSource>());
    EXPECT_TRUE(motorSound::audio->isPlaying());
    EXPECT_TRUE(motorSound::audio->clip && motorSound::audio->loop);
    EXPECT_FLOAT_EQ(motorSound::audio->volume(), 0.7f);
    // The pitch is linear in speed: start at 0, start + coef at 100 and start + 2.5 * coef at 250,
    // with no cap in this range.
    for (float speed : {0.0f, 100.0f, 250.0f}) {
        r.fw->speed = speed;
        motor->FixedUpdate();
        EXPECT_FLOAT_EQ(motorSound::audio->pitch(), motor->start + motor->coef * speed / 100)
            << speed;
    }
    // Back at zero the pitch is exactly start again, so it comes from the current speed and does
    // not build up over steps.
    r.fw->speed = 0;
    motor->FixedUpdate();
    EXPECT_FLOAT_EQ(motorSound::audio->pitch(), motor->start);
}

TEST(MotorSoundTest, MuteAndUnmuteActOnTheSharedSourceAndKeepThePitchGoing) {
    Ride r("mute");
    auto* motor = r.bike->FindChild("Engine")->GetComponent<motorSound>();
    EXPECT_FALSE(motorSound::audio->mute());
    motorSound::MotorMute();
    EXPECT_TRUE(motorSound::audio->mute());
    EXPECT_TRUE(motorSound::audio->isPlaying());  // silenced, not stopped
    r.fw->speed = 100;
    motor->FixedUpdate();
    EXPECT_FLOAT_EQ(motorSound::audio->pitch(), motor->start + motor->coef);
    motorSound::MotorUnMute();
    EXPECT_FALSE(motorSound::audio->mute());
}

TEST(MotorSoundTest, SoundsOffStartsMuted) {
    Ride r("muted", {.soundsOn = false});
    EXPECT_TRUE(motorSound::audio->mute());
}

TEST(MotorSoundTest, TheSharedSourceIsDroppedWithItsObject) {
    {
        Ride r("gone");
        EXPECT_NE(motorSound::audio, nullptr);
    }
    // The pointer is static and outlives the ride, so it has to be cleared or it would dangle.
    EXPECT_EQ(motorSound::audio, nullptr);
    motorSound::MotorMute();  // harmless with no engine in the scene
}

TEST(SpeedoTest, ShowsTheSpeedRoundedHalvesToEven) {
    Ride r("speedo");
    // Ties go to the even number: 62.5 gives 62, 63.5 gives 64 and 0.5 gives 0, where rounding
    // halves up would give 63 and 1. These halves are exact in a float, so they are true ties.
    const std::vector<std::pair<float, const char*>> cases = {
        {0, "0"}, {57.2f, "57"}, {62.5f, "62"}, {63.5f, "64"}, {119.6f, "120"}, {0.5f, "0"},
    };
    for (auto [speed, text] : cases) {
        r.fw->speed = speed;
        r.speedo->Update();
        EXPECT_EQ(r.speedo->txt->text(), text) << speed;
    }
}

TEST(SpeedoTest, TheNeedleSweepsTheDialFromStandstillToTheBikesOwnTopSpeed) {
    Ride r("needle");
    auto* needle = r.speedo->gameObject().GetComponent<SpeedoNeedle>();
    ASSERT_TRUE(needle && needle->needle);
    const float top = r.fw->maxSpeed;
    ASSERT_GT(top, 0);
    // Counter-clockwise degrees: zero at the lower left (225), top speed at the lower right.
    const struct {
        float speed;
        float angle;
    } cases[] = {{0, 225}, {top / 2, 90}, {top * 0.8f, 9}, {top, -45}, {top * 1.5f, -45}, {-5, 225}};
    // The angle is 225 - 270 * speed / top with the share held to 0..1: 0.8 of top gives 225 - 216
    // = 9, while 1.5 times top stops at -45 and a negative speed at 225.
    for (const auto& c : cases) {
        r.fw->speed = c.speed;
        needle->Update();
        EXPECT_NEAR(needle->needle->localRotation(), c.angle, 0.01f) << c.speed;
    }
    // A top speed of 0 cannot be divided by, so AngleAt has to handle it apart.
    EXPECT_FLOAT_EQ(needle->AngleAt(50, 0), 225) << "a bike without a top speed leaves it at zero";
}

}  // namespace
