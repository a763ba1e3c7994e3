// Device link handlers of the window: port list, connect and disconnect,
// reception timer and the frame state machine pass.
#include "app/WindowMain.h"

#include "app/MessageBox.h"
#include "link/FrameDecoder.h"
#include "link/FrameStateMachine.h"
#include "link/ProgramClock.h"
#include "link/SerialPortList.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>

namespace {

// Shown both when Connect fails to open the port and when the fall-back cannot reopen it.
const QString kOpenFailedMessage = QStringLiteral("The serial connection could not be opened.");
// Upper bound on each blocking wait in Write.
constexpr int kWriteWaitMs = 1000;  // six bytes take about 1 ms at 57600 bit/s

// The window's serial connection as the state machine's port.
class SerialLinkPort final : public nqlink::LinkPort {
public:
    explicit SerialLinkPort(SerialConnection* port)
        : port_(port)
    {
    }

    int64_t BytesAvailable() override { return port_->bytesAvailable(); }

    // Peeks without consuming, so the frame search can look for the terminator before the pass
    // reads any byte.
    std::vector<uint8_t> LookAhead(size_t maxBytes) override
    {
        const QByteArray bytes = port_->peek(static_cast<qint64>(maxBytes));
        return {bytes.cbegin(), bytes.cend()};
    }

    // Checks the pending count first so an empty buffer gives -1 at once, as LinkPort requires.
    int ReadByte() override
    {
        char c = 0;
        if (port_->bytesAvailable() <= 0 || !port_->getChar(&c))
            return -1;
        // Cast through uint8_t so bytes 128 to 255 come back as 128 to 255, not as negative chars.
        return static_cast<uint8_t>(c);
    }

    std::vector<uint8_t> ReadAll() override
    {
        const QByteArray bytes = port_->readAll();
        return {bytes.cbegin(), bytes.cend()};
    }

    // A closed port drops the bytes silently; otherwise the write waits until sent or until
    // kWriteWaitMs passes.
    void Write(const std::vector<uint8_t>& bytes) override
    {
        if (!port_->isOpen())
            return;
        port_->write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
        port_->waitForBytesWritten(kWriteWaitMs);
    }

    int64_t BaudRate() override { return port_->baudRate(); }

    // Connect reapplies the line settings and DTR and RTS, so only the bit rate changes across a
    // fall-back.
    bool Reopen(int64_t baudRate) override
    {
        port_->Close();
        port_->setBaudRate(static_cast<qint32>(baudRate));
        return port_->Connect();
    }

private:
    SerialConnection* port_;
};

// The window's side of a pass: clock, labels, raw console and timers.
class WindowLinkHooks final : public nqlink::LinkHooks {
public:
    explicit WindowLinkHooks(WindowMain* window)
        : window_(window)
    {
    }

    int64_t NowMicroseconds() override { return nqlink::ClockMicroseconds(); }

    void SetBaudRateLabel(const std::string& text) override
    {
        window_->LabelUSBBaudRate()->setText(QString::fromStdString(text));
    }

    void PrependConsoleLine(const std::string& line) override
    {
        window_->PrependToRawConsole(QString::fromStdString(line));
    }

    bool RawDataTabSelected() override { return window_->TabPanel1()->currentIndex() == WindowMain::kRawDataTab; }

    void RefreshDataRaw() override { window_->refreshDataRaw(); }

    void RestartTempoSettings() override
    {
        Timer* tempo = window_->TempoSettings();
        tempo->SetRunMode(Timer::RunModes::Single);
        tempo->SetEnabled(true);
    }

    // Only records the failure; runFrameStateMachine acts on it after the pass returns, outside
    // the state machine.
    void PortReopenFailed() override { reopenFailed = true; }

    bool reopenFailed = false;

private:
    WindowMain* window_;
};

}  // namespace

// Rebuilds the list only when the port count changes: more ports select the last entry (2 to 3
// ports selects index 2), fewer select the first, none clears the selection.
void WindowMain::PortListUpdater_Action(Timer* /*sender*/)
{
    QComboBox* popup = SerialPortsPopupMenu();
    const int old = popup->count();
    const QList<SerialPortEntry> ports = SerialPortList();
    const int n = static_cast<int>(ports.size());
    if (n == old)
        return;
    popup->clear();
    for (const SerialPortEntry& port : ports)
        popup->addItem(port.name);
    if (n == 0)
        popup->setCurrentIndex(-1);
    else if (n > old)
        popup->setCurrentIndex(n - 1);
    else
        popup->setCurrentIndex(0);
}

void WindowMain::SerialPortsPopupMenu_Change(QComboBox* sender)
{
    // Connect is allowed only while a port row is selected.
    ConnectButton()->setEnabled(sender->currentIndex() != -1);
}

