// The firmware update: the programmer's command line and argument list, the
// end rule of the output watch, the port name it is given, choosing the image
// in the dialog or by a drop, and runs of small stand-in programmers placed
// as avrdude in a temporary Resources folder (timeout, silence, a run that
// never falls silent, last output, a path that must not be interpreted or
// cut, missing pieces, a closed port).
#include "support/FirmwareTestHelpers.h"
#include "support/TempHome.h"
#include "support/PaintCounter.h"

#include "app/WindowMain.h"
#include "link/ProgramClock.h"
#include "maintenance/FirmwareUpdate.h"

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QLineEdit>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QSerialPort>
#include <QStandardPaths>
#include <QTextEdit>
#include <QTimer>
#include <QUrl>
#include <QtTest>

#include <csignal>
#include <functional>
#include <memory>

#include <sys/types.h>

// Registers the enum with Qt's meta-type system, so the data functions can add columns of type
// nqfw::WatchEnd and the test functions can QFETCH them; addColumn needs a declared type.
Q_DECLARE_METATYPE(nqfw::WatchEnd)

namespace {

// Upper bound for each wait on a script run as the programmer (start, output, finish) and for the
// QTRY waits on the watch's own ticks; it only bounds a run that never reaches the state waited
// for.
constexpr int kRunTimeoutMs = 20000;

// A firmware file whose folder and name hold both end texts of the watch.
const QString kNamedPath = QStringLiteral("C:\\timeouts\\Thank you. fw_timeout.hex");

// Prints nothing and stays alive for 300 s; exec replaces the shell, so the process id the run
// reports is the sleeping process itself and stopping it leaves no child behind.
const QByteArray kSleeper = "#!/bin/sh\nexec sleep 300\n";

// Prints each argument it gets in brackets, one a line.
const QByteArray kArgumentPrinter = "#!/bin/sh\nprintf '[%s]\\n' \"$@\"\n";

// True while a process of that id exists (a stopped and reaped one does not).
bool ProcessAlive(qint64 pid)
{
    // Signal 0 sends nothing and only asks whether the id exists and may be signalled; ids of 0 or
    // below are refused first, since kill treats them as process groups.
    return pid > 0 && ::kill(static_cast<pid_t>(pid), 0) == 0;
}

// Ids of the processes whose command line holds `text`.
QList<qint64> ProcessesNaming(const QString& text)
{
    // Scans /proc, where each numeric folder is one process; short-circuit order means cmdline is
    // opened only for numeric entries such as "1234", not for "self" or "sys".
    QList<qint64> found;
    // cmdline holds the arguments as bytes separated by NUL characters, so the text is searched as
    // local 8-bit bytes, anywhere inside any argument.
    const QByteArray wanted = text.toLocal8Bit();
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool isProcess = false;
        const qint64 pid = entry.toLongLong(&isProcess);
        QFile commandLine(QStringLiteral("/proc/%1/cmdline").arg(entry));
        // A process that ends between the listing and the open fails to open and is simply not
        // counted.
        if (isProcess && commandLine.open(QIODevice::ReadOnly) && commandLine.readAll().contains(wanted))
            found.append(pid);
    }
    return found;
}

// What kArgumentPrinter prints for a run on `port` with `image`.
QStringList PrintedArguments(const QString& port, const QString& image)
{
    // The eight lines the argument printer prints: "$@" leaves out $0, so the programmer's own
    // path is not among them. The image appears without quotes because each argument arrives
    // whole; for port /dev/pts/3 and image /tmp/a.hex the last line is [-Uflash:w:/tmp/a.hex:i].
    return {
        QStringLiteral("[-patmega2560]"), QStringLiteral("[-cwiring]"), QStringLiteral("[-P]"),
        QLatin1Char('[') + port + QLatin1Char(']'), QStringLiteral("[-b57600]"), QStringLiteral("[-D]"),
        QStringLiteral("[-V]"), QStringLiteral("[-Uflash:w:") + QDir::toNativeSeparators(image) + QStringLiteral(":i]"),
    };
}

// Answers the next modal file dialog: `inspect` sees it first (nullptr when
// none is shown), then it takes `choice`, or is cancelled when that is empty.
void AnswerNextFileDialog(const QString& choice, const std::function<void(QFileDialog*)>& inspect = {})
{
    // A zero-time single shot is queued now and runs once the click's modal dialog spins its own
    // event loop, so the answer reaches the dialog that the following click opens.
    QTimer::singleShot(0, [choice, inspect] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        // inspect runs before any answer, while the dialog and its set-up are still there to read.
        if (inspect)
            inspect(dialog);
        // Without a modal file dialog nothing is answered; inspect has already been told with
        // nullptr.
        if (!dialog)
            return;
        if (choice.isEmpty()) {
            // Rejecting makes the dialog's exec return as a cancel.
            dialog->reject();
        } else {
            // The folder is set first and then only the file name is selected, so the name field
            // holds just the name relative to that folder.
            dialog->setDirectory(QFileInfo(choice).absolutePath());
            dialog->selectFile(QFileInfo(choice).fileName());
            // accept() is protected in QFileDialog; called through a QDialog pointer it still
            // reaches the same virtual override, which takes the selected file.
            static_cast<QDialog*>(dialog)->accept();
        }
    });
}

