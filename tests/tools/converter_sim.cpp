// A simulated converter on a pseudo-terminal, as a process of its own, for
// measuring the program against it. Prints the terminal's path on the first
// line of standard output, then streams until it is stopped.
//
//   nq42_converter_sim [--interval MS | --rate FPS] [--garbage] [--silent] [--demo]
//
// --interval: one live-data frame every MS milliseconds (default 11, about
// 90 frames a second); --rate: FPS live-data frames a second, those due sent
// at each 1 ms tick; --garbage: bytes without frames at the interval
// instead; --silent: nothing at all (connected and idle); --demo: the values
// of a converter charging one battery from its hydro generator, instead of a
// distinct value in every row.
//
// Commands on standard input, one a line, each answered on standard output
// with the time of the monotonic clock that QElapsedTimer shares with the
// program (milliseconds since its reference):
//   change VALUE  the box temperature (SYS_TBoitierUS, in tenths of a degree,
//                 the Status tab's T label) takes VALUE: "changed MS VALUE",
//                 then "sent MS VALUE" when the first frame carrying it is
//                 written;
//   silent        the stream stops: "silent MS".
#include "support/ConverterSimulator.h"
#include "support/LinkTestHelpers.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

constexpr int kTemperatureRow = 26;      // SYS_TBoitierUS in the live-data record
constexpr int kTemperatureFrameId = 6;   // the frame that carries it

void PrintEvent(const char* what, qint64 value = -1)
{
    const qint64 now = MonotonicMs();
    if (value < 0)
        std::printf("%s %lld\n", what, static_cast<long long>(now));
    else
        std::printf("%s %lld %lld\n", what, static_cast<long long>(now), static_cast<long long>(value));
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    int interval = 11;
    const int at = int(args.indexOf(QStringLiteral("--interval")));
    if (at >= 0 && at + 1 < args.size())
        interval = args.at(at + 1).toInt();
    double rate = 0;
    const int rateAt = int(args.indexOf(QStringLiteral("--rate")));
    if (rateAt >= 0 && rateAt + 1 < args.size())
        rate = args.at(rateAt + 1).toDouble();
    const bool garbage = args.contains(QStringLiteral("--garbage"));
    const bool silent = args.contains(QStringLiteral("--silent"));
    const bool demo = args.contains(QStringLiteral("--demo"));

    ConverterSimulator sim;
    if (!sim.isOpen()) {
        std::fprintf(stderr, "nq42_converter_sim: %s\n", qPrintable(sim.errorString()));
        return 1;
    }
    sim.setDistinctLiveValues();
    if (demo) {
        // row, raw value: 1212 RPM, 28.5 V in, 13.8 V and 9.5 A into battery 1,
        // box at 31.2 degrees, no battery 2, absorption voltage reached.
        const int values[][2] = {
            {0, 808},    {1, 28500},  {2, 143},    {3, 290},   {4, 28500}, {5, 4620},  {6, 1},    {7, 13167},
            {8, 0},      {9, 0},      {10, 28000}, {11, 112},  {12, 512},  {13, 498},  {14, 505}, {15, 13790},
            {16, 0},     {17, 0},     {18, 0},     {19, 0},    {20, 13800}, {21, 0},   {22, 9540}, {23, 0},
            {24, 3},     {25, 12},    {26, 312},   {27, 1402}, {28, 3398}, {29, 13800}, {30, 12600}, {31, 57},
            {32, 2},     {33, 1},     {34, 0},     {35, 0},    {36, 0},    {37, 8},    {38, 0},    {39, 0},
            {40, 2},     {41, 1},
        };
        for (const auto& v : values)
            sim.setLiveValue(v[0], v[1]);
    }
    sim.setParameter(78, 203);
    sim.setParameter(29, 42);
    std::printf("%s\n", qPrintable(sim.slavePath()));
    std::fflush(stdout);

    QTimer garbageTimer;
    if (garbage) {
        // A live frame's worth of bytes each period, none of them a terminator.
        QObject::connect(&garbageTimer, &QTimer::timeout, &sim, [&sim] { sim.sendGarbage(12); });
        garbageTimer.start(interval);
    } else if (!silent) {
        if (rate > 0)
            sim.setFrameRate(rate);
        else
            sim.setFrameInterval(interval);
        sim.startStreaming();
    }

    // Commands from standard input; at its end they stop, the stream does not.
    qint64 changedValue = -1;  // waiting for the first frame that carries it
    QObject::connect(&sim, &ConverterSimulator::liveFrameSent, &sim, [&changedValue](int id) {
        if (id == kTemperatureFrameId && changedValue >= 0) {
            PrintEvent("sent", changedValue);
            changedValue = -1;
        }
    });
    QSocketNotifier commands(STDIN_FILENO, QSocketNotifier::Read);
    std::string line;
    QObject::connect(&commands, &QSocketNotifier::activated, &sim, [&] {
        char buffer[256];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) {
            commands.setEnabled(false);
            return;
        }
        line.append(buffer, static_cast<size_t>(n));
        for (size_t end = line.find('\n'); end != std::string::npos; end = line.find('\n')) {
            const QString command = QString::fromStdString(line.substr(0, end)).trimmed();
            line.erase(0, end + 1);
            if (command.startsWith(QLatin1String("change "))) {
                changedValue = command.mid(7).toLongLong();
                sim.setLiveValue(kTemperatureRow, changedValue);
                PrintEvent("changed", changedValue);
            } else if (command == QLatin1String("silent")) {
                sim.stopStreaming();
                PrintEvent("silent");
            }
        }
    });
    return app.exec();
}
