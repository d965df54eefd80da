#pragma once

namespace bp {

// Paces the frame loop to the display's refresh rate when presenting does not wait for it
// (vsync off or not honoured, a still screen that presents nothing). Pure arithmetic on the
// times it is given, so the host owns the clock and the sleep.
class FramePacer final {
public:
    explicit FramePacer(double refreshHz);

    // Call when a frame is done: `now` in seconds, whether it presented, and how long it took
    // (without the wait this returned last time). Returns how long to wait before the next one.
    double FrameDone(double now, bool presented, double busySeconds);

    double period() const { return period_; }
    // Whether presenting was seen to wait for the display.
    bool vsyncSeen() const { return vsyncSeen_; }

private:
    double period_;
    double next_ = -1;
    double busyAverage_ = 0;
    int presentedCount_ = 0;
    bool vsyncSeen_ = false;
};

}  // namespace bp
