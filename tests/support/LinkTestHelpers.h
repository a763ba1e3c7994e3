// Small fixtures for the tests that drive the window's device link: the port
// list seam, a recorder of message boxes, the comparison of the data model
// with what a simulated converter sent, and the process's CPU time.
#pragma once

#include "link/SerialPortList.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

struct DeviceDataModel;
class ConverterSimulator;
class WindowMain;

// Replaces the platform's port list for its lifetime; `ports` can be changed
// at any time and is what the window sees at its next look.
class PortListSeam {
public:
    PortListSeam();
    ~PortListSeam();
    PortListSeam(const PortListSeam&) = delete;
    PortListSeam& operator=(const PortListSeam&) = delete;

    // One entry per name; each opened by `location` (or a path that does not
    // exist when `location` is empty).
    void set(const QStringList& names, const QStringList& locations = {});

    QList<SerialPortEntry> ports;
};

// Records every message box instead of showing it, for its lifetime.
class MessageRecorder {
public:
    MessageRecorder();
    ~MessageRecorder();
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    QStringList messages;
};

// A shown window whose port list and message boxes belong to the test; its
// port is closed before the window goes.
class LinkWindowFixture {
public:
    LinkWindowFixture();
    ~LinkWindowFixture();
    LinkWindowFixture(const LinkWindowFixture&) = delete;
    LinkWindowFixture& operator=(const LinkWindowFixture&) = delete;

    PortListSeam seam;
    MessageRecorder recorder;
    std::unique_ptr<WindowMain> window;
};

// Empty when every live value of `model` is what `sim` sends (the program
// doubles the PWM feedback inputs in protocol V2), else the first mismatch.
QString LiveValuesMismatch(const DeviceDataModel& model, const ConverterSimulator& sim);

// CPU time (user + system) used by this process so far, in seconds.
double ProcessCpuSeconds();

// Milliseconds of the monotonic clock behind QElapsedTimer (CLOCK_MONOTONIC on
// Linux), which reads the same in every process: for the measuring tools,
// which time one event in one process against another in the other.
qint64 MonotonicMs();
