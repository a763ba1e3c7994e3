// End-to-end test of the built program on a real X server: starts Xvfb, runs
// NQ-42_diag_tool on it and checks, as a user would see it, that the window appears with
// its title and a fixed size, and that the program ends cleanly when the window is closed
// (WM_DELETE_WINDOW, as a window manager's close button sends it) and on File > Exit
// (real mouse clicks through XTest). Skipped when Xvfb is not installed.

#include <QtTest>

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <functional>

namespace {

const QString kTitle = QStringLiteral("NQ-42 Diagnostic tool");
// Generous limits: a loaded machine may be slow to start Xvfb or the program.
constexpr int kStartLimitMs = 30000;
constexpr int kQuitLimitMs = 30000;

// Waits until `done` is true or `limitMs` has passed, handling events meanwhile (so the
// QProcess objects see their process's output and end); returns whether it became true.
bool waitFor(const std::function<bool()> &done, int limitMs)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > limitMs)
            return false;
        QTest::qWait(20);
    }
    return true;
}

struct TopWindow
{
    Window id = 0;
    QString title;
    bool overrideRedirect = false;
    int x = 0, y = 0, width = 0, height = 0;
};

} // namespace

class TestProgramWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void showsOneFixedSizeWindowWithTitle();
    void quits_data();
    void quits();

private:
    QList<TopWindow> viewableTopWindows();
    QList<TopWindow> mainWindows();
    QString windowTitle(Window w);
    void click(int x, int y);
    bool startProgram();
    QString programOutput();

    QTemporaryDir m_tmp;
    QProcess m_xvfb;
    QString m_displayName;
    Display *m_display = nullptr;
    QProcess m_program;
};

void TestProgramWindow::initTestCase()
{
    QVERIFY(m_tmp.isValid());
    QVERIFY2(QFileInfo::exists(QStringLiteral(NQ_PROGRAM_PATH)), NQ_PROGRAM_PATH);

    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty())
        QSKIP("Xvfb is not installed (apt-get install xvfb)");

    // Xvfb picks a free display itself and prints its number on standard output.
    m_xvfb.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                        QStringLiteral("0"), QStringLiteral("1024x900x24"), QStringLiteral("-nolisten"),
                        QStringLiteral("tcp")});
    QVERIFY2(m_xvfb.waitForStarted(), qPrintable(m_xvfb.errorString()));
    QVERIFY2(waitFor([this] { return m_xvfb.canReadLine() || m_xvfb.state() != QProcess::Running; },
                     kStartLimitMs),
             "Xvfb did not report its display");
    const QByteArray number = m_xvfb.readLine().trimmed();
    QVERIFY2(!number.isEmpty(), m_xvfb.readAllStandardError().constData());
    m_displayName = QStringLiteral(":") + QString::fromLatin1(number);

    m_display = XOpenDisplay(m_displayName.toLocal8Bit().constData());
    QVERIFY2(m_display, "cannot open the Xvfb display");
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    QVERIFY2(XTestQueryExtension(m_display, &eventBase, &errorBase, &major, &minor),
             "the X server has no XTEST extension");
}

void TestProgramWindow::cleanupTestCase()
{
    if (m_display)
        XCloseDisplay(m_display);
    if (m_xvfb.state() != QProcess::NotRunning) {
        m_xvfb.terminate();
        if (!m_xvfb.waitForFinished(10000)) {
            m_xvfb.kill();
            m_xvfb.waitForFinished();
        }
    }
}

void TestProgramWindow::init()
{
    // No program window is left from an earlier test.
    QVERIFY(waitFor([this] { return mainWindows().isEmpty(); }, kQuitLimitMs));
}

void TestProgramWindow::cleanup()
{
    if (m_program.state() != QProcess::NotRunning) {
        m_program.kill();
        m_program.waitForFinished();
    }
}

