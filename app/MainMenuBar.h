// The main window's menu bar: File (Exit) and Edit (Undo, Cut, Copy, Paste,
// Delete, Select All). The Edit items act on the focused text control.
#pragma once

#include <QMenuBar>

class QAction;
class QMenu;

class MainMenuBar : public QMenuBar {
    Q_OBJECT
public:
    explicit MainMenuBar(QWidget* parent = nullptr);

private:
    void Untitled0();  // builds the File menu
    void Untitled1();  // builds the Edit menu

    QAction* addEditItem(const char* name, const QString& caption, const QKeySequence& shortcut,
                         void (*edit)(QWidget* focus));
};

// The shared menu bar; the first call creates it. A window that installs it
// owns it; once that window is gone, the next call makes a new one.
MainMenuBar* MainMenuBarInstance();
