// The master side of a new pseudo-terminal in raw mode (no echo, no character
// translation, 8 bits through), non-blocking: the stand-in for a USB serial
// adapter whose slave path the program opens as its port.
#pragma once

#include <QString>

struct PseudoTerminal {
    int masterFd = -1;   // -1 when it could not be made
    QString slavePath;   // e.g. /dev/pts/3
    QString error;       // why it could not be made
};

PseudoTerminal OpenRawPseudoTerminal();

// The bit rate the slave side's line is set to, as its master sees it; 0 when
// it cannot be read or is none of the usual rates.
int PseudoTerminalBaudRate(int masterFd);
