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
    const int fd = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (fd < 0) {
        pty.error = QStringLiteral("posix_openpt: ") + QString::fromLocal8Bit(std::strerror(errno));
        return pty;
    }
    const char* name = nullptr;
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
