/*
 * Each fixture installs a test hook in its constructor and removes it in its destructor, so a hook
 * lasts only as long as its object. PortListSeam's hook captures `this` and returns `ports` when
 * it is called, so later edits reach the window. LiveValuesMismatch walks the simulator's live
 * rows in order and reports the first one that disagrees.
 */
#include "LinkTestHelpers.h"

#include "ConverterSimulator.h"

#include "app/MessageBox.h"
#include "app/WindowMain.h"
#include "link/DeviceDataModel.h"

#include <QElapsedTimer>

#include <ctime>

PortListSeam::PortListSeam()
{
    SetSerialPortListForTesting([this] { return ports; });
}

PortListSeam::~PortListSeam()
{
    SetSerialPortListForTesting(nullptr);
}

void PortListSeam::set(const QStringList& names, const QStringList& locations)
{
    ports.clear();
    for (int i = 0; i < names.size(); ++i) {
        // For example, set({"A","B"}, {"/dev/pts/3"}) gives A at /dev/pts/3, and B at the
        // no-such-port path ending in "B".
        const QString location = i < locations.size() && !locations.at(i).isEmpty()
            ? locations.at(i)
            : QStringLiteral("/dev/nq42-test-no-such-port-") + names.at(i);
        ports.append({names.at(i), location});
    }
}

MessageRecorder::MessageRecorder()
{
    // The message text is appended instead of shown, so no box blocks the test.
    SetMessageBoxHandlerForTesting([this](const QString& text) { messages.append(text); });
}

MessageRecorder::~MessageRecorder()
{
    SetMessageBoxHandlerForTesting(nullptr);
}

LinkWindowFixture::LinkWindowFixture()
    : window(std::make_unique<WindowMain>())
{
    window->show();
}

LinkWindowFixture::~LinkWindowFixture()
{
    // Runs before the members are destroyed, so the window still exists when its port is closed.
    window->SerialConnection1()->Close();
}

QString LiveValuesMismatch(const DeviceDataModel& model, const ConverterSimulator& sim)
{
    const bool v2 = sim.protocol() == ConverterSimulator::Protocol::V2;
    for (int row = 0; row < ConverterSimulator::kLiveRows; ++row) {
        // In V2, rows 12 and 16 are expected at twice the sent value: a sent 250 in row 12 must
        // read 500.
        const qint64 expected = sim.liveValue(row) * ((v2 && (row == 12 || row == 16)) ? 2 : 1);
        const qint64 actual = nqlink::LiveDataRecordField(model, row);
        if (actual != expected) {
            return QStringLiteral("%1: model %2, sent %3")
                .arg(QString::fromLatin1(nqlink::LiveDataRecordFieldName(row)))
                .arg(actual)
                .arg(expected);
        }
    }
    return {};
}

double ProcessCpuSeconds()
{
    timespec ts{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    // tv_nsec is scaled to seconds: 2 s and 500000000 ns gives 2.5.
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

qint64 MonotonicMs()
{
    QElapsedTimer now;
    now.start();
    // For a timer that was just started, msecsSinceReference is the clock reading itself, not an
    // elapsed time.
    return now.msecsSinceReference();
}
