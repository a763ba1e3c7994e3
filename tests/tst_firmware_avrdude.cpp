// End to end: the window programs a firmware image with the real avrdude into
// an emulated ATmega2560 boot loader on a pseudo-terminal, where the converter
// would be, and reconnects to that port afterwards.
#include "support/FirmwareTestHelpers.h"
#include "support/TempHome.h"

#include "app/WindowMain.h"
#include "maintenance/FirmwareUpdate.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QPushButton>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

constexpr int kRunTimeoutMs = 60000;
constexpr int kImageBytes = 6 * 1024 + 100;  // a last page only partly filled

// Intel HEX of `bytes` from address 0: 16-byte data records, then the end.
QByteArray IntelHex(const QByteArray& bytes)
{
    QByteArray text;
    for (int offset = 0; offset < bytes.size(); offset += 16) {
        const QByteArray data = bytes.mid(offset, 16);
        QByteArray record;
        record.append(static_cast<char>(data.size()));
        record.append(static_cast<char>((offset >> 8) & 0xFF));
        record.append(static_cast<char>(offset & 0xFF));
        record.append('\0');
        record.append(data);
        quint8 sum = 0;
        for (char byte : record)
            sum = static_cast<quint8>(sum + static_cast<quint8>(byte));
        record.append(static_cast<char>(static_cast<quint8>(-sum)));
        text += ':' + record.toHex().toUpper() + "\r\n";
    }
    return text + ":00000001FF\r\n";
}

}  // namespace

class TestFirmwareAvrdude : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void intelHexOfTheTest();
    void programsTheBootLoaderAndReconnects_data();
    void programsTheBootLoaderAndReconnects();
    void silentBootLoaderIsGivenUpOnTimeout();

private:
    TempHome home{true};
    // Connected, with avrdude as the programmer and the Firmware tab shown.
    std::unique_ptr<FirmwareWindowFixture> fixture;
    WindowMain* window = nullptr;
};

void TestFirmwareAvrdude::initTestCase()
{
    // The user's folders are a temporary home: the file dialog starts in its
    // Documents folder and Qt keeps the dialog's state in its config folder.
    QVERIFY(home.valid());
}

void TestFirmwareAvrdude::init()
{
    const QString avrdude = QStandardPaths::findExecutable(QStringLiteral("avrdude"));
    if (avrdude.isEmpty())
        QSKIP("avrdude is not installed (apt-get install avrdude)");
    fixture = std::make_unique<FirmwareWindowFixture>();
    QVERIFY(fixture->dir.isValid());
    QVERIFY2(fixture->port.isOpen(), qPrintable(fixture->port.errorString()));
    QVERIFY(fixture->linkProgrammer(avrdude));
    QVERIFY(fixture->connect());
    fixture->showFirmwareTab();
    window = fixture->window;
}

void TestFirmwareAvrdude::cleanup()
{
    window = nullptr;
    fixture.reset();
}

void TestFirmwareAvrdude::intelHexOfTheTest()
{
    // The writer above, against a record worked out by hand.
    QCOMPARE(IntelHex(QByteArray::fromHex("0102030405")),
             QByteArray(":050000000102030405EC\r\n:00000001FF\r\n"));
}

void TestFirmwareAvrdude::programsTheBootLoaderAndReconnects_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("blank in the names") << QStringLiteral("new firmware/fw 2.hex");
    // avrdude names its input file in its output: the watch's end texts in
    // the path must not end the watch (and stop avrdude) before the write.
    QTest::newRow("end texts in the names") << QStringLiteral("timeouts/Thank you. fw_timeout.hex");
}

