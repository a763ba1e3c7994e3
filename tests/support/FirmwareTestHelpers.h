// Fixture of the firmware update tests: a shown window whose port list holds
// one port, the pseudo-terminal of a boot-loader emulator, and whose firmware
// update looks for its Resources folder in a temporary folder, where a test
// puts a stand-in programmer or a link to the real avrdude.
#pragma once

#include "BootLoaderEmulator.h"
#include "LinkTestHelpers.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

class QProcess;
class WindowMain;

class FirmwareWindowFixture {
public:
    FirmwareWindowFixture();
    ~FirmwareWindowFixture();
    FirmwareWindowFixture(const FirmwareWindowFixture&) = delete;
    FirmwareWindowFixture& operator=(const FirmwareWindowFixture&) = delete;

    // A file path in the temporary folder.
    QString path(const QString& name) const { return dir.filePath(name); }
    // The Resources folder the update looks in (not made until asked).
    QString resourcesPath() const { return path(QStringLiteral("Resources")); }

    // Writes `script` as the programmer of the Resources folder (made if
    // missing), executable unless asked otherwise. False on failure.
    bool installStandIn(const QByteArray& script, bool executable = true);
    // Makes the programmer of the Resources folder a link to `target`.
    bool linkProgrammer(const QString& target);
    // Writes `bytes` to `name` in the temporary folder; its path, or empty.
    QString writeFile(const QString& name, const QByteArray& bytes);

    // Presses "Connect" (the emulator's port); true when the window is
    // connected. The settings side's countdown is switched off, so no
    // automatic settings read runs during the test.
    bool connect();
    // Enables the tab panel, as the settings countdown does, and shows the
    // Firmware tab.
    void showFirmwareTab();

    // The programmer process of the last run.
    QProcess* shell() const;

    QTemporaryDir dir;
    BootLoaderEmulator port;
    LinkWindowFixture link;
    WindowMain* window = nullptr;
};
