/*
 * Lists serial ports as name and system-location pairs, from the platform unless a test source is
 * installed.
 */
#include "SerialPortList.h"

#include <QSerialPortInfo>

namespace {

std::function<QList<SerialPortEntry>()>& TestSource()
{
    static std::function<QList<SerialPortEntry>()> source;
    return source;
}

}  // namespace

QList<SerialPortEntry> SerialPortList()
{
    // An installed test source replaces the platform's list entirely; an empty function falls
    // through.
    if (TestSource())
        return TestSource()();
    QList<SerialPortEntry> ports;
    const QList<QSerialPortInfo> infos = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo& info : infos)
        ports.append({info.portName(), info.systemLocation()});
    return ports;
}

void SetSerialPortListForTesting(std::function<QList<SerialPortEntry>()> source)
{
    TestSource() = std::move(source);
}
