// The link of a non-visual control back to the window that holds it: a weak
// reference that never keeps the window alive, and an index nothing reads.
#pragma once

#include <QPointer>
#include <QWidget>

#include <cstdint>

template <class Base>
class WindowChild : public Base {
public:
    using Base::Base;

    void SetWindow(QWidget* window) { ownerWindow = window; }
    // The linked window, or nullptr when never linked or already destroyed.
    QWidget* Window() const { return ownerWindow.data(); }

    int64_t Index() const { return Index_; }
    void SetIndex(int64_t index) { Index_ = index; }

private:
    QPointer<QWidget> ownerWindow;
    int64_t Index_ = 0;
};
