/*
 * Wraps QTimer with a run mode and an enabled flag. Each setter funnels into apply, which either
 * stops the timer or sets single-shot and starts it. Each timeout emits Action, after a Single run
 * has dropped back to Off.
 */
#include "Timer.h"

Timer::Timer(QObject* parent)
    : QTimer(parent)
{
    connect(this, &QTimer::timeout, this, &Timer::onTimeout);
}

void Timer::SetRunMode(RunModes mode)
{
    const bool restart = mode == RunModes::Single || mode != runMode_ || !isActive();
    runMode_ = mode;
    apply(restart);
}

void Timer::SetEnabled(bool enabled)
{
    const bool restart = enabled && !enabled_;
    enabled_ = enabled;
    apply(restart);
}

void Timer::SetPeriod(int milliseconds)
{
    setInterval(milliseconds);
}

void Timer::apply(bool restart)
{
    if (!enabled_ || runMode_ == RunModes::Off) {
        stop();
        return;
    }
    setSingleShot(runMode_ == RunModes::Single);
    if (restart || !isActive())
        start();
}

void Timer::onTimeout()
{
    if (runMode_ == RunModes::Single)
        runMode_ = RunModes::Off;
    emit Action(this);
}
