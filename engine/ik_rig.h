#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/math.h"

namespace bp {

class GameObject;

// A two-bone chain posed in the plane.
struct TwoBonePose {
    Vec2 joint;            // the middle joint (elbow, knee)
    Vec2 end;              // where the chain ends: the target itself when it is within reach
    bool reached = false;  // the target was within reach
};

// Poses a chain of two bones (upper, then lower) from `root` toward `target`.
// bendSign > 0 puts the middle joint on the counter-clockwise side of the line root -> target
// (to its left), bendSign < 0 on the clockwise side. Out of reach the chain lies straight and
// points at the target; nearer than |upper - lower| it folds up along the line to the target.
TwoBonePose SolveTwoBone(Vec2 root, Vec2 target, float upperLength, float lowerLength,
                         float bendSign);

// One limb of an IkRig2D.
struct IkLimb2D {
    Vec2 rootLocal;  // the limb's root joint (shoulder, hip) in the body's local units
    GameObject* target = nullptr;  // where the end of the limb goes (hand, foot)
    GameObject* upper = nullptr;   // bone objects: origin at the bone's proximal joint,
    GameObject* lower = nullptr;   //   local +x along the bone; either may be null
    float upperLength = 1;         // rig-local units (scaled with the rig object)
    float lowerLength = 1;
    float bendSign = 1;  // see SolveTwoBone
    TwoBonePose pose;    // the last pose, world units
};

// Poses a body and its limbs after targets in every frame step: first the body is moved (not
// turned) so that its anchor point lies on `bodyTarget`, then every limb bends from its root on
// the body toward its target, and its bone objects are placed and turned along the bones.
// Components that move the targets in their frame step must come earlier in creation order.
class IkRig2D final : public Component {
  public:
    GameObject* body = nullptr;  // the part the limbs hang from (a torso)
    Vec2 bodyAnchor;             // the point of `body` that follows bodyTarget, body-local units
    GameObject* bodyTarget = nullptr;  // null: the body stays where it is
    std::vector<IkLimb2D> limbs;

    void Start() override { Solve(); }
    void Update() override { Solve(); }
    void Solve();
};

}  // namespace bp