// Drags `urls` onto `field` and drops them there, as the platform delivers a
// drop; whether the field took the drag.
bool DropOn(QWidget* field, const QList<QUrl>& urls)
{
    // The mime data lives on the stack, which holds because sendEvent delivers both events before
    // returning.
    QMimeData item;
    item.setUrls(urls);
    // The centre of the field in its own coordinates, as the events go straight to the field and
    // not through the window.
    const QPoint at = field->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &item, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(field, &enter);
    // The drop is sent even when the enter was refused, so the rows can check that such a drop
    // changes nothing.
    QDropEvent drop(QPointF(at), Qt::CopyAction, &item, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(field, &drop);
    // After sendEvent the enter event's accepted flag holds what the field's drag-enter handler
    // decided.
    return enter.isAccepted();
}

QStringList NonEmptyLines(const QString& text)
{
    // Blank lines are dropped, so "a\n\nb\n" gives {"a", "b"}; a trailing newline adds no empty
    // entry.
    return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

}  // namespace

// Each test function and data row gets a new window, port and folder from init; the helpers below
// let a test hold the window's run timer and drive its ticks one by one.
class TestFirmwareUpdate : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    // Plain logic.
    void commandLineAndArgumentList_data();
    void commandLineAndArgumentList();
    void watchEndRule_data();
    void watchEndRule();
    void endTextsInTheFilePathDoNotEndTheWatch_data();
    void endTextsInTheFilePathDoNotEndTheWatch();
    void watchLimitIsThe601stPeriod();
    void inputDriverNameIsTheSystemLocation_data();
    void inputDriverNameIsTheSystemLocation();

    // Choosing the image.
    void droppedFile_data();
    void droppedFile();
    void dialogChoiceAndCancel_data();
    void dialogChoiceAndCancel();

    // Runs with stand-in programmers.
    void programReleasesThePortAndReconnects_data();
    void programReleasesThePortAndReconnects();
    void endTextEndsTheWatch_data();
    void endTextEndsTheWatch();
    void silenceIsGivenUpAtThe601stTick_data();
    void silenceIsGivenUpAtThe601stTick();
    void outputOfTheEndingTickIsShown();
    void pathReachesTheProgrammerAsOneArgument();
    void longPathReachesTheProgrammerWhole_data();
    void longPathReachesTheProgrammerWhole();
    void chattyProgrammerIsStoppedAtTheRunLimit();
    void missingPieceStartsNoProcess_data();
    void missingPieceStartsNoProcess();
    void programmerThatCannotStartIsReported();
    void outputViewIsKeptAtTheEnd();

    // The pause.
    void waitPaintsAndDispatchesNothing_data();
    void waitPaintsAndDispatchesNothing();

private:
    // Shows the Firmware tab and presses "Program"; with a firmware path,
    // sets the path field first.
    void pressProgram();
    // Enabling "Program" by hand lets a path written straight into the field be programmed without
    // the choice or drop that would enable the button.
    void pressProgram(const QString& firmware);
    // Installs `script` as the programmer, connects, presses "Program" with a
    // small image and holds the watch; the run's process, or nullptr when a
    // step failed.
    QProcess* startHeldRun(const QByteArray& script, bool executable = true);
    // Stops the watch's own ticks, so the test drives them one by one.
    void holdWatch() { window->Timer_shell()->stop(); }
    // Calls the timer's action handler directly, as a real tick does, so each call is one watch
    // period for the test: 601 calls stand for just over 60 s of silence.
    void tick() { window->Timer_shell_Action(window->Timer_shell()); }
    // Reads the timer's Enabled flag, not isActive: after holdWatch stops the timer the watch
    // still counts as running until the handler itself ends it.
    bool watching() const { return window->Timer_shell()->Enabled(); }
    bool watchEnded() const { return !watching(); }
    bool reconnected() const
    {
        // All three together: an open port alone would not show that the button came back enabled
        // and labelled for disconnecting.
        return window->SerialConnection1()->isOpen() && window->ConnectButton()->isEnabled()
            && window->ConnectButton()->text() == QStringLiteral("Disconnect");
    }
    QString output() const { return window->OutputField()->toPlainText(); }

    // One temporary home for the whole class, made with the test object and so before initTestCase
    // checks it.
    TempHome home{true};
    // Rebuilt in init and destroyed in cleanup, so no run, port or file of one row is seen by the
    // next.
    std::unique_ptr<FirmwareWindowFixture> fixture;
    // Borrowed from the fixture, which owns the window; valid only between init and cleanup.
    WindowMain* window = nullptr;
};

void TestFirmwareUpdate::initTestCase()
{
    // The user's folders are a temporary home: the file dialog starts in its
    // Documents folder and Qt keeps the dialog's state in its config folder.
    QVERIFY(home.valid());
}

void TestFirmwareUpdate::init()
{
    // A failed check in init fails the row and its test function does not run; cleanup still
    // resets the fixture.
    fixture = std::make_unique<FirmwareWindowFixture>();
    window = fixture->window;
    QVERIFY2(fixture->dir.isValid(), "temporary folder");
    QVERIFY2(fixture->port.isOpen(), qPrintable(fixture->port.errorString()));
}

void TestFirmwareUpdate::cleanup()
{
    // Destroys the window, its process and the port before the next row builds new ones.
    fixture.reset();
}

void TestFirmwareUpdate::pressProgram()
{
    // The tab is shown first so the button is clicked on a visible page.
    fixture->showFirmwareTab();
    window->PushButton_FW_Program()->click();
}

void TestFirmwareUpdate::pressProgram(const QString& firmware)
{
    // Native separators, as a dialog choice or a drop would leave them in the field.
    window->TextField_FW_Path()->setText(QDir::toNativeSeparators(firmware));
    window->PushButton_FW_Program()->setEnabled(true);
    pressProgram();
}

QProcess* TestFirmwareUpdate::startHeldRun(const QByteArray& script, bool executable)
{
    // Short-circuit order: the port is connected only once the script is in place; each failed
    // step returns nullptr, which every caller checks with QVERIFY.
    if (!fixture->installStandIn(script, executable) || !fixture->connect())
        return nullptr;
    // A single end-of-file record is enough for a script that never reads the image.
    const QString image = fixture->writeFile(QStringLiteral("fw.hex"), ":00000001FF\n");
    if (image.isEmpty())
        return nullptr;
    pressProgram(image);
    // The press started the run's timer; stopping it before returning to the event loop means no
    // real tick runs, so the test's tick calls are the only ones.
    holdWatch();
    return fixture->shell();
}

// --- Plain logic -------------------------------------------------------------