void TestFirmwareAvrdude::programsTheBootLoaderAndReconnects()
{
    QFETCH(QString, file);

    // Flash that holds an older image: without an erase (-D) what lies past
    // the new image stays as it was.
    QRandomGenerator random(0x5EED);
    QByteArray old(BootLoaderEmulator::kFlashBytes, '\0');
    random.fillRange(reinterpret_cast<quint32*>(old.data()), old.size() / 4);
    fixture->port.setFlash(old);
    QByteArray image(kImageBytes, '\0');
    for (char& byte : image)
        byte = static_cast<char>(random.bounded(256));
    const QString hex = fixture->writeFile(file, IntelHex(image));
    QVERIFY(!hex.isEmpty());

    // Choose the file in the dialog.
    QTimer::singleShot(0, [hex] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            dialog->setDirectory(QFileInfo(hex).absolutePath());
            dialog->selectFile(QFileInfo(hex).fileName());
            static_cast<QDialog*>(dialog)->accept();
        }
    });
    window->PushButton_FW_Selection()->click();
    QCOMPARE(window->TextField_FW_Path()->text(), QDir::toNativeSeparators(hex));
    QVERIFY(window->PushButton_FW_Program()->isEnabled());

    window->PushButton_FW_Program()->click();
    QVERIFY(!window->SerialConnection1()->isOpen());
    QTRY_VERIFY_WITH_TIMEOUT(!window->Timer_shell()->Enabled(), kRunTimeoutMs);

    const QString output = window->OutputField()->toPlainText();
    QVERIFY2(output.trimmed().endsWith(QStringLiteral("Thank you.")), qPrintable(output));
    QVERIFY2(output.contains(QStringLiteral("device signature = 0x1e9801")), qPrintable(output));
    QVERIFY2(output.contains(QStringLiteral("%1 bytes of flash written").arg(kImageBytes)), qPrintable(output));

    const QByteArray flash = fixture->port.flash();
    QVERIFY(flash.left(kImageBytes) == image);
    QVERIFY(flash.mid(kImageBytes) == old.mid(kImageBytes));
    QVERIFY(!fixture->port.commands().contains(BootLoaderEmulator::kCmdChipErase));
    QCOMPARE(fixture->port.checksumErrors(), 0);
    QCOMPARE(fixture->port.signOnBaudRate(), 57600);

    // The window is back on the converter's port.
    QVERIFY(window->SerialConnection1()->isOpen());
    QCOMPARE(window->ConnectButton()->text(), QStringLiteral("Disconnect"));
    QVERIFY(window->ConnectButton()->isEnabled());
    QCOMPARE(nqfw::InputDriverName(*window->SerialConnection1()), fixture->port.slavePath());
    QCOMPARE(fixture->shell()->state(), QProcess::NotRunning);
    QVERIFY(fixture->link.recorder.messages.isEmpty());
}

void TestFirmwareAvrdude::silentBootLoaderIsGivenUpOnTimeout()
{
    fixture->port.setAnswering(false);
    const QString hex = fixture->writeFile(QStringLiteral("fw.hex"), IntelHex(QByteArray(300, '\x5A')));
    QVERIFY(!hex.isEmpty());
    window->TextField_FW_Path()->setText(QDir::toNativeSeparators(hex));
    window->PushButton_FW_Program()->setEnabled(true);

    // avrdude reports its first timeout after some 5 s and would go on
    // retrying on the port: the watch ends there and stops it.
    window->PushButton_FW_Program()->click();
    QTRY_VERIFY_WITH_TIMEOUT(!window->Timer_shell()->Enabled(), kRunTimeoutMs);

    const QString output = window->OutputField()->toPlainText();
    QVERIFY2(output.contains(QStringLiteral("timeout")), qPrintable(output));
    QVERIFY2(output.trimmed().endsWith(QStringLiteral("avrdude was still running and has been stopped.")),
             qPrintable(output));
    QCOMPARE(fixture->shell()->state(), QProcess::NotRunning);
    QVERIFY(fixture->port.commands().contains(BootLoaderEmulator::kCmdSignOn));

    QVERIFY(window->SerialConnection1()->isOpen());
    QCOMPARE(window->ConnectButton()->text(), QStringLiteral("Disconnect"));
    QVERIFY(fixture->link.recorder.messages.isEmpty());
}

QTEST_MAIN(TestFirmwareAvrdude)
#include "tst_firmware_avrdude.moc"