void WindowMain::ConnectButton_Action(QPushButton* sender)
{
    SerialConnection* port = SerialConnection1();
    // A disabled port list marks the connected state (it is disabled after a successful connect),
    // so the same button toggles.
    if (!SerialPortsPopupMenu()->isEnabled()) {
        // Disconnect.
        port->Close();
        sender->setText(QStringLiteral("Connect"));
        showConnectionClosed();
        return;
    }

    // Connect.
    const int row = SerialPortsPopupMenu()->currentIndex();
    const QList<SerialPortEntry> ports = SerialPortList();
    // The row is checked against a fresh list; a row now out of range gets an empty name and the
    // open-failed message.
    const bool haveRow = row >= 0 && row < ports.size();
    port->setPortName(haveRow ? ports.at(row).systemLocation : QString());
    connectionTime = nqlink::ClockMilliseconds();
    // Every connect starts at the fast rate; the pass's fall-back may later change it.
    port->setBaudRate(static_cast<qint32>(nqlink::kFastBaudRate));
    if (!haveRow || !port->Connect()) {
        ShowMessageBox(this, kOpenFailedMessage);
        return;
    }
    sender->setText(QStringLiteral("Disconnect"));
    SerialPortsPopupMenu()->setEnabled(false);
    CheckBoxLog()->setEnabled(true);
    PortListUpdater()->SetRunMode(Timer::RunModes::Off);
    Timer_Refresh_Data()->SetRunMode(Timer::RunModes::Multiple);
    // Stamps the last live data one second before now, in milliseconds: at 86,400,000,000
    // microseconds it is 86,399,000.
    timeLastDataNQ = static_cast<int64_t>(nqlink::ClockMicroseconds() * 0.001 - 1000);
    ProgressWheel1()->setVisible(true);
    TempoSettings()->SetRunMode(Timer::RunModes::Single);
    TempoSettings()->SetEnabled(true);
}

// Shared by Disconnect and by a failed reopen, so both leave the window in the same disconnected
// state.
void WindowMain::showConnectionClosed()
{
    ConnectButton()->setText(QStringLiteral("Connect"));
    CheckBoxLog()->setEnabled(false);
    SerialPortsPopupMenu()->setEnabled(true);
    PortListUpdater()->SetRunMode(Timer::RunModes::Multiple);
    Timer_Refresh_Data()->SetRunMode(Timer::RunModes::Off);
    TabPanel1()->setEnabled(false);
    ProgressWheel1()->setVisible(false);
}

void WindowMain::SerialConnection1_Error(SerialConnection* /*sender*/, QSerialPort::SerialPortError /*error*/)
{
    // Line errors are ignored: garbled input is the state machine's business,
    // and a vanished adapter shows as silence on the link.
}

void WindowMain::SerialConnection1_DataReceived(SerialConnection* /*sender*/)
{
    // Each arrival starts the repeating reception timer; the timer stops itself once the input is
    // drained or the port is closed.
    TimerReceptionRS232()->SetRunMode(Timer::RunModes::Multiple);
}

void WindowMain::TimerReceptionRS232_Action(Timer* sender)
{
    // A closed port ("Disconnect", or the connection closing itself after a
    // line error) has nothing to read: no pass, and the timer stops.
    if (!SerialConnection1()->isOpen()) {
        sender->SetRunMode(Timer::RunModes::Off);
        return;
    }
    runFrameStateMachine(true);
    // Bytes left after the tick (a backlog past kMaxPassesPerTick, or a partial frame) keep the
    // timer running for the next tick.
    if (SerialConnection1()->bytesAvailable() == 0)
        sender->SetRunMode(Timer::RunModes::Off);
}

void WindowMain::Update_RS232_State_Machine()
{
    runFrameStateMachine(false);
}

void WindowMain::runFrameStateMachine(bool wholeTick)
{
    SerialConnection* connection = SerialConnection1();
    // The adapters are built per call, so reopenFailed starts false for every pass or tick.
    SerialLinkPort port(connection);
    WindowLinkHooks hooks(this);
    if (wholeTick)
        nqlink::ReceptionTick(*this, port, hooks);
    else
        nqlink::Update_RS232_State_Machine(*this, port, hooks);
    // Handled here, after the state machine has returned, so the port is not closed in the middle
    // of a pass.
    if (hooks.reopenFailed) {
        // The fall-back could not reopen the port (adapter gone): close the
        // link as a disconnect would and tell the user.
        connection->Close();
        TimerReceptionRS232()->SetRunMode(Timer::RunModes::Off);
        showConnectionClosed();
        ShowMessageBox(this, kOpenFailedMessage);
    }
}

void WindowMain::decodeTrameRS232()
{
    // The decoder gets the current time in milliseconds from the program clock.
    nqlink::decodeTrameRS232(*this, nqlink::ClockMilliseconds());
}

void WindowMain::stopDataConverter()
{
    nqlink::stopDataConverter(*this);
}