void TestFirmwareUpdate::commandLineAndArgumentList_data()
{
    QTest::addColumn<QString>("programmer");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("firmware");
    QTest::addColumn<QString>("commandLine");

    // Both paths are quoted in the text, the port is not.
    QTest::newRow("plain") << "/opt/tool/Resources/avrdude" << "/dev/ttyUSB0" << "/home/u/fw.hex"
                           << "\"/opt/tool/Resources/avrdude\" -patmega2560 -cwiring -P /dev/ttyUSB0 "
                              "-b57600 -D -V -Uflash:w:\"/home/u/fw.hex\":i";
    QTest::newRow("blanks") << "/opt/my tool/Resources/avrdude" << "/dev/pts/3" << "/home/u/new fw/v 2.hex"
                            << "\"/opt/my tool/Resources/avrdude\" -patmega2560 -cwiring -P /dev/pts/3 "
                               "-b57600 -D -V -Uflash:w:\"/home/u/new fw/v 2.hex\":i";
    // With no port, -P is followed by an empty word, which leaves two blanks in a row in the text.
    QTest::newRow("no port") << "/r/avrdude" << "" << "/f.hex"
                             << "\"/r/avrdude\" -patmega2560 -cwiring -P  -b57600 -D -V -Uflash:w:\"/f.hex\":i";
}

void TestFirmwareUpdate::commandLineAndArgumentList()
{
    QFETCH(QString, programmer);
    QFETCH(QString, port);
    QFETCH(QString, firmware);
    QFETCH(QString, commandLine);

    const QString text = nqfw::ProgrammerCommandLine(programmer, port, firmware);
    QCOMPARE(text, QDir::toNativeSeparators(commandLine));

    // The list says what the text says: split as a command interpreter
    // splits it (quotes group, blanks separate), the text gives the list.
    const QStringList list = nqfw::ProgrammerCommand(programmer, port, firmware);
    // Nine pieces: the programmer followed by the eight arguments PrintedArguments lists.
    QCOMPARE(list.size(), 9);
    // splitCommand groups on double quotes and drops them, so each quoted path with blanks comes
    // back as one word.
    QStringList split = QProcess::splitCommand(text);
    if (port.isEmpty())
        split.insert(4, QString());  // an empty piece leaves no word in the text
    QCOMPARE(list, split);
}

void TestFirmwareUpdate::watchEndRule_data()
{
    QTest::addColumn<bool>("running");
    QTest::addColumn<QString>("output");
    // Seconds without output, against the 60 s silence limit.
    QTest::addColumn<double>("seconds");
    QTest::addColumn<double>("runSeconds");  // since "Program"
    QTest::addColumn<nqfw::WatchEnd>("expected");

    using E = nqfw::WatchEnd;
    QTest::newRow("running, nothing") << true << "Reading | ####" << 0.0 << 0.0 << E::None;
    QTest::newRow("ended") << false << "" << 0.0 << 0.0 << E::ProcessEnded;
    // An ended process wins over any text and any time.
    QTest::newRow("ended wins over the texts") << false << "timeout Thank you." << 99.0 << 0.0 << E::ProcessEnded;
    QTest::newRow("timeout anywhere") << true << "x stk500v2_ReceiveMessage(): timeout\nmore" << 0.0 << 0.0
                                      << E::Timeout;
    // The timeout text is found as a plain substring, even inside a longer word.
    QTest::newRow("timeout inside a word") << true << "readtimeouts" << 0.0 << 0.0 << E::Timeout;
    // When both end texts appear, the timeout is the end reported.
    QTest::newRow("timeout before thanks") << true << "Thank you. timeout" << 0.0 << 0.0 << E::Timeout;
    QTest::newRow("thanks") << true << "avrdude done.  Thank you.\n" << 0.0 << 0.0 << E::ThankYou;
    QTest::newRow("thanks wins over the limit") << true << "Thank you." << 61.0 << 0.0 << E::ThankYou;
    // Both end texts must match exactly, with the dot and in the letter case shown.
    QTest::newRow("thanks without its dot") << true << "Thank you" << 0.0 << 0.0 << E::None;
    QTest::newRow("letter case counts") << true << "Timeout THANK YOU." << 0.0 << 0.0 << E::None;
    QTest::newRow("60 s is not over the limit") << true << "" << 60.0 << 0.0 << E::None;
    // The silence limit is strictly more than 60 s; 60.0 itself stays running.
    QTest::newRow("over 60 s") << true << "" << 60.05 << 0.0 << E::TimeLimit;

    // The run limit holds whatever the output; the other ends come first.
    QTest::newRow("printing, just before 300 s") << true << "Writing | ####" << 0.0 << 299.999 << E::None;
    // The run limit counts from 300 s inclusive, unlike the silence limit.
    QTest::newRow("printing, at 300 s") << true << "Writing | ####" << 0.0 << 300.0 << E::RunLimit;
    QTest::newRow("silent, over 300 s") << true << "" << 0.0 << 3600.0 << E::RunLimit;
    QTest::newRow("ended wins over the run limit") << false << "" << 0.0 << 300.0 << E::ProcessEnded;
    QTest::newRow("thanks wins over the run limit") << true << "Thank you." << 0.0 << 300.0 << E::ThankYou;
    // Taken together the rows rank the ends: process ended over all, timeout over thanks, thanks
    // over both limits, silence over the run limit.
    QTest::newRow("silence wins over the run limit") << true << "" << 60.05 << 300.0 << E::TimeLimit;
}

void TestFirmwareUpdate::watchEndRule()
{
    QFETCH(bool, running);
    QFETCH(QString, output);
    QFETCH(double, seconds);
    QFETCH(double, runSeconds);
    QFETCH(nqfw::WatchEnd, expected);
    QCOMPARE(nqfw::ShellWatchEnd(running, output, seconds, runSeconds), expected);
}

void TestFirmwareUpdate::endTextsInTheFilePathDoNotEndTheWatch_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<nqfw::WatchEnd>("expected");

    using E = nqfw::WatchEnd;
    // The line in which avrdude names its input file; this path holds both "timeout" and "Thank
    // you.", so a plain search of the output would match them.
    const QString reading = QStringLiteral("avrdude: reading input file %1 for flash\n").arg(kNamedPath);
    QTest::newRow("path only") << reading + "avrdude: writing 6244 bytes flash ...\n" << E::None;
    QTest::newRow("then a timeout") << reading + "avrdude: stk500v2_ReceiveMessage(): timeout\n" << E::Timeout;
    QTest::newRow("then the thanks") << reading + "avrdude done.  Thank you.\n" << E::ThankYou;
}

