/*
 * Logs the missing service once and answers requests with a failure posted to the main thread, not
 * from inside the call.
 */
#include "platform/no_games_services.h"

#include "platform/engine.h"

namespace bp {

void NoGamesServices::Activate() {
    if (told_) return;
    told_ = true;
    engine_.log().Warn("games", "no games service on this platform; there is no leaderboard");
}

void NoGamesServices::Fail(Completion done) {
    if (done) engine_.PostToMainThread([done = std::move(done)] { done(false); });
}

}  // namespace bp
