/*
 * Bends two-bone limbs toward their targets in the plane. Solve shifts the body first, because the
 * limb roots are computed from the body's new place, then passes each limb to SolveTwoBone and
 * writes the resulting pose to the bone objects. Limbs without a target keep their last pose.
 */
#include "engine/ik_rig.h"

#include <algorithm>
#include <cmath>

#include "engine/game_object.h"

namespace bp {

namespace {

float AngleOf(Vec2 v) { return std::atan2(v.y, v.x) * kRadToDeg; }

}  // namespace

TwoBonePose SolveTwoBone(Vec2 root, Vec2 target, float upperLength, float lowerLength,
                         float bendSign) {
    const float a = std::max(upperLength, 0.0f);
    const float b = std::max(lowerLength, 0.0f);
    const Vec2 toTarget = target - root;
    const float d = toTarget.Length();
    // A target on the root gives no direction; reach along +x then.
    const Vec2 dir = d > 1e-6f ? toTarget / d : Vec2{1, 0};
    TwoBonePose pose;
    // With lengths 3 and 2, a target 7 away leaves the end at 5 and reached false; one exactly 5
    // away counts as reached, and the tolerance absorbs rounding.
    if (d >= a + b) {
        pose.joint = root + dir * a;
        pose.end = root + dir * (a + b);
        pose.reached = d <= a + b + 1e-5f;
        if (pose.reached) pose.end = target;
        return pose;
    }
    // With lengths 3 and 1 and a target 1 away, the joint lies at 3 and the end at 2, the nearest
    // the chain can get.
    if (d <= std::abs(a - b)) {
        // Folded: the lower bone doubles back along the line.
        pose.joint = root + dir * a;
        pose.end = pose.joint - dir * b;
        pose.reached = std::abs(d - std::abs(a - b)) <= 1e-5f;
        if (pose.reached) pose.end = target;
        return pose;
    }
    // Law of cosines: the angle at the root between the line to the target and the upper bone.
    const float cosRoot = Clamp((a * a + d * d - b * b) / (2 * a * d), -1.0f, 1.0f);
    // Lengths 3 and 4 with d = 5 give a cosine of 18 / 30 = 0.6, about 53 degrees. The returns
    // above have already taken the cases where a or d is 0, so the division holds, and the clamp
    // keeps rounding from pushing acos out of its range.
    const float rootAngle = std::acos(cosRoot) * kRadToDeg;
    const Vec2 upperDir = Rotate(dir, bendSign >= 0 ? rootAngle : -rootAngle);
    pose.joint = root + upperDir * a;
    pose.end = target;
    pose.reached = true;
    return pose;
}

void IkRig2D::Solve() {
    if (body && bodyTarget) {
        const Vec2 anchorNow = body->TransformPoint(bodyAnchor);
        const Vec2 delta = bodyTarget->position().xy() - anchorNow;
        const Vec3 p = body->position();
        body->SetPosition({p.x + delta.x, p.y + delta.y, p.z});
    }
    // Bone lengths follow the rig object's own x axis, even when the limbs hang from a separate
    // body.
    const float scale = gameObject().LocalToWorld().ApplyVector({1, 0}).Length();
    for (IkLimb2D& limb : limbs) {
        if (!limb.target) continue;
        const GameObject& from = body ? *body : gameObject();
        const Vec2 root = from.TransformPoint(limb.rootLocal);
        limb.pose = SolveTwoBone(root, limb.target->position().xy(), limb.upperLength * scale,
                                 limb.lowerLength * scale, limb.bendSign);
        // The upper bone goes first: if the lower one is its child, moving the upper afterwards
        // would drag the lower out of place.
        if (limb.upper) {
            const float z = limb.upper->position().z;
            limb.upper->SetPosition({root.x, root.y, z});
            limb.upper->SetRotation(AngleOf(limb.pose.joint - root));
        }
        if (limb.lower) {
            const float z = limb.lower->position().z;
            limb.lower->SetPosition({limb.pose.joint.x, limb.pose.joint.y, z});
            limb.lower->SetRotation(AngleOf(limb.pose.end - limb.pose.joint));
        }
    }
}

}  // namespace bp