void TestFirmwareUpdate::endTextsInTheFilePathDoNotEndTheWatch()
{
    QFETCH(QString, output);
    QFETCH(nqfw::WatchEnd, expected);
    // The fifth argument is the firmware path; occurrences inside it do not count, while the same
    // texts elsewhere in the output still end the watch.
    QCOMPARE(nqfw::ShellWatchEnd(true, output, 0.0, 0.0, kNamedPath), expected);
}

void TestFirmwareUpdate::watchLimitIsThe601stPeriod()
{
    // 600 additions of 0.1 come out just above 60: the tick after them ends
    // the watch, 599 do not.
    double seconds = 0;
    for (int i = 0; i < 599; ++i)
        seconds += nqfw::kWatchPeriodMs * 0.001;
    QCOMPARE(nqfw::ShellWatchEnd(true, QString(), seconds, 0.0), nqfw::WatchEnd::None);
    // The 600th addition carries the sum just past 60 through accumulated rounding, although 600
    // times 0.1 is exactly 60 on paper, so this call sees TimeLimit.
    seconds += nqfw::kWatchPeriodMs * 0.001;
    QCOMPARE(nqfw::ShellWatchEnd(true, QString(), seconds, 0.0), nqfw::WatchEnd::TimeLimit);
}

void TestFirmwareUpdate::inputDriverNameIsTheSystemLocation_data()
{
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("expected");
#ifdef Q_OS_WIN
    QTest::newRow("COM3") << "COM3" << "\\\\.\\COM3";
    QTest::newRow("COM12 by location") << "\\\\.\\COM12" << "\\\\.\\COM12";
#else
    QTest::newRow("USB adapter") << "/dev/ttyUSB0" << "/dev/ttyUSB0";
    // A bare name is taken under /dev, as QSerialPort's system location does for names without a
    // path.
    QTest::newRow("by name") << "ttyUSB1" << "/dev/ttyUSB1";
    QTest::newRow("pty") << "/dev/pts/7" << "/dev/pts/7";
    // A full path outside /dev is kept unchanged.
    QTest::newRow("outside /dev") << "/tmp/port" << "/tmp/port";
#endif
    // Empty in, empty out, on every platform.
    QTest::newRow("none") << "" << "";
}

void TestFirmwareUpdate::inputDriverNameIsTheSystemLocation()
{
    QFETCH(QString, location);
    QFETCH(QString, expected);
    QSerialPort port;
    port.setPortName(location);
    QCOMPARE(nqfw::InputDriverName(port), expected);
}

// --- Choosing the image ------------------------------------------------------

void TestFirmwareUpdate::droppedFile_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<bool>("acceptedDrag");
    QTest::addColumn<int>("taken");  // index of the file taken, -1: none

    QTest::newRow(".hex") << QStringList{"fw.hex"} << true << 0;
    // The extension is matched without regard to letter case.
    QTest::newRow(".HEX") << QStringList{"FW.HEX"} << true << 0;
    QTest::newRow(".txt") << QStringList{"notes.txt"} << false << -1;
    // Only the last suffix counts, so .hex inside the name is not enough.
    QTest::newRow("hex in the name only") << QStringList{"fw.hex.txt"} << false << -1;
    // The drag is accepted when any dropped file is .hex, but the drop takes only the first file:
    // a .txt first leaves the field empty.
    QTest::newRow("hex first of two") << QStringList{"a.hex", "b.txt"} << true << 0;
    QTest::newRow("txt first of two") << QStringList{"b.txt", "a.hex"} << true << -1;
}

void TestFirmwareUpdate::droppedFile()
{
    QFETCH(QStringList, files);
    QFETCH(bool, acceptedDrag);
    QFETCH(int, taken);

    fixture->showFirmwareTab();
    TextField* field = window->TextField_FW_Path();
    QVERIFY(field->alignment() & Qt::AlignRight);
    QList<QUrl> urls;
    for (const QString& name : files)
        urls.append(QUrl::fromLocalFile(fixture->writeFile(name, "x")));

    QCOMPARE(DropOn(field, urls), acceptedDrag);

    if (taken < 0) {
        QCOMPARE(field->text(), QString());
        // With nothing taken both program buttons stay disabled.
        QVERIFY(!window->PushButton_FW_Program()->isEnabled());
        QVERIFY(!window->PushButton_FW_Program_reset()->isEnabled());
    } else {
        QCOMPARE(field->text(), QDir::toNativeSeparators(urls.at(taken).toLocalFile()));
        QVERIFY(window->PushButton_FW_Program()->isEnabled());
        QVERIFY(window->PushButton_FW_Program_reset()->isEnabled());
        // The reset variant is enabled along with "Program" but stays hidden.
        QVERIFY(!window->PushButton_FW_Program_reset()->isVisible());
    }
}

void TestFirmwareUpdate::dialogChoiceAndCancel_data()
{
    QTest::addColumn<bool>("chooseFirst");
    QTest::newRow("cancel at start") << false;
    QTest::newRow("choose, then cancel") << true;
}

