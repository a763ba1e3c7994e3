/*
 * Builds the firmware update test window on top of LinkWindowFixture. The constructor points the
 * port list at the emulator's pseudo-terminal and the Resources lookup at the temporary folder,
 * and the destructor removes that lookup again. The file helpers write programmers and input files
 * into that folder. connect() and showFirmwareTab() then drive the window as a user would.
 */
#include "FirmwareTestHelpers.h"

#include "app/FileType.h"
#include "app/WindowMain.h"
#include "maintenance/FirmwareUpdate.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTabWidget>

FirmwareWindowFixture::FirmwareWindowFixture()
{
    window = link.window.get();
    // The seam must hold the emulator port before the port list action runs on the next line.
    link.seam.set({QStringLiteral("Converter")}, {port.slavePath()});
    // Runs the port list action now, so the window sees the seam's one port before the test
    // connects.
    window->PortListUpdater_Action(window->PortListUpdater());
    SetResourcesExecutablePathForTesting(path(QStringLiteral("tool")));
}

FirmwareWindowFixture::~FirmwareWindowFixture()
{
    // Runs before the members are destroyed, so the lookup is cleared while the temporary folder
    // still exists.
    SetResourcesExecutablePathForTesting(QString());
}

bool FirmwareWindowFixture::installStandIn(const QByteArray& script, bool executable)
{
    if (!QDir().mkpath(resourcesPath()))
        return false;
    QFile file(QDir(resourcesPath()).filePath(nqfw::ProgrammerFileName()));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(script) != script.size())
        return false;
    file.close();
    // Replaces all permission bits: owner read and write, and owner execute only when `executable`
    // is set.
    return file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | (executable ? QFile::ExeOwner : QFile::Permissions()));
}

bool FirmwareWindowFixture::linkProgrammer(const QString& target)
{
    // mkpath also returns true when the folder already exists, so only the link step can fail on a
    // second call.
    return QDir().mkpath(resourcesPath())
        && QFile::link(target, QDir(resourcesPath()).filePath(nqfw::ProgrammerFileName()));
}

QString FirmwareWindowFixture::writeFile(const QString& name, const QByteArray& bytes)
{
    const QString file = path(name);
    // Creates any parent folders named in `name`. For example, "hex/a.hex" creates "hex" first.
    if (!QDir().mkpath(QFileInfo(file).absolutePath()))
        return {};
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(bytes) != bytes.size())
        return {};
    return file;
}

bool FirmwareWindowFixture::connect()
{
    window->ConnectButton_Action(window->ConnectButton());
    window->TempoSettings()->SetRunMode(Timer::RunModes::Off);
    // Success needs two things: the port is open and the button reads "Disconnect".
    return window->SerialConnection1()->isOpen()
        && window->ConnectButton()->text() == QStringLiteral("Disconnect");
}

void FirmwareWindowFixture::showFirmwareTab()
{
    window->TabPanel1()->setEnabled(true);
    window->TabPanel1()->setCurrentIndex(WindowMain::kFirmwareTab);
}

QProcess* FirmwareWindowFixture::shell() const
{
    return window->mShell;
}
