// Checks the Windows resources of NQ-42_diag_tool.exe without a Windows machine: the icon
// file's images, the manifest's declarations and, when binutils' x86_64-w64-mingw32-windres
// is installed, the resource script compiled to a .res file and read back byte by byte
// (icon group, version information, embedded manifest).

#include <QtTest>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>

namespace {

// Reads a little-endian 16-bit value, the byte at `at` being the low one; bytes 0x09 0x04 give
// 0x0409, the language every compiled resource must carry.
quint16 u16(const QByteArray &d, qsizetype at)
{
    return quint16(quint8(d.at(at)) | quint8(d.at(at + 1)) << 8);
}

// Joins two little-endian halves, low half first; bytes BD 04 EF FE give 0xFEEF04BD, the signature
// compiledVersionNumbers expects at the start of the fixed version data.
quint32 u32(const QByteArray &d, qsizetype at)
{
    return quint32(u16(d, at)) | quint32(u16(d, at + 2)) << 16;
}

// Big-endian counterpart of u32, used only for the width and height in a PNG image's IHDR chunk.
quint32 u32be(const QByteArray &d, qsizetype at)
{
    return quint32(quint8(d.at(at))) << 24 | quint32(quint8(d.at(at + 1))) << 16
        | quint32(quint8(d.at(at + 2))) << 8 | quint32(quint8(d.at(at + 3)));
}

// Rounds up to the next multiple of 4, e.g. 13 to 16 while 16 stays 16; .res entries and version
// blocks are padded to 32-bit boundaries, so every step to the next entry or field goes through
// it.
qsizetype align4(qsizetype n)
{
    return (n + 3) & ~qsizetype(3);
}

// Null-terminated UTF-16 text at `at`; `end` receives the offset after the terminator.
QString utf16z(const QByteArray &d, qsizetype at, qsizetype *end)
{
    QString s;
    // Stops when fewer than two bytes remain, so text without a terminator ends at its last whole
    // character and `end` is left where reading stopped.
    while (at + 1 < d.size()) {
        const quint16 c = u16(d, at);
        // The offset moves past each character before the terminator test, so `end` lands after
        // the terminator, ready for the next field.
        at += 2;
        if (c == 0)
            break;
        s.append(QChar(c));
    }
    *end = at;
    return s;
}

QString sourceFile(const char *relative)
{
    // QFINDTESTDATA gives an empty string when it cannot find the file; initTestCase checks each
    // path with QFile::exists right after.
    return QFINDTESTDATA(relative);
}

QByteArray readAll(const QString &path)
{
    // An unreadable file yields an empty array, the same as an empty file, so callers check for
    // emptiness rather than for an error.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// One image as a directory lists it: sizes already turned from the stored 0 into 256, and `bytes`
// the length of the image data.
struct IconEntry
{
    int width = 0;
    int height = 0;
    int bitCount = 0;
    quint32 bytes = 0;
};

// One entry of a compiled .res file.
struct Resource
{
    int type = -1;    // numeric type, -1 for a named type
    int name = -1;    // numeric name, -1 for a named resource
    QString typeName;
    QString nameText;
    // Read from the header's language field, counted back from the header's end.
    quint16 language = 0;
    QByteArray data;
};

// A resource id is either 0xFFFF followed by a 16-bit number, four bytes in all (FF FF 10 00 gives
// 16), or a null-terminated UTF-16 name, which sets `id` to -1 and fills `text`; it fails only
// when fewer than four bytes are left.
bool readResId(const QByteArray &d, qsizetype at, qsizetype *end, int *id, QString *text)
{
    if (at + 4 > d.size())
        return false;
    if (u16(d, at) == 0xFFFF) {
        *id = u16(d, at + 2);
        *end = at + 4;
    } else {
        *id = -1;
        *text = utf16z(d, at, end);
    }
    return true;
}

// Walks the entries of a compiled .res file, each a header that starts with its data size and
// header size, then the data, then padding to 4 bytes; on the first bad entry it sets `error` and
// returns an empty list, and on success it leaves `error` untouched.
QList<Resource> parseRes(const QByteArray &d, QString *error)
{
    QList<Resource> out;
    qsizetype at = 0;
    while (at + 8 <= d.size()) {
        const quint32 dataSize = u32(d, at);
        const quint32 headerSize = u32(d, at + 4);
        // 32 bytes is the smallest header: the two size words, a 4-byte numeric type and name, and
        // 16 bytes of fields after them; the sum is taken in 64 bits so that large sizes cannot
        // wrap past the check.
        if (headerSize < 32 || quint64(at) + headerSize + dataSize > quint64(d.size())) {
            *error = QStringLiteral("bad resource header at %1").arg(at);
            return {};
        }
        Resource r;
        qsizetype p = at + 8;
        // `p` is both input and output, so after the type id it points at the name id.
        if (!readResId(d, p, &p, &r.type, &r.typeName) || !readResId(d, p, &p, &r.name, &r.nameText)) {
            *error = QStringLiteral("bad resource id at %1").arg(at);
            return {};
        }
        // The language sits 10 bytes before the header's end, ahead of two 4-byte fields; counting
        // from the end finds it whether the ids were numbers or names of any length.
        r.language = u16(d, at + headerSize - 10);
        r.data = d.mid(at + headerSize, dataSize);
        // The file starts with an empty entry (type 0, name 0).
        if (!(r.type == 0 && r.name == 0 && dataSize == 0))
            out.append(r);
        // The next entry starts on a 4-byte boundary; a 32-byte header with 13 data bytes at
        // offset 0 puts the next one at 48.
        at = align4(at + headerSize + dataSize);
    }
    return out;
}

// One block of a VS_VERSIONINFO tree: key, value and child blocks.
struct VersionBlock
{
    QString key;
    int type = 0;         // 0 binary, 1 text
    QByteArray value;     // binary value
    QString text;         // text value, without the terminator
    QList<VersionBlock> children;

    // Returns the first child with that key, or nullptr; the pointer points into `children` and
    // holds only while the block is unchanged.
    const VersionBlock *child(const QString &k) const
    {
        for (const VersionBlock &c : children)
            if (c.key == k)
                return &c;
        return nullptr;
    }
};

// Offsets are relative to the start of the version resource, which is 32-bit aligned.
bool parseVersionBlock(const QByteArray &d, qsizetype at, VersionBlock *b)
{
    if (at + 6 > d.size())
        return false;
    // A block's length counts the whole block, its children included, which is how `end` bounds
    // the child loop below.
    const quint16 length = u16(d, at);
    const quint16 valueLength = u16(d, at + 2);
    b->type = u16(d, at + 4);
    const qsizetype end = at + length;
    // Six bytes are the length, value length and type fields, so a shorter block cannot be valid;
    // a block reaching past the data is refused as well.
    if (length < 6 || end > d.size())
        return false;
    qsizetype p = at + 6;
    b->key = utf16z(d, p, &p);
    p = align4(p);
    if (b->type == 1) {
        // Text value lengths count 16-bit units, not bytes, and are capped at what the block still
        // holds.
        const QString raw = QString::fromUtf16(reinterpret_cast<const char16_t *>(d.constData() + p),
                                               qMin<qsizetype>(valueLength, (end - p) / 2));
        b->text = raw.left(raw.indexOf(QChar(0)) < 0 ? raw.size() : raw.indexOf(QChar(0)));
        p += qsizetype(valueLength) * 2;
    } else {
        b->value = d.mid(p, valueLength);
        p += valueLength;
    }
    p = align4(p);
    // Children follow until fewer than six bytes remain in this block, so trailing padding is not
    // taken for a child.
    while (p + 6 <= end) {
        VersionBlock c;
        const quint16 childLength = u16(d, p);
        // A zero length would never advance `p`, so it ends the parse with a failure; each child
        // is parsed recursively, which is how StringFileInfo, its table and its strings form three
        // levels.
        if (childLength == 0 || !parseVersionBlock(d, p, &c))
            return false;
        b->children.append(c);
        p = align4(p + childLength);
    }
    return true;
}

// `grouped` chooses only the entry size; width, height, bit count and byte count sit at the same
// offsets in both layouts, and a wrong header or a directory shorter than its count fails with
// `error` set.
QList<IconEntry> parseIconDirectory(const QByteArray &d, bool grouped, QString *error)
{
    // ICONDIR: reserved 0, type 1, count; then 16-byte entries in a .ico file or
    // 14-byte entries (the last field an id, not an offset) in an RT_GROUP_ICON resource.
    if (d.size() < 6 || u16(d, 0) != 0 || u16(d, 2) != 1) {
        *error = QStringLiteral("not an icon directory");
        return {};
    }
    const int count = u16(d, 4);
    const int entrySize = grouped ? 14 : 16;
    if (d.size() < 6 + count * entrySize) {
        *error = QStringLiteral("icon directory cut short");
        return {};
    }
    QList<IconEntry> out;
    for (int i = 0; i < count; ++i) {
        const qsizetype e = 6 + i * entrySize;
        IconEntry entry;
        // A byte cannot hold 256, so the format stores 0 for it.
        entry.width = quint8(d.at(e)) == 0 ? 256 : quint8(d.at(e));
        entry.height = quint8(d.at(e + 1)) == 0 ? 256 : quint8(d.at(e + 1));
        entry.bitCount = u16(d, e + 6);
        entry.bytes = u32(d, e + 8);
        out.append(entry);
    }
    return out;
}

} // namespace

// Checks the icon, manifest and resource script found beside the sources; initTestCase compiles
// the script once into `m_resources` and `m_version`, and each compiled* test calls
// requireCompiled first so it is skipped with the recorded reason when no compiler was available.
class TestWindowsResource : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void iconFileImages_data();
    void iconFileImages();
    void manifestDeclarations();
    void compiledResourceList();
    void compiledIconGroupMatchesIconFile();
    void compiledManifestIsTheManifestFile();
    void compiledVersionNumbers();
    void compiledVersionStrings_data();
    void compiledVersionStrings();
    void compiledVersionTranslation();

private:
    void requireCompiled();