void TestFirmwareUpdate::dialogChoiceAndCancel()
{
    QFETCH(bool, chooseFirst);

    fixture->showFirmwareTab();
    // A subfolder and a blank in the name, so the choice must arrive whole.
    const QString image = fixture->writeFile(QStringLiteral("images/fw 1.hex"), ":00000001FF\n");
    QVERIFY(!image.isEmpty());

    // Answers the next modal file dialog, after checking its set-up.
    QString seen;
    // seen gathers every set-up mismatch joined by "; "; empty means the dialog was found and all
    // checks passed.
    auto answer = [&seen](const QString& choice) {
        AnswerNextFileDialog(choice, [&seen](QFileDialog* dialog) {
            if (!dialog) {
                seen = QStringLiteral("no modal file dialog");
                return;
            }
            QStringList wrong;
            if (dialog->windowTitle() != QStringLiteral("Title bar text"))
                wrong << "title " + dialog->windowTitle();
            // No parent and application-modal: the dialog stands as a window of its own rather
            // than attached to the main window.
            if (dialog->parentWidget() || dialog->windowModality() != Qt::ApplicationModal)
                wrong << QStringLiteral("not an application-modal dialog of its own");
            // The name field and labels checked below exist only in Qt's own widget dialog, and
            // only that one is found as the active modal widget.
            if (!dialog->testOption(QFileDialog::DontUseNativeDialog))
                wrong << QStringLiteral("native dialog");
            if (dialog->labelText(QFileDialog::Accept) != QStringLiteral("Select File"))
                wrong << "accept " + dialog->labelText(QFileDialog::Accept);
            if (dialog->labelText(QFileDialog::Reject) != QStringLiteral("Cancel Button"))
                wrong << "reject " + dialog->labelText(QFileDialog::Reject);
            if (dialog->labelText(QFileDialog::FileName) != QStringLiteral("Select Firmware File"))
                wrong << "prompt " + dialog->labelText(QFileDialog::FileName);
            // fileNameEdit is the object name of the name field inside Qt's widget dialog.
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (!name || name->text() != QStringLiteral("Suggested Filename"))
                wrong << "suggested " + (name ? name->text() : QStringLiteral("(no field)"));
            if (dialog->pos() != QPoint(50, 50))
                wrong << QStringLiteral("placed at %1, %2").arg(dialog->pos().x()).arg(dialog->pos().y());
            if (!dialog->nameFilters().join(QLatin1Char(';')).contains(QStringLiteral("*.hex")))
                wrong << "filter " + dialog->nameFilters().join(QLatin1Char(';'));
            // The Documents folder lies in the temporary home, so the starting folder is checked
            // against that home.
            const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
            if (QDir(dialog->directory()).absolutePath() != QDir(documents).absolutePath())
                wrong << "folder " + dialog->directory().absolutePath();
            seen = wrong.join(QStringLiteral("; "));
        });
    };

    QPushButton* selection = window->PushButton_FW_Selection();
    if (chooseFirst) {
        answer(image);
        selection->click();
        QCOMPARE(seen, QString());
        QCOMPARE(window->TextField_FW_Path()->text(), QDir::toNativeSeparators(image));
        QVERIFY(window->PushButton_FW_Program()->isEnabled());
    }

    // Cancelling clears the path even after a choice, while "Program" keeps the state the choice
    // gave it.
    answer(QString());
    selection->click();
    QCOMPARE(seen, QString());
    QCOMPARE(window->TextField_FW_Path()->text(), QString());
    // A cancel leaves "Program" as it was.
    QCOMPARE(window->PushButton_FW_Program()->isEnabled(), chooseFirst);
}

// --- Runs with stand-in programmers ------------------------------------------

void TestFirmwareUpdate::programReleasesThePortAndReconnects_data()
{
    QTest::addColumn<bool>("connectedBefore");
    QTest::newRow("port open") << true;
    QTest::newRow("port closed, tabs still enabled") << false;
}

void TestFirmwareUpdate::programReleasesThePortAndReconnects()
{
    QFETCH(bool, connectedBefore);

    // Prints the thank-you line and exits at once, so the run ends on its own.
    QVERIFY(fixture->installStandIn("#!/bin/sh\necho 'avrdude done.  Thank you.'\n"));
    QVERIFY(fixture->connect());
    if (!connectedBefore) {
        // Pressing the button while connected disconnects; this row starts the run from a closed
        // port.
        window->ConnectButton_Action(window->ConnectButton());  // disconnect
        QVERIFY(!window->SerialConnection1()->isOpen());
    }
    // Text from before the press, which the press must clear.
    window->OutputField()->setPlainText(QStringLiteral("output of an earlier run"));

    pressProgram(fixture->writeFile(QStringLiteral("fw.hex"), ":00000001FF\n"));

    // During the run: the port is free and stays free, nothing can be pressed.
    QVERIFY(!window->SerialConnection1()->isOpen());
    QCOMPARE(window->ConnectButton()->text(), QStringLiteral("Connect"));
    QVERIFY(!window->ConnectButton()->isEnabled());
    QVERIFY(!window->TabPanel1()->isEnabled());
    QVERIFY(watching() && window->Timer_shell()->isActive());
    // The watch ticks every 100 ms.
    QCOMPARE(window->Timer_shell()->Period(), 100);
    QVERIFY(!output().contains(QStringLiteral("earlier run")));
    QVERIFY(fixture->shell());

    // The stand-in ends on its own; the watch's own ticks see it through.
    QTRY_VERIFY_WITH_TIMEOUT(watchEnded(), kRunTimeoutMs);
    QVERIFY(reconnected());
    QCOMPARE(window->SerialConnection1()->baudRate(), 57600);
    // Exactly the script's one line, with nothing added by the window at a normal end.
    QCOMPARE(NonEmptyLines(output()), QStringList{QStringLiteral("avrdude done.  Thank you.")});
    // The silent-time count is back to zero after the run.
    QCOMPARE(window->timerShell_seconds, 0.0);
    QVERIFY(fixture->link.recorder.messages.isEmpty());
}

void TestFirmwareUpdate::endTextEndsTheWatch_data()
{
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<QString>("firstLine");
    QTest::addColumn<bool>("stopped");

    const QString timeout = QStringLiteral("avrdude: stk500v2_ReceiveMessage(): timeout");
    const QString thanks = QStringLiteral("avrdude done.  Thank you.");
    QTest::newRow("timeout, runs on") << QByteArray("#!/bin/sh\necho '" + timeout.toUtf8() + "'\nexec sleep 300\n")
                                      << timeout << true;
    // Runs on after printing, so the tick that finds the text must stop it, which adds a "stopped"
    // line.
    QTest::newRow("thanks, runs on") << QByteArray("#!/bin/sh\necho '" + thanks.toUtf8() + "'\nexec sleep 300\n")
                                     << thanks << true;
    // avrdude ends right after its last words: it is not cut short.
    QTest::newRow("thanks, ends just after")
        << QByteArray("#!/bin/sh\necho '" + thanks.toUtf8() + "'\nsleep 0.1\n") << thanks << false;
}

