#pragma once

#include "platform/games_services.h"

namespace bp {

class Engine;

// Where the platform has no games service (the browser build): every sign-in fails, reports
// are dropped and there is no leaderboard screen, each said once in the log.
class NoGamesServices final : public GamesServices {
public:
    explicit NoGamesServices(Engine& engine) : engine_(engine) {}

    void SetDebugLogEnabled(bool) override {}
    void Activate() override;
    void SetLocalPlayerName(const std::string&) override {}
    void Authenticate(Completion onComplete) override { Fail(std::move(onComplete)); }
    void ReportScore(int64_t, const std::string&, Completion onComplete) override {
        Fail(std::move(onComplete));
    }
    void ShowLeaderboardUI() override {}
    void SignOut() override {}
    bool IsAuthenticated() const override { return false; }
    bool IsShowingUI() const override { return false; }

private:
    void Fail(Completion done);
    Engine& engine_;
    bool told_ = false;
};

}  // namespace bp
