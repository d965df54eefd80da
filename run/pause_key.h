#pragma once

#include "engine/component.h"

class Scenes;

// The back key (Escape) of the level ride: pauses and resumes the ride; once the ride is over
// (finish or crash panel) it leaves for the level screen instead, since there is nothing left
// to resume.
class PauseKey final : public bp::Component {
public:
    Scenes* sc = nullptr;  // scene-set
    int leaveTo = 5;       // build index once the ride is over

    void Update() override;
};