void TestFirmwareUpdate::endTextEndsTheWatch()
{
    QFETCH(QByteArray, script);
    QFETCH(QString, firstLine);
    QFETCH(bool, stopped);

    QProcess* shell = startHeldRun(script);
    QVERIFY(shell);
    QVERIFY(shell->waitForStarted(kRunTimeoutMs));
    const qint64 pid = shell->processId();
    // The tick below must find the text already waiting, so the test waits for output first.
    QVERIFY(shell->waitForReadyRead(kRunTimeoutMs));
    QCOMPARE(shell->state(), QProcess::Running);

    // One tick reads the output, finds the end text and ends the watch.
    tick();

    QVERIFY(watchEnded());
    QCOMPARE(shell->state(), QProcess::NotRunning);
    // Not only QProcess's state: the system process itself is gone.
    QVERIFY(!ProcessAlive(pid));
    const QStringList lines = NonEmptyLines(output());
    // Two lines when the script had to be stopped, one when it ended by itself.
    QCOMPARE(lines.size(), stopped ? 2 : 1);
    QCOMPARE(lines.first(), firstLine);
    if (stopped)
        QVERIFY2(lines.at(1).contains(QStringLiteral("stopped")), qPrintable(lines.at(1)));
    QVERIFY(reconnected());
}

void TestFirmwareUpdate::silenceIsGivenUpAtThe601stTick_data()
{
    QTest::addColumn<int>("printsAfter");  // ticks before the one output, 0: none

    QTest::newRow("silent from the start") << 0;
    // Output restarts the count: 601 silent ticks after it.
    QTest::newRow("silent after some output") << 300;
}

void TestFirmwareUpdate::silenceIsGivenUpAtThe601stTick()
{
    QFETCH(int, printsAfter);

    // The stand-in prints once when the test lets it, then runs on silently.
    const QByteArray go = fixture->path(QStringLiteral("go")).toUtf8();
    // With output, the script polls every 50 ms for the go file, so the test chooses the tick at
    // which its single line is seen.
    QProcess* shell = startHeldRun(printsAfter == 0
                                       ? kSleeper
                                       : "#!/bin/sh\nwhile [ ! -e '" + go + "' ]; do sleep 0.05; done\n"
                                         "echo 'Writing | ####'\nexec sleep 300\n");
    QVERIFY(shell);
    QVERIFY(shell->waitForStarted(kRunTimeoutMs));
    const qint64 pid = shell->processId();

    if (printsAfter > 0) {
        // printsAfter silent ticks, then the go file, a wait for the line, and one tick that shows
        // it and restarts the silent count.
        for (int i = 0; i < printsAfter; ++i)
            tick();
        QCOMPARE(output(), QString());
        QVERIFY(!fixture->writeFile(QStringLiteral("go"), "").isEmpty());
        QVERIFY(shell->waitForReadyRead(kRunTimeoutMs));
        tick();
        QVERIFY(output().contains(QStringLiteral("Writing")));
    }
    // 600 further silent ticks must leave the watch running; an early end names the tick where it
    // happened.
    for (int i = 1; i <= 600; ++i) {
        tick();
        if (!watching())
            QFAIL(qPrintable(QStringLiteral("the watch ended at silent tick %1").arg(i)));
    }
    // Still alive before the 601st tick, so the ending tick is what stops it.
    QVERIFY(ProcessAlive(pid));

    tick();  // the 601st

    QVERIFY(watchEnded());
    QVERIFY(!ProcessAlive(pid));
    const QStringList lines = NonEmptyLines(output());
    QVERIFY(!lines.isEmpty());
    QVERIFY(lines.constLast().contains(QStringLiteral("stopped")));
    // The silent count is reset after the watch ends.
    QCOMPARE(window->timerShell_seconds, 0.0);
    QVERIFY(reconnected());
}

void TestFirmwareUpdate::outputOfTheEndingTickIsShown()
{
    // Prints, pauses, prints again and exits; waiting for it to finish before any tick leaves both
    // lines pending for one tick.
    QProcess* shell = startHeldRun("#!/bin/sh\necho 'first words'\nsleep 0.2\necho 'last words'\n");
    QVERIFY(shell);
    QVERIFY(shell->waitForFinished(kRunTimeoutMs));
    // The watch is held, so nothing has been read yet.
    QCOMPARE(output(), QString());

    tick();  // reads all output, then finds the process ended

    QVERIFY(watchEnded());
    QCOMPARE(NonEmptyLines(output()), (QStringList{QStringLiteral("first words"), QStringLiteral("last words")}));
    QVERIFY(reconnected());
}

void TestFirmwareUpdate::pathReachesTheProgrammerAsOneArgument()
{
    QVERIFY(fixture->installStandIn(kArgumentPrinter));
    // Quotes, $, ;, backticks and single quotes in the name: each would change the words if a
    // shell read the command, so a single printed line holding the whole path shows it went
    // through as one argument.
    const QString image = fixture->writeFile(QStringLiteral("fw folder/fw \"v2\" $HOME; `id` 'q'.hex"), ":00000001FF\n");
    QVERIFY(!image.isEmpty());
    QVERIFY(fixture->connect());

    pressProgram(image);
    QTRY_VERIFY_WITH_TIMEOUT(watchEnded(), kRunTimeoutMs);

    // The programmer's path in the Resources folder, under the file name the update uses.
    const QString programmer = QDir(fixture->resourcesPath()).filePath(nqfw::ProgrammerFileName());
    const QString port = fixture->port.slavePath();
    QCOMPARE(NonEmptyLines(output()), PrintedArguments(port, image));
    // The run kept its command line as the one text it stands for.
    QCOMPARE(fixture->shell()->property("commandLine").toString(),
             QLatin1Char('"') + QDir::toNativeSeparators(programmer) + QStringLiteral("\" -patmega2560 -cwiring -P ")
                 + port + QStringLiteral(" -b57600 -D -V -Uflash:w:\"") + QDir::toNativeSeparators(image)
                 + QStringLiteral("\":i"));
    QVERIFY(reconnected());
}

