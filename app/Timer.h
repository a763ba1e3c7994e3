// The timer kind of the window: a QTimer with a run mode (off, once,
// repeating) and an enabled switch, raising Action on each tick.
#pragma once

#include <QTimer>

class Timer : public QTimer {
    Q_OBJECT
public:
    enum class RunModes { Off = 0, Single = 1, Multiple = 2 };

    explicit Timer(QObject* parent = nullptr);

    RunModes RunMode() const { return runMode_; }
    // Single always restarts the period. Multiple keeps a timer that already
    // repeats on its beat, so a stream of requests cannot starve it.
    void SetRunMode(RunModes mode);

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);

    int Period() const { return interval(); }
    void SetPeriod(int milliseconds);

    // True while ticks are due: enabled and not off.
    bool Running() const { return isActive(); }

signals:
    void Action(Timer* sender);

private:
    void apply(bool restart);
    void onTimeout();

    RunModes runMode_ = RunModes::Off;
    bool enabled_ = true;
};