    QString m_rcPath;
    QString m_icoPath;
    QString m_manifestPath;
    QByteArray m_ico;
    // Holds the compiled .res file; QTemporaryDir removes its directory when the object is
    // destroyed.
    QTemporaryDir m_tmp;
    QString m_compileSkip;         // why the script was not compiled, empty when it was
    // Entries as parseRes returns them, the leading empty entry left out.
    QList<Resource> m_resources;
    // Stays default-constructed, with an empty key, when no version resource is found, so
    // compiledVersionNumbers then fails on its first comparison.
    VersionBlock m_version;
};

void TestWindowsResource::initTestCase()
{
    m_rcPath = sourceFile("../app/windows/NQ-42_diag_tool.rc");
    m_icoPath = sourceFile("../app/windows/NQ-42_diag_tool.ico");
    m_manifestPath = sourceFile("../app/windows/NQ-42_diag_tool.manifest");
    // A failure in initTestCase stops the whole test case, so the later tests can rely on these
    // three files and the icon bytes.
    QVERIFY2(QFile::exists(m_rcPath), "resource script not found");
    QVERIFY2(QFile::exists(m_icoPath), "icon not found");
    QVERIFY2(QFile::exists(m_manifestPath), "manifest not found");
    m_ico = readAll(m_icoPath);
    QVERIFY(!m_ico.isEmpty());
    QVERIFY(m_tmp.isValid());

    // Compile the script once; the compiled* tests read the result.
    const QString windres = QStandardPaths::findExecutable(QStringLiteral("x86_64-w64-mingw32-windres"));
    // Without windres only the reason is stored and the file-only tests still run; the compiled
    // ones skip.
    if (windres.isEmpty()) {
        m_compileSkip = QStringLiteral("x86_64-w64-mingw32-windres not installed (binutils-mingw-w64-x86-64)");
        return;
    }
    QStringList args;
    // windres preprocesses with the MinGW gcc; without it the host's C preprocessor does,
    // which is enough since the script includes no SDK header.
    if (QStandardPaths::findExecutable(QStringLiteral("x86_64-w64-mingw32-gcc")).isEmpty()) {
        const QString cpp = QStandardPaths::findExecutable(QStringLiteral("cpp"));
        if (cpp.isEmpty()) {
            m_compileSkip = QStringLiteral("no C preprocessor for windres (cpp)");
            return;
        }
        // `-xc` makes cpp treat the script as C, and RC_INVOKED is defined for any condition the
        // script may test on it.
        args << QStringLiteral("--preprocessor=") + cpp << QStringLiteral("--preprocessor-arg=-xc")
             << QStringLiteral("--preprocessor-arg=-DRC_INVOKED");
    }
    const QString rcDir = QFileInfo(m_rcPath).absolutePath();
    const QString resPath = m_tmp.filePath(QStringLiteral("NQ-42_diag_tool.res"));
    // `-I` with the script's directory lets the files named in the script resolve next to it; `-J
    // rc -O res` fix the input and output formats.
    args << QStringLiteral("-I") << rcDir << QStringLiteral("-J") << QStringLiteral("rc")
         << QStringLiteral("-O") << QStringLiteral("res") << QStringLiteral("-i") << m_rcPath
         << QStringLiteral("-o") << resPath;
    QProcess windresProcess;
    windresProcess.setWorkingDirectory(m_tmp.path());
    // Merged output means windres's error text appears in the failure message below.
    windresProcess.setProcessChannelMode(QProcess::MergedChannels);
    windresProcess.start(windres, args);
    QVERIFY2(windresProcess.waitForStarted(), qPrintable(windresProcess.errorString()));
    // After two minutes the process is killed and waited for, so none is left running when the
    // test fails.
    if (!windresProcess.waitForFinished(120000)) {
        windresProcess.kill();
        windresProcess.waitForFinished();
        QFAIL("windres did not finish");
    }
    const QByteArray output = windresProcess.readAll();
    QVERIFY2(windresProcess.exitStatus() == QProcess::NormalExit && windresProcess.exitCode() == 0,
             output.constData());

    QString error;
    m_resources = parseRes(readAll(resPath), &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // Only the version resource with name 1 is parsed into the tree.
    for (const Resource &r : std::as_const(m_resources))
        if (r.type == 16 && r.name == 1)
            QVERIFY2(parseVersionBlock(r.data, 0, &m_version), "version resource is malformed");
}

void TestWindowsResource::requireCompiled()
{
    // Marks the current test skipped with the stored reason; an empty reason means the compile
    // ran.
    if (!m_compileSkip.isEmpty())
        QSKIP(qPrintable(m_compileSkip));
}

void TestWindowsResource::iconFileImages_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("bitCount");

    // Rows follow the directory order in the file: `index` is the entry's position.
    QTest::newRow("16 px, 256 colours") << 0 << 16 << 8;
    QTest::newRow("32 px, 256 colours") << 1 << 32 << 8;
    QTest::newRow("48 px, 256 colours") << 2 << 48 << 8;
    QTest::newRow("16 px, 32 bit") << 3 << 16 << 32;
    QTest::newRow("32 px, 32 bit") << 4 << 32 << 32;
    QTest::newRow("48 px, 32 bit") << 5 << 48 << 32;
    QTest::newRow("256 px, 32 bit") << 6 << 256 << 32;
}