void TestFirmwareUpdate::longPathReachesTheProgrammerWhole_data()
{
    QTest::addColumn<bool>("dropped");
    QTest::newRow("chosen in the dialog") << false;
    QTest::newRow("dropped on the field") << true;
}

void TestFirmwareUpdate::longPathReachesTheProgrammerWhole()
{
    QFETCH(bool, dropped);

    // A 340-character path to a real file, in nested folders (each name
    // well within the system's limit on one name).
    const qsizetype room = 340 - fixture->dir.path().size() - 1;  // after the temporary folder
    QVERIFY(room > 100);
    QString name;
    // Adds 41-character folder names while more than 100 characters remain; for room 299 that is
    // five, leaving 94 for the file name.
    while (room - name.size() > 100)
        name += QStringLiteral("a folder of firmware images, one of many/");
    // The rest is the file name: 94 becomes 90 'f' characters and ".hex".
    name += QString(room - name.size() - 4, QLatin1Char('f')) + QStringLiteral(".hex");
    const QString image = fixture->writeFile(name, ":00000001FF\n");
    // 340 confirms the file was written at the folder plus separator plus name.
    QCOMPARE(image.size(), 340);
    QVERIFY(fixture->installStandIn(kArgumentPrinter));
    QVERIFY(fixture->connect());
    fixture->showFirmwareTab();

    TextField* field = window->TextField_FW_Path();
    if (dropped) {
        QVERIFY(DropOn(field, {QUrl::fromLocalFile(image)}));
    } else {
        AnswerNextFileDialog(image);
        window->PushButton_FW_Selection()->click();
    }
    QCOMPARE(field->text(), QDir::toNativeSeparators(image));
    QCOMPARE(field->maxLength(), 300);  // still the limit on typing

    // No path argument: the run takes whatever the choice or drop left in the field.
    pressProgram();
    QTRY_VERIFY_WITH_TIMEOUT(watchEnded(), kRunTimeoutMs);

    QCOMPARE(NonEmptyLines(output()), PrintedArguments(fixture->port.slavePath(), image));
    QVERIFY(reconnected());
}

void TestFirmwareUpdate::chattyProgrammerIsStoppedAtTheRunLimit()
{
    // One process (no child left behind when it is stopped) that prints a
    // line every 50 ms for ever; its command line names the stand-in's file.
    const QString programmer = QDir(fixture->resourcesPath()).filePath(nqfw::ProgrammerFileName());
    // exec perl keeps one process; $| = 1 flushes each line into the pipe at once, the select with
    // no handles sleeps 50 ms, and "$0" gives perl the script's path so its command line names the
    // programmer file.
    const QByteArray chatty = "#!/bin/sh\nexec perl -e '$| = 1; while (1) { print \"Writing | #\\n\"; "
                              "select(undef, undef, undef, 0.05) }' \"$0\"\n";
    // Readings taken before and after the press bracket its unknown instant: 299 s from before is
    // surely under 300 s since the press, 300 s from after is surely at or past it.
    const qint64 beforePress = nqlink::ClockMicroseconds();
    QProcess* shell = startHeldRun(chatty);
    const qint64 afterPress = nqlink::ClockMicroseconds();
    QVERIFY(shell);
    QVERIFY(shell->waitForStarted(kRunTimeoutMs));
    const qint64 pid = shell->processId();

    // It never falls silent: tick after tick shows its output and goes on.
    for (int i = 0; i < 5; ++i) {
        QVERIFY(shell->waitForReadyRead(kRunTimeoutMs));
        tick();
        QVERIFY(watching());
    }
    // Output on each tick keeps the silent count at zero.
    QCOMPARE(window->timerShell_seconds, 0.0);
    QCOMPARE(NonEmptyLines(output()).constFirst(), QStringLiteral("Writing | #"));
    // Exactly one process names the programmer file: the perl process, with no shell left as its
    // parent.
    QCOMPARE(ProcessesNaming(programmer), QList<qint64>{pid});

    // Just before 300 s since "Program" it still runs.
    nqlink::AdvanceClockForTesting(beforePress + 299'000'000 - nqlink::ClockMicroseconds());
    QVERIFY(shell->waitForReadyRead(kRunTimeoutMs));
    tick();
    QVERIFY(watching());
    QVERIFY(ProcessAlive(pid));

    // At 300 s the next tick stops it, output or not, and reconnects.
    nqlink::AdvanceClockForTesting(afterPress + 300'000'000 - nqlink::ClockMicroseconds());
    // Fresh output before the tick shows the run limit holds even while the programmer is
    // printing.
    QVERIFY(shell->waitForReadyRead(kRunTimeoutMs));
    tick();

    QVERIFY(watchEnded());
    QCOMPARE(shell->state(), QProcess::NotRunning);
    QVERIFY(!ProcessAlive(pid));
    QCOMPARE(ProcessesNaming(programmer), QList<qint64>());
    QStringList lines = NonEmptyLines(output());
    QCOMPARE(lines.takeLast(), QStringLiteral("avrdude was still running 300 s after \"Program\" and has been stopped."));
    // Seven ticks, each after fresh output, give at least seven progress lines before the final
    // message.
    QVERIFY(lines.size() >= 7);
    // Apart from the final message every line is progress output.
    QCOMPARE(lines.filter(QStringLiteral("Writing | #")).size(), lines.size());
    QCOMPARE(window->timerShell_seconds, 0.0);
    QVERIFY(reconnected());
    QCOMPARE(nqfw::InputDriverName(*window->SerialConnection1()), fixture->port.slavePath());
}

