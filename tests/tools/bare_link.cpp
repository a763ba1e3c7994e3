// The link's wake-up pattern with nothing else: a window, a serial port whose
// data-received event starts a 10 ms timer, and a tick that reads what is
// pending and stops the timer once nothing is left. It shows what that pattern
// alone costs on a machine, beside the program (scripts/measure_cpu.sh
// --beside-bare).
//
//   nq42_bare_link DEVICE
#include <QApplication>
#include <QSerialPort>
#include <QTimer>
#include <QWidget>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: nq42_bare_link DEVICE\n");
        return 2;
    }
    QWidget window;
    window.resize(800, 600);
    window.show();

    QSerialPort port(QString::fromLocal8Bit(argv[1]));
    port.setBaudRate(57600);
    if (!port.open(QIODevice::ReadWrite)) {
        std::fprintf(stderr, "nq42_bare_link: %s\n", qPrintable(port.errorString()));
        return 1;
    }
    QTimer reception;
    reception.setInterval(10);
    QObject::connect(&port, &QSerialPort::readyRead, &reception, [&reception] {
        if (!reception.isActive())
            reception.start();
    });
    QObject::connect(&reception, &QTimer::timeout, &port, [&port, &reception] {
        port.readAll();
        if (port.bytesAvailable() == 0)
            reception.stop();
    });
    std::printf("connected\n");
    std::fflush(stdout);
    return QApplication::exec();
}
