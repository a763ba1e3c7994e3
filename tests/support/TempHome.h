// A temporary home folder for a whole test program: HOME and XDG_CONFIG_HOME
// point into it, so the user's Documents folder (the status log, the file
// dialog's start folder) and Qt's saved dialog state stay inside it.
#pragma once

#include <QString>
#include <QTemporaryDir>

class TempHome {
public:
    // Points the environment at the folder; `makeDocuments` also creates
    // its Documents folder. Call from initTestCase(), then check valid().
    explicit TempHome(bool makeDocuments = false);
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    // True when the folder exists and Qt's Documents location is inside it.
    bool valid() const;
    QString path() const { return dir_.path(); }
    QString documents() const { return dir_.filePath(QStringLiteral("Documents")); }

private:
    QTemporaryDir dir_;
};