void TestFirmwareUpdate::missingPieceStartsNoProcess_data()
{
    QTest::addColumn<bool>("resources");
    QTest::addColumn<bool>("programmer");
    QTest::addColumn<bool>("path");
    QTest::addColumn<QString>("says");

    // Each row leaves out one piece; the line the window writes must contain the given text.
    QTest::newRow("no Resources folder") << false << false << true << "No Resources folder";
    QTest::newRow("no avrdude in it") << true << false << true << "is missing";
    QTest::newRow("empty path") << true << true << false << "No firmware file";
}

void TestFirmwareUpdate::missingPieceStartsNoProcess()
{
    QFETCH(bool, resources);
    QFETCH(bool, programmer);
    QFETCH(bool, path);
    QFETCH(QString, says);

    // A stand-in that leaves a mark when it runs.
    const QString mark = fixture->path(QStringLiteral("ran"));
    // The script touches a mark file when run; the Resources-only row makes the folder but puts no
    // programmer in it.
    if (programmer)
        QVERIFY(fixture->installStandIn("#!/bin/sh\ntouch '" + mark.toUtf8() + "'\n"));
    else if (resources)
        QVERIFY(QDir().mkpath(fixture->resourcesPath()));
    QVERIFY(fixture->connect());

    pressProgram(path ? fixture->writeFile(QStringLiteral("fw.hex"), ":00000001FF\n") : QString());
    holdWatch();

    // A process object exists but was never started.
    QProcess* shell = fixture->shell();
    QVERIFY(shell);
    QCOMPARE(shell->state(), QProcess::NotRunning);
    const QStringList lines = NonEmptyLines(output());
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.first().contains(says), qPrintable(lines.first()));
    // The port stays closed until the watch's next tick.
    QVERIFY(!window->SerialConnection1()->isOpen());

    tick();  // the next tick ends the watch and reconnects

    QVERIFY(watchEnded());
    QVERIFY(reconnected());
    QCOMPARE(NonEmptyLines(output()).size(), 1);
    // No mark file: the script never ran.
    QVERIFY(!QFileInfo::exists(mark));
}

void TestFirmwareUpdate::programmerThatCannotStartIsReported()
{
    // Installed without execute permission, so the process cannot be started.
    QVERIFY(startHeldRun("#!/bin/sh\necho ran\n", false));

    // The failure comes with the event loop: tick until the watch sees it.
    for (int i = 0; i < 100 && !watchEnded(); ++i) {
        QTest::qWait(20);
        tick();
    }
    QVERIFY(watchEnded());

    const QStringList lines = NonEmptyLines(output());
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.first().startsWith(QStringLiteral("avrdude could not be started: ")), qPrintable(lines.first()));
    QVERIFY(reconnected());
}

void TestFirmwareUpdate::outputViewIsKeptAtTheEnd()
{
    // Prints 200 lines and stays alive, so only the watch's handling of the view is tested.
    QProcess* shell = startHeldRun("#!/bin/sh\ni=0\nwhile [ $i -lt 200 ]; do echo \"line $i\"; i=$((i+1)); done\n"
                                   "exec sleep 300\n");
    QVERIFY(shell);
    // peek reads without taking, so the next tick still gets all the lines; 65536 bytes covers the
    // roughly 2 kB the script prints.
    QTRY_VERIFY_WITH_TIMEOUT(shell->bytesAvailable() > 0 && shell->peek(1 << 16).contains("line 199"),
                             kRunTimeoutMs);
    QScrollBar* bar = window->OutputField()->verticalScrollBar();

    tick();
    QVERIFY(output().endsWith(QStringLiteral("line 199\n")));
    // A maximum above zero means there is something to scroll.
    QVERIFY(bar->maximum() > 0);
    QCOMPARE(bar->value(), bar->maximum());

    // Scrolled up by the user, the view goes back to the end at the next
    // tick, output or not.
    bar->setValue(0);
    tick();
    QCOMPARE(bar->value(), bar->maximum());
    QVERIFY(watching());
    // Killed here, as the script would otherwise sleep for 300 s.
    shell->kill();
    QVERIFY(shell->waitForFinished(kRunTimeoutMs));
}

void TestFirmwareUpdate::waitPaintsAndDispatchesNothing_data()
{
    QTest::addColumn<int>("milliseconds");
    QTest::addColumn<bool>("shown");
    QTest::newRow("300 ms") << 300 << true;
    // Nothing to paint: the passes are short, the wait is not.
    QTest::newRow("300 ms, window hidden") << 300 << false;
    QTest::newRow("0 ms") << 0 << true;
    QTest::newRow("negative") << -5 << true;
}

void TestFirmwareUpdate::waitPaintsAndDispatchesNothing()
{
    QFETCH(int, milliseconds);
    QFETCH(bool, shown);

    // Waiting for exposure runs the event loop, so it comes before the zero-time shot is queued
    // below.
    if (shown)
        QVERIFY(QTest::qWaitForWindowExposed(window));
    else
        window->hide();
    window->TimerLog()->SetRunMode(Timer::RunModes::Off);
    // counter.count is compared with shown below: paints are expected only for a visible window.
    PaintCounter counter(window);
    bool dispatched = false;
    // Queued now; if Wait ran queued events, this would set dispatched.
    QTimer::singleShot(0, [&dispatched] { dispatched = true; });

    const qint64 start = nqlink::ClockMicroseconds();
    window->Wait(milliseconds);
    const qint64 waited = nqlink::ClockMicroseconds() - start;

    QVERIFY(!dispatched);  // no event ran meanwhile
    if (milliseconds > 0) {
        // At least the time asked, in microseconds: 300 ms needs 300000.
        QVERIFY2(waited >= milliseconds * 1000, qPrintable(QStringLiteral("%1 us").arg(waited)));
        QCOMPARE(counter.count > 0, shown);
    } else {
        // For zero or negative times Wait returns at once, without a paint pass.
        QCOMPARE(counter.count, 0);  // no pass at all
    }
    // The held-back event runs once the test returns to the event loop.
    QTRY_VERIFY(dispatched);
}

QTEST_MAIN(TestFirmwareUpdate)
#include "tst_firmware_update.moc"
