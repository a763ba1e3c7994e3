// A simulated converter on a pseudo-terminal, as a process of its own, for
// measuring the program against it. Prints the terminal's path on the first
// line of standard output, then streams until it is stopped.
//
//   nq42_converter_sim [--interval MS] [--garbage] [--silent] [--demo]
//
// --interval: one live-data frame every MS milliseconds (default 11, about
// 90 frames a second); --garbage: bytes without frames at the same rate
// instead; --silent: nothing at all (connected and idle); --demo: the values
// of a converter charging one battery from its hydro generator, instead of a
// distinct value in every row.
#include "support/ConverterSimulator.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    int interval = 11;
    const int at = int(args.indexOf(QStringLiteral("--interval")));
    if (at >= 0 && at + 1 < args.size())
        interval = args.at(at + 1).toInt();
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
        sim.setFrameInterval(interval);
        sim.startStreaming();
    }
    return app.exec();
}
