// The firmware update's plain logic: the programmer tool's file name, its
// command line as one text and as the argument list it is started from, the
// port name it is given, and when the output watch ends.
#pragma once

#include <QString>
#include <QStringList>


class QSerialPort;

namespace nqfw {

// Period of the output watch, and the silence after which a programmer that
// neither ends nor prints is given up (counted in watch periods).
constexpr int kWatchPeriodMs = 100;
constexpr double kWatchLimitSeconds = 60;

// The longest a run is watched, from the press of "Program", whatever the
// programmer prints (a retry loop or a stuck progress line never falls
// silent). A full 256 KiB image takes about 63 s.
constexpr double kRunLimitSeconds = 300;

// Pauses around a run: before the programmer starts, and before the reconnect.
constexpr int kStartPauseMs = 500;
constexpr int kReconnectPauseMs = 2000;

// The programmer's file name in the Resources folder ("avrdude.exe" on
// Windows).
QString ProgrammerFileName();

// What the programmer is given as its port: the system location of the
// serial device (/dev/ttyUSB0, \\.\COM3), rebuilt from the port's name.
QString InputDriverName(const QSerialPort& port);

// The command line as one text: the programmer's native path in double
// quotes, the part, the programmer type, the port, the rate, no erase, no
// verify, and the flash write of the firmware file's native path in double
// quotes, in Intel HEX format.
QString ProgrammerCommandLine(const QString& programmerPath, const QString& port, const QString& firmwarePath);

// The same command as the program followed by its arguments, each one whole,
// to start the programmer without a command interpreter: nothing in a path
// is ever interpreted.
QStringList ProgrammerCommand(const QString& programmerPath, const QString& port, const QString& firmwarePath);

// Why the output watch ends, tested in this order.
enum class WatchEnd {
    None,          // keeps watching
    ProcessEnded,  // the programmer is no longer running
    Timeout,       // its output holds "timeout"
    ThankYou,      // its output holds "Thank you."
    TimeLimit,     // more than the limit of silence
    RunLimit,      // the run has lasted its limit
};

// The end rule of the watch, from the programmer's state, the whole output
// shown so far, the seconds of watch periods counted since its last output
// and the seconds on the program's clock since "Program" was pressed. The
// programmer names its input file in its output: the end texts are looked
// for outside `firmwarePath` (as given to it), so that a file or folder
// named with one of them does not end the watch in mid-write.
WatchEnd ShellWatchEnd(bool processRunning, const QString& output, double silentSeconds, double runSeconds,
                       const QString& firmwarePath = QString());

}  // namespace nqfw
