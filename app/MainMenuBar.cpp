#include "MainMenuBar.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>

namespace {

// Standard editing on whatever text control has the focus. Read-only
// controls only copy and select.

void undoIn(QWidget* focus)
{
    if (auto* line = qobject_cast<QLineEdit*>(focus)) {
        if (!line->isReadOnly())
            line->undo();
    } else if (auto* text = qobject_cast<QTextEdit*>(focus)) {
        if (!text->isReadOnly())
            text->undo();
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(focus)) {
        if (!plain->isReadOnly())
            plain->undo();
    }
}

void cutIn(QWidget* focus)
{
    if (auto* line = qobject_cast<QLineEdit*>(focus)) {
        // A password field never gives its text away.
        if (!line->isReadOnly() && line->echoMode() == QLineEdit::Normal)
            line->cut();
    } else if (auto* text = qobject_cast<QTextEdit*>(focus)) {
        if (!text->isReadOnly())
            text->cut();
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(focus)) {
        if (!plain->isReadOnly())
            plain->cut();
    }
}

void copyIn(QWidget* focus)
{
    if (auto* line = qobject_cast<QLineEdit*>(focus)) {
        if (line->echoMode() == QLineEdit::Normal)
            line->copy();
    } else if (auto* text = qobject_cast<QTextEdit*>(focus)) {
        text->copy();
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(focus)) {
        plain->copy();
    }
}

void pasteIn(QWidget* focus)
{
    if (auto* line = qobject_cast<QLineEdit*>(focus)) {
        if (!line->isReadOnly())
            line->paste();
    } else if (auto* text = qobject_cast<QTextEdit*>(focus)) {
        if (!text->isReadOnly())
            text->paste();
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(focus)) {
        if (!plain->isReadOnly())
            plain->paste();
    }
}

void deleteIn(QWidget* focus)
{
    if (auto* line = qobject_cast<QLineEdit*>(focus)) {
        if (!line->isReadOnly() && line->hasSelectedText())
            line->del();
    } else if (auto* text = qobject_cast<QTextEdit*>(focus)) {
        if (!text->isReadOnly()) {
            QTextCursor cursor = text->textCursor();
            cursor.removeSelectedText();
            text->setTextCursor(cursor);
        }
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(focus)) {
        if (!plain->isReadOnly()) {
            QTextCursor cursor = plain->textCursor();
            cursor.removeSelectedText();
            plain->setTextCursor(cursor);
        }
    }
}

void selectAllIn(QWidget* focus)
{
    if (auto* line = qobject_cast<QLineEdit*>(focus))
        line->selectAll();
    else if (auto* text = qobject_cast<QTextEdit*>(focus))
        text->selectAll();
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(focus))
        plain->selectAll();
}

QPointer<MainMenuBar> sharedMenuBar;

}  // namespace

MainMenuBar::MainMenuBar(QWidget* parent)
    : QMenuBar(parent)
{
    Untitled0();
    Untitled1();
}

void MainMenuBar::Untitled0()
{
    QMenu* file = addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("FileMenu"));

    auto* quit = new QAction(QStringLiteral("E&xit"), file);
    quit->setObjectName(QStringLiteral("FileQuit"));
    quit->setMenuRole(QAction::QuitRole);
    quit->setShortcut(QKeySequence());
    // Quit asks every window to close first, so the main window's close
    // handler runs as it does for the window's own close button.
    connect(quit, &QAction::triggered, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    findChild<QMenu*>(QStringLiteral("FileMenu"), Qt::FindDirectChildrenOnly)->addAction(quit);
}

void MainMenuBar::Untitled1()
{
    QMenu* edit = addMenu(QStringLiteral("&Edit"));
    edit->setObjectName(QStringLiteral("EditMenu"));

    addEditItem("EditUndo", QStringLiteral("&Undo"), QKeySequence(QStringLiteral("Ctrl+Z")), undoIn);
    addEditItem("EditSeparator1", QStringLiteral("-"), QKeySequence(), nullptr);
    addEditItem("EditCut", QStringLiteral("Cu&t"), QKeySequence(QStringLiteral("Ctrl+X")), cutIn);
    addEditItem("EditCopy", QStringLiteral("&Copy"), QKeySequence(QStringLiteral("Ctrl+C")), copyIn);
    addEditItem("EditPaste", QStringLiteral("&Paste"), QKeySequence(QStringLiteral("Ctrl+V")), pasteIn);
    addEditItem("EditClear", QStringLiteral("&Delete"), QKeySequence(), deleteIn);
    addEditItem("EditSeparator2", QStringLiteral("-"), QKeySequence(), nullptr);
    addEditItem("EditSelectAll", QStringLiteral("Select &All"), QKeySequence(QStringLiteral("Ctrl+A")),
                selectAllIn);
}

QAction* MainMenuBar::addEditItem(const char* name, const QString& caption, const QKeySequence& shortcut,
                                  void (*edit)(QWidget* focus))
{
    QMenu* menu = findChild<QMenu*>(QStringLiteral("EditMenu"), Qt::FindDirectChildrenOnly);
    auto* item = new QAction(menu);
    item->setObjectName(QLatin1String(name));
    if (caption == QLatin1String("-")) {
        item->setSeparator(true);
    } else {
        item->setText(caption);
        item->setShortcut(shortcut);
        connect(item, &QAction::triggered, this, [edit] { edit(QApplication::focusWidget()); });
    }
    menu->addAction(item);
    return item;
}

MainMenuBar* MainMenuBarInstance()
{
    if (!sharedMenuBar)
        sharedMenuBar = new MainMenuBar();
    return sharedMenuBar;
}
