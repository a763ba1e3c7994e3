// Firmware update handlers of the window: choosing or dropping the ".hex"
// image, running the programmer tool on the converter's port, watching its
// output, and reconnecting afterwards.
#include "../app/WindowMain.h"

#include "../app/FileType.h"
#include "../link/ProgramClock.h"
#include "FirmwareUpdate.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTextCursor>
#include <QTextEdit>
#include <QThread>
#include <QUrl>

namespace {

// A programmer that has printed its last words ends on its own at once; it
// is given this long before it is stopped.
constexpr int kEndGraceMs = 1000;
constexpr int kStopWaitMs = 2000;

// Name of the property of the shell object that keeps the command line it
// runs, as one text.
constexpr const char* kCommandLineProperty = "commandLine";
constexpr const char* kFirmwareProperty = "firmwarePath";  // as given to the programmer

void ScrollToEnd(QTextEdit* output)
{
    QScrollBar* bar = output->verticalScrollBar();
    bar->setValue(bar->maximum());
}

// Inserts `text` at the field's insertion point, in place of its selection.
void InsertOutput(QTextEdit* output, const QString& text)
{
    output->insertPlainText(text);
}

// One line of the program's own in the output, on a line of its own.
void InsertOwnLine(QTextEdit* output, const QString& line)
{
    const QString shown = output->toPlainText();
    const bool atLineStart = shown.isEmpty() || shown.endsWith(QLatin1Char('\n'));
    InsertOutput(output, (atLineStart ? QString() : QStringLiteral("\n")) + line + QLatin1Char('\n'));
    ScrollToEnd(output);
}

// Stops a programmer that still runs: asked first, then killed.
void StopProgrammer(QProcess* shell)
{
    shell->terminate();
    if (!shell->waitForFinished(kStopWaitMs)) {
        shell->kill();
        shell->waitForFinished(kStopWaitMs);
    }
}

}  // namespace

void WindowMain::PushButton_FW_Selection_Action(QPushButton* /*sender*/)
{
    // Qt's own dialog: native ones ignore the button captions and the label.
    // Application-modal and without a parent, at its own screen position.
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Select File"));
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("Cancel Button"));
    dialog.selectFile(QStringLiteral("Suggested Filename"));
    dialog.setWindowTitle(QStringLiteral("Title bar text"));
    // The prompt takes the place of the file-name field's label.
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("Select Firmware File"));
    dialog.move(50, 50);
    dialog.setNameFilter(GetHexType()->DialogFilter());
    dialog.setDirectory(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    dialog.setWindowModality(Qt::ApplicationModal);

    const bool chosen = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    if (!chosen) {
        TextField_FW_Path()->setText(QString());
        return;
    }
    TextField_FW_Path()->setText(QDir::toNativeSeparators(dialog.selectedFiles().constFirst()));
    PushButton_FW_Program()->setEnabled(true);
}

void WindowMain::TextField_FW_Path_Open(TextField* sender)
{
    sender->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    sender->AcceptFileDrop(GetHexType()->name);
}

void WindowMain::TextField_FW_Path_DropObject(TextField* sender, const QMimeData* item, int /*action*/)
{
    const QList<QUrl> urls = item ? item->urls() : QList<QUrl>();
    if (urls.isEmpty() || !urls.constFirst().isLocalFile())
        return;
    const QString path = urls.constFirst().toLocalFile();
    const FileType* type = FileTypeOf(path);
    if (!type || type->name != GetHexType()->name)
        return;
    sender->setText(QDir::toNativeSeparators(path));
    PushButton_FW_Program()->setEnabled(true);
    PushButton_FW_Program_reset()->setEnabled(true);
}

