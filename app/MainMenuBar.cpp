#include "MainMenuBar.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>

namespace {

// Standard editing on whatever text control has the focus: the line field,
// the text areas and plain text areas share the slots used here and a
// "readOnly" property. A read-only control only copies and selects; a
// password field never gives its text away (Qt's own copy and cut refuse).

bool isTextControl(const QWidget* focus)
{
    return qobject_cast<const QLineEdit*>(focus) || qobject_cast<const QTextEdit*>(focus)
        || qobject_cast<const QPlainTextEdit*>(focus);
}

void invokeOnFocus(QWidget* focus, const char* slot, bool changesText)
{
    if (!isTextControl(focus) || (changesText && focus->property("readOnly").toBool()))
        return;
    QMetaObject::invokeMethod(focus, slot);
}

void undoIn(QWidget* focus) { invokeOnFocus(focus, "undo", true); }
void cutIn(QWidget* focus) { invokeOnFocus(focus, "cut", true); }
void copyIn(QWidget* focus) { invokeOnFocus(focus, "copy", false); }
void pasteIn(QWidget* focus) { invokeOnFocus(focus, "paste", true); }
void selectAllIn(QWidget* focus) { invokeOnFocus(focus, "selectAll", false); }

// Deletes the selection; there is no common slot for it.
void deleteIn(QWidget* focus)
{
    if (!isTextControl(focus) || focus->property("readOnly").toBool())
        return;
    if (auto* line = qobject_cast<QLineEdit*>(focus)) {
        if (line->hasSelectedText())
            line->del();
    } else if (auto* text = qobject_cast<QTextEdit*>(focus)) {
        text->textCursor().removeSelectedText();
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(focus)) {
        plain->textCursor().removeSelectedText();
    }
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
