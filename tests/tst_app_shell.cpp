// The application shell: version data, build date, the firmware file type,
// the executable's name and the Resources folder beside it, the logo on the
// window, the picture cache, the menu bar singleton, the wrappers' link to
// the window, the one main window and quitting when it closes, and the report
// of an exception that escapes start-up.
//
// What depends on where the executable lies, and whole runs of the program,
// are tested in child processes of this test's own executable (see main).
#include "app/App.h"
#include "app/FileType.h"
#include "app/MainMenuBar.h"
#include "app/MessageBox.h"
#include "app/Startup.h"
#include "app/WindowMain.h"
#include "support/ConverterSimulator.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace {

// Makes `path` (relative to `root`) as a folder or as a plain file.
void make(const QTemporaryDir& root, const QString& path, bool folder)
{
    if (folder) {
        QVERIFY(QDir(root.path()).mkpath(path));
    } else {
        QFile file(root.filePath(path));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
}

int mainWindowCount()
{
    int n = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (qobject_cast<WindowMain*>(widget))
            ++n;
    return n;
}

// --- Child processes ---------------------------------------------------------
// `<test> --child run <step>`: the whole program through ProgramMain, with a
// planted exception at start-up step <step> ("none": no fault, and the window
// is closed as soon as the event loop runs). Prints "step <name>" for each
// step reached and "box <open main windows>: <text>" for each message box
// (line breaks of the text as "\n").
// `<test> --child window <folder>`: starts as the program does, builds the main
// window and prints the application name and the Resources folder; saves the
// canvas's backdrop and what the canvas paints as PNG files into <folder>.

constexpr char kChildFlag[] = "--child";
constexpr int kChildLimitMs = 60000;

void printLine(const QString& line)
{
    std::fputs(line.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

int runProgramChild(char* program, const QString& failingStep)
{
    SetStartupStepHookForTesting([failingStep](const char* step) {
        printLine(QStringLiteral("step ") + QLatin1String(step));
        if (failingStep == QLatin1String(step))
            throw std::runtime_error("planted fault in " + std::string(step));
        if (failingStep == QLatin1String("none") && qstrcmp(step, "EventLoop") == 0)
            QTimer::singleShot(0, [] { MainWindowInstance()->close(); });
    });
    SetMessageBoxHandlerForTesting([](const QString& text) {
        const QString oneLine = QString(text).replace(QLatin1Char('\n'), QLatin1String("\\n"));
        printLine(QStringLiteral("box %1: %2").arg(mainWindowCount()).arg(oneLine));
    });
    int argc = 1;
    char* argv[] = {program, nullptr};
    return ProgramMain(argc, argv);
}

int runWindowChild(char* program, const QString& folder)
{
    int argc = 1;
    char* argv[] = {program, nullptr};
    InitApplication();
    InitFileTypeList();
    CreateHexType();
    std::unique_ptr<App> app(CreateAppObject(argc, argv));
    printLine(QStringLiteral("name ") + ApplicationName());
    const std::optional<QFileInfo> resources = ResourcesFolder();
    printLine(QStringLiteral("resources ") + (resources ? resources->absoluteFilePath() : QStringLiteral("none")));
    {
        WindowMain window;
        Canvas* canvas = window.Canvas1();
        canvas->Backdrop().toImage().save(QDir(folder).filePath(QStringLiteral("backdrop.png")));
        canvas->grab().toImage().save(QDir(folder).filePath(QStringLiteral("canvas.png")));
    }
    return 0;
}

struct ChildResult {
    int exitCode = -1;
    bool crashed = true;
    QStringList out;
    QString err;
};

// Runs `executable --child <args>` to its end.
ChildResult runChild(const QString& executable, const QStringList& args)
{
    ChildResult result;
    QProcess child;
    // On the platform this test runs on, however it was chosen.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QGuiApplication::platformName());
    child.setProcessEnvironment(environment);
    child.start(executable, QStringList{QLatin1String(kChildFlag)} + args);
    if (!child.waitForFinished(kChildLimitMs)) {
        const bool started = child.error() != QProcess::FailedToStart;
        child.kill();
        child.waitForFinished();
        result.err = started ? QStringLiteral("child did not end in time")
                             : QStringLiteral("child could not be started: ") + child.errorString();
        return result;
    }
    result.exitCode = child.exitCode();
    result.crashed = child.exitStatus() != QProcess::NormalExit;
    result.out = QString::fromUtf8(child.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    result.err = QString::fromLocal8Bit(child.readAllStandardError());
    return result;
}

// A picture of `size` in two colours, so that a wrong picture, a scaled one or
// a shifted one all differ from it.
QImage patternPicture(const QSize& size, const QColor& colour)
{
    QImage image(size, QImage::Format_ARGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixelColor(x, y, (x / 4 + y / 3) % 2 ? colour : QColor(250, 250, 240));
    return image;
}

}  // namespace

class TestAppShell : public QObject {
    Q_OBJECT

private slots:
    void versionData();
    void buildDate();
    void hexFileType();
    void applicationName_data();
    void applicationName();
    void resourcesFolder_data();
    void resourcesFolder();
    void resourcesFolderFollowsLinks();
    void resourcesFolderIsLookedUpAtEveryCall();
    void programBesideItsResourcesShowsTheLogo_data();
    void programBesideItsResourcesShowsTheLogo();
    void pictureCacheRetriesUntilLoaded();
    void menuBarIsSharedAndOwnedByItsWindow();
    void wrapperLinkIsWeak();
    void closingTheMainWindowClosesThePortAndQuits_data();
    void closingTheMainWindowClosesThePortAndQuits();
    void exceptionInAStartUpStepIsReported_data();
    void exceptionInAStartUpStepIsReported();
};

void TestAppShell::versionData()
{
    App* app = AppObject();
    QVERIFY(app);
    QCOMPARE(static_cast<QCoreApplication*>(app), QCoreApplication::instance());
    QCOMPARE(app->MajorVersion(), 2);
    QCOMPARE(app->MinorVersion(), 0);
    QCOMPARE(app->BugVersion(), 9);
    QCOMPARE(app->NonReleaseVersion(), 20);
    QCOMPARE(app->StageCode(), App::Stage::Final);
    QCOMPARE(static_cast<int>(app->StageCode()), 3);
    QCOMPARE(app->LongVersion(), QStringLiteral("Kelvane"));
    QCOMPARE(app->LegalNotice(), app->LongVersion());
    QVERIFY(app->ShortVersion().isEmpty());
    QVERIFY(app->PackageInfo().isEmpty());
    QCOMPARE(QCoreApplication::applicationVersion(), QStringLiteral("2.0.9.20"));
}

void TestAppShell::buildDate()
{
    // 3744706424 seconds after 1904-01-01 00:00:00, counted in local time.
    const QDateTime epoch1904(QDate(1904, 1, 1), QTime(0, 0), Qt::UTC);
    const QDateTime stamp = epoch1904.addSecs(3744706424LL);
    const QDateTime built = BuildDate();
    QCOMPARE(built.timeSpec(), Qt::LocalTime);
    QCOMPARE(built.date(), stamp.date());
    QCOMPARE(built.time(), stamp.time());
    QCOMPARE(built.date(), QDate(2022, 8, 30));
    QCOMPARE(built.time(), QTime(12, 13, 44));
    QCOMPARE(BuildDate(), built);
}

void TestAppShell::hexFileType()
{
    InitFileTypeList();
    QVERIFY(FileTypeList().isEmpty());
    CreateHexType();
    QCOMPARE(FileTypeList().size(), 1);
    FileType* type = GetHexType();
    QCOMPARE(FileTypeList().first(), type);
    QCOMPARE(type, hexType);
    QCOMPARE(GetHexType(), type);
    QCOMPARE(type->name, QStringLiteral("hexType"));
    QCOMPARE(type->extensions, QStringLiteral(".hex"));
    QVERIFY(type->mimeType.isEmpty() && type->macType.isEmpty() && type->macCreator.isEmpty());
    QVERIFY(!type->imported);
    QCOMPARE(type->DialogFilter(), QStringLiteral("hexType (*.hex)"));

    // A dropped file is known by its extension.
    QCOMPARE(FileTypeOf(QStringLiteral("/fw/NQ42_v2.03.hex")), type);
    QCOMPARE(FileTypeOf(QStringLiteral("C:\\fw\\IMAGE.HEX")), type);
    QCOMPARE(FileTypeOf(QStringLiteral("/fw/image.hex.txt")), nullptr);
    QCOMPARE(FileTypeOf(QStringLiteral("/fw/hex")), nullptr);
}

void TestAppShell::applicationName_data()
{
    QTest::addColumn<QString>("executable");
    QTest::addColumn<QString>("name");

    QTest::newRow("program") << "/opt/nq/NQ-42_diag_tool.exe" << "NQ-42_diag_tool";
    QTest::newRow("no .exe") << "/opt/nq/NQ-42_diag_tool" << "NQ-42_diag_tool";
    QTest::newRow("every .exe goes") << "/x/a.exe.b.exe" << "a.b";
    QTest::newRow("inside a word too") << "/x/my.exečko" << "myčko";
    QTest::newRow("twice in a row") << "/x/tool.exe.exe" << "tool";
    QTest::newRow("folder name ignored") << "/x/app.exe/tool.exe" << "tool";
}

void TestAppShell::applicationName()
{
    QFETCH(QString, executable);
    QFETCH(QString, name);
    QCOMPARE(ApplicationNameFor(executable), name);
}

void TestAppShell::resourcesFolder_data()
{
    QTest::addColumn<QString>("executable");
    QTest::addColumn<QStringList>("folders");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("expected");  // empty: none

    QTest::newRow("both: Resources wins") << "tool.exe" << QStringList{"Resources", "tool Resources"}
                                          << QStringList{} << "Resources";
    QTest::newRow("only the second") << "tool.exe" << QStringList{"tool Resources"} << QStringList{}
                                     << "tool Resources";
    QTest::newRow("second without .exe") << "NQ-42_diag_tool" << QStringList{"NQ-42_diag_tool Resources"}
                                         << QStringList{} << "NQ-42_diag_tool Resources";
    QTest::newRow("a.exe.b.exe") << "a.exe.b.exe" << QStringList{"a.b Resources", "a.exe.b Resources"}
                                 << QStringList{} << "a.b Resources";
    QTest::newRow("plain file named Resources") << "tool.exe" << QStringList{"tool Resources"}
                                                << QStringList{"Resources"} << "Resources";
    QTest::newRow("plain file as second") << "tool.exe" << QStringList{} << QStringList{"tool Resources"}
                                          << "tool Resources";
    QTest::newRow("neither") << "tool.exe" << QStringList{"Other", "toolResources"} << QStringList{}
                             << QString();
}

void TestAppShell::resourcesFolder()
{
    QFETCH(QString, executable);
    QFETCH(QStringList, folders);
    QFETCH(QStringList, files);
    QFETCH(QString, expected);

    QTemporaryDir root;
    QVERIFY(root.isValid());
    make(root, QStringLiteral("bin"), true);
    make(root, QStringLiteral("bin/") + executable, false);
    for (const QString& folder : folders)
        make(root, QStringLiteral("bin/") + folder, true);
    for (const QString& file : files)
        make(root, QStringLiteral("bin/") + file, false);
    // A Resources folder elsewhere is never taken.
    make(root, QStringLiteral("Resources"), true);

    const std::optional<QFileInfo> found = ResourcesFolderFor(root.filePath(QStringLiteral("bin/") + executable));
    if (expected.isEmpty()) {
        QVERIFY2(!found, found ? qPrintable(found->filePath()) : "");
    } else {
        QVERIFY(found);
        QCOMPARE(found->absoluteFilePath(), QDir(root.filePath(QStringLiteral("bin"))).absoluteFilePath(expected));
    }
}

void TestAppShell::resourcesFolderFollowsLinks()
{
    QTemporaryDir root;
    QVERIFY(root.isValid());
    make(root, QStringLiteral("bin"), true);
    make(root, QStringLiteral("bin/tool.exe"), false);
    make(root, QStringLiteral("shared"), true);
    make(root, QStringLiteral("bin/tool Resources"), true);
    const QString executable = root.filePath(QStringLiteral("bin/tool.exe"));
    const QString link = root.filePath(QStringLiteral("bin/Resources"));

    // A link named Resources that points nowhere does not exist: the second
    // candidate is taken.
    QVERIFY(QFile::link(root.filePath(QStringLiteral("gone")), link));
    std::optional<QFileInfo> found = ResourcesFolderFor(executable);
    QVERIFY(found);
    QCOMPARE(found->fileName(), QStringLiteral("tool Resources"));

    // Once it points at a folder, the link's target is the Resources folder.
    QVERIFY(QFile::remove(link));
    QVERIFY(QFile::link(root.filePath(QStringLiteral("shared")), link));
    found = ResourcesFolderFor(executable);
    QVERIFY(found);
    QCOMPARE(found->canonicalFilePath(), QFileInfo(root.filePath(QStringLiteral("shared"))).canonicalFilePath());
}

void TestAppShell::resourcesFolderIsLookedUpAtEveryCall()
{
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString exe = root.filePath(QStringLiteral("tool.exe"));
    make(root, QStringLiteral("tool.exe"), false);
    QVERIFY(!ResourcesFolderFor(exe));

    make(root, QStringLiteral("tool Resources"), true);
    QCOMPARE(ResourcesFolderFor(exe)->fileName(), QStringLiteral("tool Resources"));
    make(root, QStringLiteral("Resources"), true);
    QCOMPARE(ResourcesFolderFor(exe)->fileName(), QStringLiteral("Resources"));
    QVERIFY(QDir(root.filePath(QStringLiteral("Resources"))).removeRecursively());
    QCOMPARE(ResourcesFolderFor(exe)->fileName(), QStringLiteral("tool Resources"));

    // A link named Resources leads to its target; a dangling one counts as
    // missing.
    make(root, QStringLiteral("shipped"), true);
    QVERIFY(QFile::link(root.filePath(QStringLiteral("shipped")), root.filePath(QStringLiteral("Resources"))));
    QCOMPARE(ResourcesFolderFor(exe)->absoluteFilePath(), QFileInfo(root.filePath(QStringLiteral("shipped"))).absoluteFilePath());
    QVERIFY(QDir(root.filePath(QStringLiteral("shipped"))).removeRecursively());
    QCOMPARE(ResourcesFolderFor(exe)->fileName(), QStringLiteral("tool Resources"));
}

void TestAppShell::programBesideItsResourcesShowsTheLogo_data()
{
    // The program's copy is named `executable`; each folder beside it holds a
    // logo of its own colour (no folder: no logo).
    QTest::addColumn<QString>("executable");
    QTest::addColumn<QStringList>("folders");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");  // the folder whose logo shows; empty: none

    QTest::newRow("Resources before the named folder")
        << "NQ-42_diag_tool" << QStringList{"NQ-42_diag_tool Resources", "Resources"} << "NQ-42_diag_tool"
        << "Resources";
    QTest::newRow("named folder of a .exe") << "NQ-42_diag_tool.exe" << QStringList{"NQ-42_diag_tool Resources"}
                                            << "NQ-42_diag_tool" << "NQ-42_diag_tool Resources";
    QTest::newRow("no Resources folder") << "tool.exe" << QStringList{"NQ-42_diag_tool Resources"} << "tool"
                                         << QString();
}

void TestAppShell::programBesideItsResourcesShowsTheLogo()
{
    QFETCH(QString, executable);
    QFETCH(QStringList, folders);
    QFETCH(QString, name);
    QFETCH(QString, expected);

    QTemporaryDir root;
    QVERIFY(root.isValid());
    make(root, QStringLiteral("bin"), true);
    const QDir bin(root.filePath(QStringLiteral("bin")));
    const QString program = bin.filePath(executable);
    QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), program));
    QVERIFY(QFile::setPermissions(program, QFile::permissions(program) | QFile::ExeOwner));

    // The logo is not the window's size, so that the canvas shows where it
    // puts the picture.
    const QSize logoSize(150, 60);
    QImage expectedLogo;
    int shade = 0;
    for (const QString& folder : folders) {
        make(root, QStringLiteral("bin/") + folder, true);
        const QImage logo = patternPicture(logoSize, QColor(40 + 80 * shade++, 90, 160));
        QVERIFY(logo.save(bin.filePath(folder + QStringLiteral("/NQ42112.png"))));
        if (folder == expected)
            expectedLogo = logo;
    }
    // A logo beside the program but outside any Resources folder is not taken.
    QVERIFY(patternPicture(logoSize, Qt::red).save(bin.filePath(QStringLiteral("NQ42112.png"))));

    const QString output = root.filePath(QStringLiteral("out"));
    QVERIFY(QDir().mkpath(output));
    const ChildResult child = runChild(program, {QStringLiteral("window"), output});
    QVERIFY2(!child.crashed && child.exitCode == 0, qPrintable(child.err));
    QCOMPARE(child.out.value(0), QStringLiteral("name ") + name);
    QCOMPARE(child.out.value(1), QStringLiteral("resources ")
                                     + (expected.isEmpty() ? QStringLiteral("none") : bin.absoluteFilePath(expected)));

    const QImage backdrop(QDir(output).filePath(QStringLiteral("backdrop.png")));
    const QImage painted(QDir(output).filePath(QStringLiteral("canvas.png")));
    QCOMPARE(painted.size(), QSize(179, 73));
    if (expected.isEmpty()) {
        QVERIFY(backdrop.isNull());
        return;
    }
    QCOMPARE(backdrop.convertToFormat(QImage::Format_ARGB32), expectedLogo);
    // Painted at the canvas's top left, unscaled.
    QCOMPARE(painted.copy(QRect(QPoint(0, 0), logoSize)).convertToFormat(QImage::Format_ARGB32), expectedLogo);
}

void TestAppShell::pictureCacheRetriesUntilLoaded()
{
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString file = root.filePath(QStringLiteral("NQ42112.png"));
    CachedPicture logo([file] { return file; });

    QVERIFY(logo.Get().isNull());
    QCOMPARE(logo.LoadCount(), 1);
    QVERIFY(logo.Get().isNull());  // a failed load is tried again
    QCOMPARE(logo.LoadCount(), 2);

    QImage image(179, 73, QImage::Format_RGB32);
    image.fill(QColor(20, 40, 60));
    QVERIFY(image.save(file));
    const QPixmap first = logo.Get();
    QCOMPARE(first.size(), QSize(179, 73));
    QCOMPARE(logo.LoadCount(), 3);

    QVERIFY(QFile::remove(file));
    const QPixmap second = logo.Get();  // kept: the file is not read again
    QCOMPARE(second.cacheKey(), first.cacheKey());
    QCOMPARE(logo.LoadCount(), 3);
}

void TestAppShell::menuBarIsSharedAndOwnedByItsWindow()
{
    QPointer<MainMenuBar> bar;
    {
        WindowMain window;
        bar = MainMenuBarInstance();
        QCOMPARE(window.menuWidget(), static_cast<QWidget*>(bar.data()));
        QCOMPARE(bar->parent(), &window);
        QCOMPARE(MainMenuBarInstance(), bar.data());
        QCOMPARE(bar->findChildren<QMenu*>().size(), 2);  // built once
        QCOMPARE(window.EditMenu()->actions().size(), 8);
    }
    // The window took the bar with it; the next window gets a new one.
    QVERIFY(bar.isNull());
    WindowMain window;
    QVERIFY(MainMenuBarInstance());
    QCOMPARE(window.menuWidget(), static_cast<QWidget*>(MainMenuBarInstance()));
    QVERIFY(window.FileQuit());
}

void TestAppShell::wrapperLinkIsWeak()
{
    WindowMain::_wrapper_TimerLog timer;
    WindowMain::_wrapper_SerialConnection1 connection;
    QCOMPARE(timer.Window(), nullptr);
    QCOMPARE(connection.Window(), nullptr);

    auto first = std::make_unique<QWidget>();
    auto second = std::make_unique<QWidget>();
    timer.SetWindow(first.get());
    connection.SetWindow(first.get());
    QCOMPARE(timer.Window(), first.get());
    timer.SetWindow(second.get());
    QCOMPARE(timer.Window(), second.get());  // the later link wins
    QCOMPARE(connection.Window(), first.get());

    // Destroying a window clears the links to it; the wrappers kept nothing
    // alive.
    QPointer<QWidget> gone = second.get();
    second.reset();
    QVERIFY(gone.isNull());
    QCOMPARE(timer.Window(), nullptr);
    first.reset();
    QCOMPARE(connection.Window(), nullptr);

    QCOMPARE(timer.Index(), 0);
    timer.SetIndex(5);
    QCOMPARE(timer.Index(), 5);
    connection.SetIndex(-7);
    QCOMPARE(connection.Index(), -7);
    QCOMPARE(timer.Index(), 5);
}

void TestAppShell::closingTheMainWindowClosesThePortAndQuits_data()
{
    QTest::addColumn<bool>("portOpen");
    QTest::addColumn<bool>("byFileExit");

    QTest::newRow("close, port open") << true << false;
    QTest::newRow("close, port closed") << false << false;
    QTest::newRow("File Exit, port open") << true << true;
}

void TestAppShell::closingTheMainWindowClosesThePortAndQuits()
{
    QFETCH(bool, portOpen);
    QFETCH(bool, byFileExit);

    // Only the window's close handler may end the loop here.
    QApplication::setQuitOnLastWindowClosed(false);

    QCOMPARE(mainWindowCount(), 0);
    WindowMain* window = MainWindowInstance();
    QVERIFY(window);
    QCOMPARE(MainWindowInstance(), window);
    QCOMPARE(mainWindowCount(), 1);
    QVERIFY(window->isVisible());
    QCOMPARE(window->windowTitle(), QStringLiteral("NQ-42 Diagnostic tool"));
    QVERIFY(window->testAttribute(Qt::WA_DeleteOnClose));
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QPointer<WindowMain> alive = window;

    ConverterSimulator converter;  // silent: only the far side of the line
    QPointer<SerialConnection> port = window->SerialConnection1();
    if (portOpen) {
        QVERIFY(!converter.slavePath().isEmpty());
        port->setPortName(converter.slavePath());
        QVERIFY(port->Connect());
        QVERIFY(port->isOpen());
    }

    int quits = 0;
    bool portOpenAtQuit = true;
    const QMetaObject::Connection onQuit =
        connect(qApp, &QCoreApplication::aboutToQuit, this, [&] {
            ++quits;
            portOpenAtQuit = port && port->isOpen();
        });
    // Ends a loop that nothing else ends, so that a failure cannot hang.
    QTimer limit;
    limit.setSingleShot(true);
    connect(&limit, &QTimer::timeout, qApp, [] { QCoreApplication::exit(2); });
    limit.start(20000);

    if (byFileExit)
        QTimer::singleShot(0, window, [window] { window->FileQuit()->trigger(); });
    else
        QTimer::singleShot(0, window, &QWidget::close);
    const int exitCode = QApplication::exec();
    limit.stop();
    disconnect(onQuit);

    QCOMPARE(exitCode, 0);
    QCOMPARE(quits, 1);
    QVERIFY(!portOpenAtQuit);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(alive.isNull());
    QCOMPARE(mainWindowCount(), 0);
}

void TestAppShell::exceptionInAStartUpStepIsReported_data()
{
    const QStringList steps = {"InitApplication", "InitFileTypes", "CreateAppObject", "OpenDefaultWindow",
                               "LogoPicture", "EventLoop"};
    QTest::addColumn<QString>("failing");
    QTest::addColumn<QStringList>("reached");
    QTest::addColumn<int>("windowsAtReport");  // -1: no box (no application object yet)

    QTest::newRow("no fault") << "none" << steps << -1;
    QTest::newRow("InitApplication") << "InitApplication" << steps.mid(0, 1) << -1;
    QTest::newRow("InitFileTypes") << "InitFileTypes" << steps.mid(0, 2) << -1;
    QTest::newRow("CreateAppObject") << "CreateAppObject" << steps.mid(0, 3) << -1;
    QTest::newRow("OpenDefaultWindow") << "OpenDefaultWindow" << steps.mid(0, 4) << 0;
    // Inside the window's construction (its first control): no window is left.
    QTest::newRow("window construction") << "LogoPicture" << steps.mid(0, 5) << 0;
    QTest::newRow("EventLoop") << "EventLoop" << steps << 1;
}

void TestAppShell::exceptionInAStartUpStepIsReported()
{
    QFETCH(QString, failing);
    QFETCH(QStringList, reached);
    QFETCH(int, windowsAtReport);

    const ChildResult child =
        runChild(QCoreApplication::applicationFilePath(), {QStringLiteral("run"), failing});
    QVERIFY2(!child.crashed, qPrintable(child.err));

    QStringList steps;
    QStringList boxes;
    for (const QString& line : child.out) {
        if (line.startsWith(QLatin1String("step ")))
            steps.append(line.mid(5));
        else if (line.startsWith(QLatin1String("box ")))
            boxes.append(line.mid(4));
    }
    // The steps after the failing one never run.
    QCOMPARE(steps, reached);

    if (failing == QLatin1String("none")) {
        QCOMPARE(child.exitCode, 0);
        QVERIFY(boxes.isEmpty());
        QVERIFY2(!child.err.contains(QLatin1String("exception")), qPrintable(child.err));
        return;
    }
    const QString report = QStringLiteral("An exception was not handled: planted fault in %1\n"
                                          "The application must shut down.")
                               .arg(failing);
    QCOMPARE(child.exitCode, 1);
    QVERIFY2(child.err.contains(report), qPrintable(child.err));
    if (windowsAtReport < 0)
        QVERIFY(boxes.isEmpty());
    else
        QCOMPARE(boxes, QStringList{QStringLiteral("%1: %2").arg(windowsAtReport).arg(
                            QString(report).replace(QLatin1Char('\n'), QLatin1String("\\n")))});
}

int main(int argc, char** argv)
{
    if (argc == 4 && qstrcmp(argv[1], kChildFlag) == 0) {
        if (qstrcmp(argv[2], "run") == 0)
            return runProgramChild(argv[0], QString::fromLocal8Bit(argv[3]));
        if (qstrcmp(argv[2], "window") == 0)
            return runWindowChild(argv[0], QString::fromLocal8Bit(argv[3]));
        return 2;
    }
    InitApplication();
    InitFileTypeList();
    CreateHexType();
    std::unique_ptr<App> app(CreateAppObject(argc, argv));
    TestAppShell test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_app_shell.moc"
