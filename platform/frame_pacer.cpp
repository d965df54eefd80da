#include "platform/frame_pacer.h"

#include <algorithm>

namespace bp {

namespace {
// Presenting frames that take this share of the period or more are taken to wait for vsync.
constexpr double kVsyncShare = 0.9;
// Presented frames averaged before trusting that presenting waits.
constexpr int kWarmup = 8;
}  // namespace

FramePacer::FramePacer(double refreshHz) : period_(1.0 / (refreshHz > 1 ? refreshHz : 60.0)) {}

double FramePacer::FrameDone(double now, bool presented, double busySeconds) {
    if (presented) {
        // A frame that waited for vsync is as long as the period, however little it drew.
        const double k = presentedCount_ < kWarmup ? 1.0 / (presentedCount_ + 1) : 0.1;
        busyAverage_ += (busySeconds - busyAverage_) * k;
        ++presentedCount_;
        vsyncSeen_ = presentedCount_ >= kWarmup && busyAverage_ >= kVsyncShare * period_;
    }
    if (presented && vsyncSeen_) {
        next_ = -1;
        return 0;
    }
    // Deadlines a period apart, so a late wake-up never speeds up the frames after it.
    next_ = next_ < 0 ? now + period_ : next_ + period_;
    if (next_ < now) next_ = now;  // late: no burst of frames to catch up
    return std::max(0.0, next_ - now);
}

}  // namespace bp