QString TestProgramWindow::windowTitle(Window w)
{
    const Atom netWmName = XInternAtom(m_display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(m_display, "UTF8_STRING", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    QString title;
    if (XGetWindowProperty(m_display, w, netWmName, 0, 1024, False, utf8, &type, &format, &count,
                           &after, &data) == Success && data) {
        if (type == utf8 && format == 8)
            title = QString::fromUtf8(reinterpret_cast<const char *>(data), int(count));
        XFree(data);
    }
    if (title.isEmpty()) {
        char *name = nullptr;
        if (XFetchName(m_display, w, &name) && name) {
            title = QString::fromLocal8Bit(name);
            XFree(name);
        }
    }
    return title;
}

// The mapped children of the root window: with no window manager, every top-level window
// of the program (and each open menu) is one of them.
QList<TopWindow> TestProgramWindow::viewableTopWindows()
{
    QList<TopWindow> out;
    Window root = 0, parent = 0;
    Window *children = nullptr;
    unsigned int count = 0;
    XSync(m_display, False);
    if (!XQueryTree(m_display, DefaultRootWindow(m_display), &root, &parent, &children, &count))
        return out;
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes a;
        if (!XGetWindowAttributes(m_display, children[i], &a) || a.map_state != IsViewable)
            continue;
        TopWindow w;
        w.id = children[i];
        w.title = windowTitle(children[i]);
        w.overrideRedirect = a.override_redirect;
        w.x = a.x;
        w.y = a.y;
        w.width = a.width;
        w.height = a.height;
        out.append(w);
    }
    if (children)
        XFree(children);
    return out;
}

QList<TopWindow> TestProgramWindow::mainWindows()
{
    QList<TopWindow> out;
    for (const TopWindow &w : viewableTopWindows())
        if (w.title == kTitle)
            out.append(w);
    return out;
}

void TestProgramWindow::click(int x, int y)
{
    XTestFakeMotionEvent(m_display, -1, x, y, CurrentTime);
    XTestFakeButtonEvent(m_display, 1, True, CurrentTime);
    XTestFakeButtonEvent(m_display, 1, False, CurrentTime);
    XFlush(m_display);
}

bool TestProgramWindow::startProgram()
{
    // The program runs with its home in the test's temporary folder, so whatever it may
    // write there (settings, caches, logs) goes away with it.
    QDir(m_tmp.path()).mkpath(QStringLiteral("runtime"));
    QFile::setPermissions(m_tmp.filePath(QStringLiteral("runtime")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_displayName);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("HOME"), m_tmp.path());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_tmp.filePath(QStringLiteral("runtime")));
    env.remove(QStringLiteral("XAUTHORITY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    m_program.setProcessEnvironment(env);
    m_program.setWorkingDirectory(m_tmp.path());
    m_program.setProcessChannelMode(QProcess::MergedChannels);
    m_program.start(QStringLiteral(NQ_PROGRAM_PATH), {});
    return m_program.waitForStarted();
}

QString TestProgramWindow::programOutput()
{
    return QString::fromLocal8Bit(m_program.readAll());
}

void TestProgramWindow::showsOneFixedSizeWindowWithTitle()
{
    QVERIFY2(startProgram(), qPrintable(m_program.errorString()));
    QElapsedTimer shown;
    shown.start();
    const bool appeared = waitFor([this] {
        return !mainWindows().isEmpty() || m_program.state() == QProcess::NotRunning;
    }, kStartLimitMs);
    QVERIFY2(appeared && m_program.state() == QProcess::Running, qPrintable(programOutput()));
    qInfo("window shown %lld ms after start", shown.elapsed());

    // Give a second window, if one were opened, time to show, then count.
    QTest::qWait(500);
    const QList<TopWindow> windows = mainWindows();
    QCOMPARE(windows.size(), 1);
    QCOMPARE(windows.first().width, 722);

    // A fixed size: the size hints say minimum = maximum = the window's size.
    XSizeHints hints;
    long supplied = 0;
    QVERIFY(XGetWMNormalHints(m_display, windows.first().id, &hints, &supplied));
    QVERIFY(hints.flags & PMinSize);
    QVERIFY(hints.flags & PMaxSize);
    QCOMPARE(hints.min_width, windows.first().width);
    QCOMPARE(hints.max_width, windows.first().width);
    QCOMPARE(hints.min_height, windows.first().height);
    QCOMPARE(hints.max_height, windows.first().height);
}

void TestProgramWindow::quits_data()
{
    QTest::addColumn<bool>("throughMenu");
    QTest::newRow("window closed") << false;
    QTest::newRow("File > Exit") << true;
}

void TestProgramWindow::quits()
{
    QFETCH(bool, throughMenu);

    QVERIFY2(startProgram(), qPrintable(m_program.errorString()));
    QVERIFY2(waitFor([this] { return !mainWindows().isEmpty()
                                  || m_program.state() == QProcess::NotRunning; },
                     kStartLimitMs)
                 && m_program.state() == QProcess::Running,
             qPrintable(programOutput()));
    // Let the window finish its start-up before acting on it.
    QTest::qWait(500);
    const TopWindow window = mainWindows().value(0);
    QVERIFY(window.id);

    if (throughMenu) {
        // "File" is the first entry of the menu bar at the window's top left; pressing it
        // opens the menu as a new override-redirect window, whose one item is "Exit".
        const QList<TopWindow> before = viewableTopWindows();
        click(window.x + 16, window.y + 10);
        TopWindow menu;
        QVERIFY2(waitFor([&] {
            for (const TopWindow &w : viewableTopWindows())
                if (w.overrideRedirect && w.id != window.id) {
                    bool isNew = true;
                    for (const TopWindow &b : before)
                        isNew = isNew && b.id != w.id;
                    if (isNew) {
                        menu = w;
                        return true;
                    }
                }
            return false;
        }, kStartLimitMs), "the File menu did not open");
        QVERIFY(menu.y >= window.y);
        click(menu.x + menu.width / 2, menu.y + menu.height / 2);
    } else {
        XEvent ev{};
        ev.xclient.type = ClientMessage;
        ev.xclient.window = window.id;
        ev.xclient.message_type = XInternAtom(m_display, "WM_PROTOCOLS", False);
        ev.xclient.format = 32;
        ev.xclient.data.l[0] = long(XInternAtom(m_display, "WM_DELETE_WINDOW", False));
        ev.xclient.data.l[1] = CurrentTime;
        XSendEvent(m_display, window.id, False, NoEventMask, &ev);
        XFlush(m_display);
    }

    QVERIFY2(m_program.waitForFinished(kQuitLimitMs), "the program did not quit");
    const QString output = programOutput();
    QVERIFY2(m_program.exitStatus() == QProcess::NormalExit, qPrintable(output));
    QVERIFY2(m_program.exitCode() == 0, qPrintable(output));
    QVERIFY(mainWindows().isEmpty());
}

QTEST_GUILESS_MAIN(TestProgramWindow)
#include "e2e_program_window.moc"
