#include "SerialConnection.h"

SerialConnection::SerialConnection(QObject* parent)
    : QSerialPort(parent)
{
    applyLineSettings();
    setBaudRate(9600);
    connect(this, &QSerialPort::readyRead, this, [this] { emit DataReceived(this); });
    connect(this, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError error) {
        if (error == QSerialPort::NoError)
            return;
        // A vanished adapter (hang-up) can make Qt retry the failed read at
        // once, forever. Close the port after this event: the link goes
        // silent, and the user's Disconnect / Connect starts afresh.
        if ((error == QSerialPort::ResourceError || error == QSerialPort::ReadError) && isOpen())
            QMetaObject::invokeMethod(this, &SerialConnection::Close, Qt::QueuedConnection);
        emit Error(this, error);
    });
}

void SerialConnection::applyLineSettings()
{
    setDataBits(QSerialPort::Data8);
    setParity(QSerialPort::NoParity);
    setStopBits(QSerialPort::OneStop);
    setFlowControl(QSerialPort::NoFlowControl);
}

bool SerialConnection::Connect()
{
    if (isOpen())
        close();
    applyLineSettings();
    if (!open(QIODevice::ReadWrite))
        return false;
    // Refused on pseudo-terminals; the error event reports it and the
    // connection goes on.
    setDataTerminalReady(false);
    setRequestToSend(false);
    clearError();
    return true;
}

void SerialConnection::Close()
{
    if (isOpen())
        close();
}