void TestWindowsResource::iconFileImages()
{
    QFETCH(int, index);
    QFETCH(int, size);
    QFETCH(int, bitCount);

    QString error;
    const QList<IconEntry> entries = parseIconDirectory(m_ico, false, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(entries.size(), 7);

    const IconEntry &e = entries.at(index);
    QCOMPARE(e.width, size);
    QCOMPARE(e.height, size);
    QCOMPARE(e.bitCount, bitCount);

    // The image itself must say the same as its directory entry.
    const quint32 offset = u32(m_ico, 6 + index * 16 + 12);
    QVERIFY(offset + e.bytes <= quint32(m_ico.size()));
    const QByteArray image = m_ico.mid(offset, e.bytes);
    // The eight-byte PNG signature tells a PNG image from a bitmap one.
    if (image.startsWith("\x89PNG\r\n\x1a\n")) {
        // PNG: IHDR width, height, 8 bits a channel, colour type 6 (RGBA) = 32 bit.
        QCOMPARE(int(u32be(image, 16)), size);
        QCOMPARE(int(u32be(image, 20)), size);
        // Bits per channel times four RGBA channels: 8 × 4 = 32.
        QCOMPARE(int(quint8(image.at(24))) * 4, bitCount);
        QCOMPARE(int(quint8(image.at(25))), 6);
    } else {
        // BITMAPINFOHEADER: the height counts the image and its AND mask.
        QCOMPARE(u32(image, 0), quint32(40));
        QCOMPARE(int(u32(image, 4)), size);
        // A 16 px image therefore reports a height of 32.
        QCOMPARE(int(u32(image, 8)), 2 * size);
        QCOMPARE(int(u16(image, 14)), bitCount);
    }
}

void TestWindowsResource::manifestDeclarations()
{
    QFile f(m_manifestPath);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Elements are matched by local name; the last occurrence of each declaration wins in `found`.
    QXmlStreamReader xml(&f);

    QMap<QString, QString> found;
    QStringList dependencies;
    bool inDependency = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const QString name = xml.name().toString();
            const QXmlStreamAttributes a = xml.attributes();
            // The flag is raised at a dependency's start and cleared at its end, so any
            // assemblyIdentity nested in between counts as a dependency, not as the program's own
            // identity.
            if (name == QLatin1String("dependency"))
                inDependency = true;
            else if (name == QLatin1String("assemblyIdentity") && inDependency)
                dependencies << a.value(QLatin1String("name")).toString() + QLatin1Char(' ')
                        + a.value(QLatin1String("version")).toString();
            else if (name == QLatin1String("assemblyIdentity"))
                found[QStringLiteral("identity")] = a.value(QLatin1String("name")).toString()
                        + QLatin1Char(' ') + a.value(QLatin1String("version")).toString();
            else if (name == QLatin1String("requestedExecutionLevel"))
                found[QStringLiteral("level")] = a.value(QLatin1String("level")).toString();
            else if (name == QLatin1String("dpiAware") || name == QLatin1String("dpiAwareness"))
                found[name] = xml.readElementText();
        } else if (xml.isEndElement() && xml.name() == QLatin1String("dependency")) {
            inDependency = false;
        }
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));

    QCOMPARE(found.value(QStringLiteral("identity")), QStringLiteral("NQ-42_diag_tool.exe 2.0.9.20"));
    QCOMPARE(found.value(QStringLiteral("level")), QStringLiteral("asInvoker"));
    QCOMPARE(dependencies, QStringList{QStringLiteral("Microsoft.Windows.Common-Controls 6.0.0.0")});
    QCOMPARE(found.value(QStringLiteral("dpiAware")), QStringLiteral("True/pm"));
    QCOMPARE(found.value(QStringLiteral("dpiAwareness")), QStringLiteral("permonitorv2,permonitor"));
}

