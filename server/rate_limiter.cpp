/*
 * Keeps a token bucket per key, refilled from the time elapsed at each call instead of by a timer;
 * Take spends a token and SecondsUntilNext gives the wait for one, both under mutex_.
 */
#include "server/rate_limiter.h"

#include <algorithm>

namespace server {

RateLimiter::Bucket& RateLimiter::Refilled(const std::string& key, Clock::time_point now) {
    auto [it, added] = buckets_.try_emplace(key, Bucket{burst_, now});
    Bucket& b = it->second;
    if (!added) {
        const double seconds = std::chrono::duration<double>(now - b.at).count();
        // A `now` earlier than b.at adds nothing, and idle time saves up no more than burst_.
        b.tokens = std::min(burst_, b.tokens + std::max(0.0, seconds) * rate_);
        b.at = now;
    }
    return b;
}

void RateLimiter::Forget(Clock::time_point now) {
    if (buckets_.size() <= forgetAbove_) return;
    // A bucket full by now equals a new key's, so dropping it changes no answer.
    std::erase_if(buckets_, [&](const auto& kv) {
        const double seconds = std::chrono::duration<double>(now - kv.second.at).count();
        return kv.second.tokens + seconds * rate_ >= burst_;
    });
    // Many busy clients at once: let the table grow rather than sweep it on every call.
    forgetAbove_ = std::max<size_t>(4096, buckets_.size() * 2);
}

bool RateLimiter::Take(const std::string& key, Clock::time_point now) {
    if (rate_ <= 0) return true;
    std::lock_guard lock(mutex_);
    // Before Refilled, since a sweep could erase the bucket b refers to.
    Forget(now);
    Bucket& b = Refilled(key, now);
    if (b.tokens < 1) return false;
    b.tokens -= 1;
    return true;
}

double RateLimiter::SecondsUntilNext(const std::string& key, Clock::time_point now) {
    if (rate_ <= 0) return 0;
    std::lock_guard lock(mutex_);
    const Bucket& b = Refilled(key, now);
    // With 0.25 tokens at 0.5 a second: 0.75 / 0.5 = 1.5 seconds.
    return b.tokens >= 1 ? 0 : (1 - b.tokens) / rate_;
}

}  // namespace server
