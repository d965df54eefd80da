#pragma once

#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

// Token buckets by key (a player's token hash, a client's address): each write takes one
// token; a bucket holds up to `burst` and refills `rate` a second. Kept in memory, per server.
namespace server {

class RateLimiter {
public:
    using Clock = std::chrono::steady_clock;

    // rate 0: no limit.
    RateLimiter(double rate, double burst) : rate_(rate), burst_(burst < 1 ? 1 : burst) {}

    // Takes a token from `key`'s bucket; false (nothing taken) when it is empty.
    bool Take(const std::string& key, Clock::time_point now = Clock::now());
    // Seconds until `key`'s bucket holds a token again.
    double SecondsUntilNext(const std::string& key, Clock::time_point now = Clock::now());

private:
    struct Bucket {
        double tokens = 0;
        Clock::time_point at;
    };
    Bucket& Refilled(const std::string& key, Clock::time_point now);
    void Forget(Clock::time_point now);

    const double rate_, burst_;
    std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
    // Full buckets are as good as none; they are dropped when the table grows past this.
    size_t forgetAbove_ = 4096;
};

}  // namespace server
