/*
 * Points HOME and XDG_CONFIG_HOME for the whole process at a temporary folder that lasts as long
 * as the object.
 */
#include "TempHome.h"

#include <QDir>
#include <QStandardPaths>

TempHome::TempHome(bool makeDocuments)
{
    // An invalid folder leaves the environment unchanged, and valid() then returns false.
    if (!dir_.isValid())
        return;
    qputenv("HOME", dir_.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", dir_.filePath(QStringLiteral("config")).toLocal8Bit());
    if (makeDocuments)
        QDir(dir_.path()).mkpath(QStringLiteral("Documents"));
}

bool TempHome::valid() const
{
    // Compares against the path Qt actually reports for Documents.
    return dir_.isValid() && QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) == documents();
}
