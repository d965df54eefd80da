#pragma once

// The games-services resources of the publisher's account.
class GPS final {
  public:
    // The leaderboard of the total level score: a build setting.
    static constexpr const char* leaderboard_levels = BP_LEADERBOARD_ID;
    // Free play's best score.
    static constexpr const char* leaderboard_free_play = "free-play";
};
