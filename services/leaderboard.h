#pragma once

#include "engine/component.h"
#include "services/gps.h"

class SaveSystem;

// Posts the player's total level score and free-play best to the games service whenever its
// scene starts (after activating the service and signing the player in), and opens the
// service's leaderboard screen, on the board of the last ride, or signs the player out on
// request.
class Leaderboard final : public bp::Component {
  public:
    SaveSystem* SV = nullptr;  // found on start (tag "SaveSystem")
    static constexpr const char* leaderBoard = GPS::leaderboard_levels;

    void Start() override;

    void ShowLeaderBoard();
    void ExitFromGPS();
};

// Keeps the board of the ride in its scene (a level's, or free play's) as the preference
// "LastRide", for the leaderboard to open on.
class LastRide final : public bp::Component {
  public:
    bool freePlay = false;
    void Start() override;
};
