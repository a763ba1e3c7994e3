/*
 * Opens and prepares a pseudo-terminal master. On failure it fills `error` and returns masterFd as
 * -1. masterFd is set only at the end of a successful setup. PseudoTerminalBaudRate maps the slave
 * line's output speed back to a number.
 */
#include "PseudoTerminal.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

PseudoTerminal OpenRawPseudoTerminal()
{
    PseudoTerminal pty;
    // O_NOCTTY keeps the terminal from becoming the controlling terminal of the test process.
    const int fd = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (fd < 0) {
        pty.error = QStringLiteral("posix_openpt: ") + QString::fromLocal8Bit(std::strerror(errno));
        return pty;
    }
    const char* name = nullptr;
    // ptsname runs only after grantpt and unlockpt succeed. The descriptor is closed on any
    // failure, so a failed setup keeps no open fd.
    if (::grantpt(fd) != 0 || ::unlockpt(fd) != 0 || (name = ::ptsname(fd)) == nullptr) {
        pty.error = QStringLiteral("pty setup: ") + QString::fromLocal8Bit(std::strerror(errno));
        ::close(fd);
        return pty;
    }
    pty.slavePath = QString::fromLocal8Bit(name);
    termios line{};
    if (::tcgetattr(fd, &line) == 0) {
        ::cfmakeraw(&line);
        ::tcsetattr(fd, TCSANOW, &line);
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    pty.masterFd = fd;
    return pty;
}

int PseudoTerminalBaudRate(int masterFd)
{
    // For a pty the master reports the slave's line settings.
    termios line{};
    if (masterFd < 0 || ::tcgetattr(masterFd, &line) != 0)
        return 0;
    // Only these nine speed constants map to a number; any other, B0 included, gives 0.
    switch (::cfgetospeed(&line)) {
    case B1200: return 1200;
    case B2400: return 2400;
    case B4800: return 4800;
    case B9600: return 9600;
    case B19200: return 19200;
    case B38400: return 38400;
    case B57600: return 57600;
    case B115200: return 115200;
    case B230400: return 230400;
    default: return 0;
    }
}