void TestWindowsResource::compiledResourceList()
{
    requireCompiled();

    // type/name pairs: 7 icon images, their group 1, version 1, manifest 1.
    QStringList ids;
    for (const Resource &r : std::as_const(m_resources)) {
        ids << QStringLiteral("%1/%2").arg(r.type).arg(r.name);
        QCOMPARE(r.language, quint16(0x0409));
    }
    // Both lists are sorted as text, so the test does not depend on the order windres writes
    // entries in.
    ids.sort();
    QStringList expected{QStringLiteral("14/1"), QStringLiteral("16/1"), QStringLiteral("24/1")};
    for (int i = 1; i <= 7; ++i)
        expected << QStringLiteral("3/%1").arg(i);
    expected.sort();
    QCOMPARE(ids, expected);
}

void TestWindowsResource::compiledIconGroupMatchesIconFile()
{
    requireCompiled();

    QString error;
    const QList<IconEntry> fileEntries = parseIconDirectory(m_ico, false, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // Only the first icon group is compared, entry by entry in file order; heights are not
    // compared.
    for (const Resource &r : std::as_const(m_resources)) {
        if (r.type != 14)
            continue;
        const QList<IconEntry> group = parseIconDirectory(r.data, true, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(group.size(), fileEntries.size());
        for (qsizetype i = 0; i < group.size(); ++i) {
            QCOMPARE(group[i].width, fileEntries[i].width);
            QCOMPARE(group[i].bitCount, fileEntries[i].bitCount);
            QCOMPARE(group[i].bytes, fileEntries[i].bytes);
        }
        return;
    }
    QFAIL("no icon group in the compiled resources");
}

void TestWindowsResource::compiledManifestIsTheManifestFile()
{
    requireCompiled();

    for (const Resource &r : std::as_const(m_resources))
        if (r.type == 24 && r.name == 1) {
            // The manifest must be embedded byte for byte, with nothing added or removed.
            QCOMPARE(r.data, readAll(m_manifestPath));
            return;
        }
    QFAIL("no manifest in the compiled resources");
}

void TestWindowsResource::compiledVersionNumbers()
{
    requireCompiled();

    QCOMPARE(m_version.key, QStringLiteral("VS_VERSION_INFO"));
    const QByteArray &fixed = m_version.value;
    // The fixed part is 13 32-bit fields.
    QCOMPARE(fixed.size(), 52);
    QCOMPARE(u32(fixed, 0), quint32(0xFEEF04BD));
    // File and product version 2.0.9.20, most significant word first.
    QCOMPARE(u32(fixed, 8), quint32(2 << 16 | 0));
    QCOMPARE(u32(fixed, 12), quint32(9 << 16 | 20));
    QCOMPARE(u32(fixed, 16), quint32(2 << 16 | 0));
    QCOMPARE(u32(fixed, 20), quint32(9 << 16 | 20));
    // An application (VFT_APP) for 32/64-bit Windows (VOS_NT_WINDOWS32).
    QCOMPARE(u32(fixed, 32), quint32(0x40004));
    QCOMPARE(u32(fixed, 36), quint32(1));
}

void TestWindowsResource::compiledVersionStrings_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");

    QTest::newRow("FileVersion") << "FileVersion" << "2.0.9.20";
    QTest::newRow("ProductVersion") << "ProductVersion" << "2.0.9.20";
    QTest::newRow("LongVersion") << "LongVersion" << "Kelvane";
    QTest::newRow("Release") << "Release" << "Final";
    QTest::newRow("CompanyName") << "CompanyName" << "Kelvane";
    QTest::newRow("OriginalFilename") << "OriginalFilename" << "NQ-42_diag_tool.exe";
    QTest::newRow("PackageInfo") << "PackageInfo" << "";
}

void TestWindowsResource::compiledVersionStrings()
{
    requireCompiled();
    QFETCH(QString, key);
    QFETCH(QString, value);

    // Requires exactly one string table holding seven strings before looking up the row's key.
    const VersionBlock *strings = m_version.child(QStringLiteral("StringFileInfo"));
    QVERIFY(strings);
    // One table, US English, Unicode.
    QCOMPARE(strings->children.size(), 1);
    const VersionBlock &table = strings->children.first();
    QCOMPARE(table.key, QStringLiteral("040904B0"));
    QCOMPARE(table.children.size(), 7);

    const VersionBlock *entry = table.child(key);
    QVERIFY2(entry, qPrintable(key));
    QCOMPARE(entry->type, 1);
    // Texts are compared without their terminators, which parseVersionBlock strips.
    QCOMPARE(entry->text, value);
}

void TestWindowsResource::compiledVersionTranslation()
{
    requireCompiled();

    const VersionBlock *vars = m_version.child(QStringLiteral("VarFileInfo"));
    QVERIFY(vars);
    const VersionBlock *translation = vars->child(QStringLiteral("Translation"));
    QVERIFY(translation);
    // Two 16-bit words, language then code page; 1200 is 0x04B0, matching the last four digits of
    // the table key 040904B0.
    QCOMPARE(translation->value.size(), 4);
    QCOMPARE(u16(translation->value, 0), quint16(0x0409));
    QCOMPARE(u16(translation->value, 2), quint16(1200));
}

// Runs the tests under a QCoreApplication, needing no display.
QTEST_GUILESS_MAIN(TestWindowsResource)
#include "tst_windows_resource.moc"
