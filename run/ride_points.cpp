/*
 * Flattens the drive controller and front-wheel probe into one RideSample; a missing rear wheel
 * reads as off the ground.
 */
#include "run/ride_points.h"

#include "riding/fw_pref.h"
#include "riding/rw.h"
#include "riding/wheel_pos_colider.h"

RideSample SampleBike(const FWPref& wheel, const WheelPosColider& fwp) {
    RideSample s;
    s.speed = wheel.speed;
    s.upAngle = wheel.upAngle;
    s.frontOnGround = fwp.onGround;
    s.rearOnGround = wheel.RW && wheel.RW->rwGround;
    return s;
}
