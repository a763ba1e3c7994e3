// The PC's serial ports in the platform's order. Tests replace the source,
// since pseudo-terminals are not enumerated by the platform.
#pragma once

#include <QList>
#include <QString>

#include <functional>

struct SerialPortEntry {
    QString name;            // shown in the port list ("COM3", "ttyUSB0")
    QString systemLocation;  // what the port is opened by, and the programmer's port
};

QList<SerialPortEntry> SerialPortList();

// Replaces the platform's list by `source` (nullptr restores it).
void SetSerialPortListForTesting(std::function<QList<SerialPortEntry>()> source);
