// The firmware file type, the program's file-type list, and where the
// program's resources lie beside the executable.
#pragma once

#include <QFileInfo>
#include <QList>
#include <QString>

#include <optional>

// A file type known to the program by its name.
struct FileType {
    QString name;
    QString extensions;  // ".hex"; several would be separated by ';'
    QString macType;
    QString macCreator;
    QString mimeType;
    QString conformsTo;
    bool imported = false;

    // Name filter of a file dialog: "hexType (*.hex)".
    QString DialogFilter() const;
    // True when `fileName` ends with one of the extensions (any letter case).
    bool Matches(const QString& fileName) const;
};

// The firmware image type ".hex", named "hexType"; null until CreateHexType.
extern FileType* hexType;

// Starts the program's file-type list empty.
void InitFileTypeList();
// Creates hexType and adds it to the file-type list.
void CreateHexType();
// The shared hexType (created on first use if start-up has not done it).
FileType* GetHexType();
// The registered file types, in the order they were added.
const QList<FileType*>& FileTypeList();
// The registered type whose extension `fileName` carries, or nullptr.
const FileType* FileTypeOf(const QString& fileName);

// The executable's file name with every ".exe" removed ("NQ-42_diag_tool").
QString ApplicationName();
QString ApplicationNameFor(const QString& executablePath);

// The folder beside the executable named "Resources", else the one named
// ApplicationName() + " Resources"; a link of that name is followed. Only
// existence is tested. Looked up afresh on every call; nothing when neither
// exists.
std::optional<QFileInfo> ResourcesFolder();
std::optional<QFileInfo> ResourcesFolderFor(const QString& executablePath);
// Makes ResourcesFolder() look beside `executablePath` instead of the running
// executable (tests only; an empty path restores the running executable).
void SetResourcesExecutablePathForTesting(const QString& executablePath);