void WindowMain::PushButton_FW_Program_Action(QPushButton* /*sender*/)
{
    // The run's time limit counts from here.
    mShellStartUs = nqlink::ClockMicroseconds();

    // Release the port for the programmer. A port closed already (a
    // disconnect soon after a connect leaves the tabs enabled) is not
    // pressed open again; the tabs go off as the disconnect would do.
    if (SerialPortsPopupMenu()->isEnabled())
        TabPanel1()->setEnabled(false);
    else
        ConnectButton_Action(ConnectButton());
    ConnectButton()->setEnabled(false);

    // The shell of an earlier run has ended (the watch stops what still runs).
    if (mShell && mShell->state() == QProcess::NotRunning)
        mShell->deleteLater();
    auto* shell = new QProcess(this);
    // The programmer reports on stderr: the watch reads both as one output.
    shell->setProcessChannelMode(QProcess::MergedChannels);
    mShell = shell;

    Timer* watch = Timer_shell();
    watch->SetEnabled(true);
    watch->SetRunMode(Timer::RunModes::Multiple);

    QTextEdit* output = OutputField();
    output->setPlainText(QString());
    output->textCursor().removeSelectedText();

    Wait(nqfw::kStartPauseMs);

    // Nothing is started without a programmer or a file: the watch then
    // finds no running process at its next tick and reconnects.
    const std::optional<QFileInfo> resources = ResourcesFolder();
    if (!resources) {
        InsertOwnLine(output, QStringLiteral("No Resources folder beside the program: avrdude cannot be run."));
        return;
    }
    const QString programmer = QDir(resources->absoluteFilePath()).filePath(nqfw::ProgrammerFileName());
    if (!QFileInfo::exists(programmer)) {
        InsertOwnLine(output, QStringLiteral("%1 is missing: avrdude cannot be run.")
                                  .arg(QDir::toNativeSeparators(programmer)));
        return;
    }
    const QString firmware = TextField_FW_Path()->text();
    if (firmware.isEmpty()) {
        InsertOwnLine(output, QStringLiteral("No firmware file is chosen: avrdude is not run."));
        return;
    }

    const QString port = nqfw::InputDriverName(*SerialConnection1());
    const QStringList command = nqfw::ProgrammerCommand(programmer, port, firmware);
    shell->setProperty(kCommandLineProperty, nqfw::ProgrammerCommandLine(programmer, port, firmware));
    shell->setProperty(kFirmwareProperty, QDir::toNativeSeparators(firmware));
    shell->start(command.constFirst(), command.mid(1));
}

void WindowMain::Timer_shell_Action(Timer* sender)
{
    QProcess* shell = mShell;
    if (!shell)
        return;

    QTextEdit* output = OutputField();
    // A shell that started nothing has no output to read.
    const QByteArray produced = shell->isOpen() ? shell->readAll() : QByteArray();
    if (!produced.isEmpty()) {
        InsertOutput(output, QString::fromLocal8Bit(produced));
        // The silence limit counts from the last output: a long write
        // prints its progress all along. The run limit does not restart.
        timerShell_seconds = 0;
    }
    ScrollToEnd(output);

    const bool running = shell->state() != QProcess::NotRunning;
    const double runSeconds = static_cast<double>(nqlink::ClockMicroseconds() - mShellStartUs) / 1e6;
    const nqfw::WatchEnd end = nqfw::ShellWatchEnd(running, output->toPlainText(), timerShell_seconds, runSeconds,
                                                   shell->property(kFirmwareProperty).toString());
    if (end == nqfw::WatchEnd::None) {
        if (produced.isEmpty())
            timerShell_seconds += sender->Period() * 0.001;
        return;
    }

    sender->SetEnabled(false);
    timerShell_seconds = 0;
    if (shell->error() == QProcess::FailedToStart && !shell->program().isEmpty())
        InsertOwnLine(output, QStringLiteral("avrdude could not be started: %1").arg(shell->errorString()));
    if (running && !shell->waitForFinished(kEndGraceMs)) {
        // Left running, it would keep the port from the reconnect.
        StopProgrammer(shell);
        const QString stopped = end == nqfw::WatchEnd::RunLimit
            ? QStringLiteral("avrdude was still running %1 s after \"Program\" and has been stopped.")
                  .arg(nqfw::kRunLimitSeconds)
            : QStringLiteral("avrdude was still running and has been stopped.");
        InsertOwnLine(output, stopped);
    }
    Wait(nqfw::kReconnectPauseMs);
    ConnectButton()->setEnabled(true);
    ConnectButton_Action(ConnectButton());
}

void WindowMain::Wait(int64_t milliseconds)
{
    // Busy wait that keeps the window painted and dispatches no event, so no
    // timer or port event of the program runs meanwhile. Only the clock ends
    // it: a pass can take less than a microsecond (the repaint of a window
    // that is minimized or not yet shown returns at once).
    if (milliseconds <= 0)
        return;
    const int64_t span = milliseconds * 1000;
    const int64_t start = nqlink::ClockMicroseconds();
    for (;;) {
        QThread::yieldCurrentThread();
        repaint();
        if (nqlink::ClockMicroseconds() - start >= span)
            return;
    }
}
