/*
 * Keeps the program's list of registered file types, matches file names to them by extension, and
 * finds the application name and resources folder from the executable path. The single hex type
 * lives in function-static storage; CreateHexType fills it, points the global hexType at it and
 * adds it to the list once, and GetHexType does this on first use. ResourcesFolder uses the
 * running executable unless a test path has been set.
 */
#include "FileType.h"

#include <QCoreApplication>
#include <QDir>

FileType* hexType = nullptr;

namespace {

QList<FileType*>& fileTypes()
{
    // A function-local static is built on first call, so the list exists whenever any function
    // here uses it.
    static QList<FileType*> list;
    return list;
}

// The one firmware file type, alive for the whole program.
FileType& hexTypeStorage()
{
    static FileType type;
    return type;
}

#ifdef Q_OS_WIN
constexpr Qt::CaseSensitivity kFileNameCase = Qt::CaseInsensitive;
#else
constexpr Qt::CaseSensitivity kFileNameCase = Qt::CaseSensitive;
#endif

std::optional<QFileInfo> existingChild(const QDir& folder, const QString& name)
{
    QFileInfo child(folder, name);
    // A link is replaced by what it points to, so the returned info describes the target.
    if (child.isSymLink())
        child = QFileInfo(child.symLinkTarget());
    if (child.exists())
        return child;
    return std::nullopt;
}

}  // namespace

QString FileType::DialogFilter() const
{
    QStringList patterns;
    // Parts are trimmed and empty ones skipped, so ".hex; .txt;" gives "*.hex *.txt".
    for (const QString& extension : extensions.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        patterns.append(QLatin1Char('*') + extension.trimmed());
    return QStringLiteral("%1 (%2)").arg(name, patterns.join(QLatin1Char(' ')));
}

bool FileType::Matches(const QString& fileName) const
{
    for (const QString& extension : extensions.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (fileName.endsWith(extension.trimmed(), Qt::CaseInsensitive))
            return true;
    return false;
}

void InitFileTypeList()
{
    fileTypes().clear();
}

void CreateHexType()
{
    FileType& type = hexTypeStorage();
    type.name = QStringLiteral("hexType");
    type.extensions = QStringLiteral(".hex");
    type.macType.clear();
    type.macCreator.clear();
    type.mimeType.clear();
    type.imported = false;
    type.conformsTo.clear();
    hexType = &type;
    // The check keeps repeated calls from adding hexType twice, and re-adds it after
    // InitFileTypeList emptied the list.
    if (!fileTypes().contains(hexType))
        fileTypes().append(hexType);
}

FileType* GetHexType()
{
    if (!hexType)
        CreateHexType();
    return hexType;
}

const QList<FileType*>& FileTypeList()
{
    return fileTypes();
}

const FileType* FileTypeOf(const QString& fileName)
{
    // The first registered match wins, in list order.
    for (const FileType* type : fileTypes())
        if (type->Matches(fileName))
            return type;
    return nullptr;
}

QString ApplicationNameFor(const QString& executablePath)
{
    QString name = QFileInfo(executablePath).fileName();
    // On Windows the removal ignores letter case; elsewhere it does not.
    name.remove(QStringLiteral(".exe"), kFileNameCase);
    return name;
}

QString ApplicationName()
{
    return ApplicationNameFor(QCoreApplication::applicationFilePath());
}

std::optional<QFileInfo> ResourcesFolderFor(const QString& executablePath)
{
    const QDir folder = QFileInfo(executablePath).absoluteDir();
    if (auto found = existingChild(folder, QStringLiteral("Resources")))
        return found;
    return existingChild(folder, ApplicationNameFor(executablePath) + QStringLiteral(" Resources"));
}

namespace {

QString& executablePathOverride()
{
    static QString path;
    return path;
}

}  // namespace

std::optional<QFileInfo> ResourcesFolder()
{
    const QString& path = executablePathOverride();
    return ResourcesFolderFor(path.isEmpty() ? QCoreApplication::applicationFilePath() : path);
}

void SetResourcesExecutablePathForTesting(const QString& executablePath)
{
    executablePathOverride() = executablePath;
}
