/*
 * Shows a modal box with one OK button, unless a test handler is set, which then receives the text
 * instead and no box opens.
 */
#include "MessageBox.h"

#include <QMessageBox>
#include <QSet>

namespace {

std::function<void(const QString&)>& TestHandler()
{
    static std::function<void(const QString&)> handler;
    return handler;
}

}  // namespace

void ShowMessageBox(QWidget* parent, const QString& text)
{
    if (TestHandler()) {
        TestHandler()(text);
        return;
    }
    // Texts of boxes now open; a repeat request from a nested event loop returns at once, and the
    // text is freed when its box closes.
    static QSet<QString> showing;
    if (showing.contains(text))
        return;
    showing.insert(text);
    QMessageBox box(parent);
    box.setText(text);
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    showing.remove(text);
}

void SetMessageBoxHandlerForTesting(std::function<void(const QString&)> handler)
{
    TestHandler() = std::move(handler);
}
