// The serial connection kind of the window: a QSerialPort with the link's
// line settings (8 data bits, no parity, one stop bit, no handshake, DTR and
// RTS off), raising DataReceived and Error.
#pragma once

#include <QSerialPort>

class SerialConnection : public QSerialPort {
    Q_OBJECT
public:
    explicit SerialConnection(QObject* parent = nullptr);

    // Opens the port for reading and writing with the line settings. DTR and
    // RTS are switched off where the device allows it (a pseudo-terminal
    // refuses them, which does not stop the connection). False when the port
    // could not be opened.
    bool Connect();

    // Closes the port; does nothing when it is not open.
    void Close();

signals:
    void DataReceived(SerialConnection* sender);
    void Error(SerialConnection* sender, QSerialPort::SerialPortError error);

private:
    void applyLineSettings();
};
