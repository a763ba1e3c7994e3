// Modal message boxes with the program's fixed texts. A box whose text is
// already showing is not stacked a second time (timers keep firing inside a
// modal box's event loop). Tests can take the boxes over.
#pragma once

#include <QString>

#include <functional>

class QWidget;

void ShowMessageBox(QWidget* parent, const QString& text);

// Replaces the modal box by `handler` (nullptr restores the real box).
void SetMessageBoxHandlerForTesting(std::function<void(const QString&)> handler);
