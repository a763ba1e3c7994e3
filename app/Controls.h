// Control kinds of the window that Qt does not offer as such.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QWidget>

class Label : public QLabel {
    Q_OBJECT
public:
    explicit Label(QWidget* parent = nullptr);
};

class Canvas : public QWidget {
    Q_OBJECT
public:
    explicit Canvas(QWidget* parent = nullptr);
};

class Oval : public QWidget {
    Q_OBJECT
public:
    explicit Oval(QWidget* parent = nullptr);
};

class BusyWheel : public QWidget {
    Q_OBJECT
public:
    explicit BusyWheel(QWidget* parent = nullptr);
};

class ListBox : public QTableWidget {
    Q_OBJECT
public:
    explicit ListBox(QWidget* parent = nullptr);
};

class TextField : public QLineEdit {
    Q_OBJECT
public:
    explicit TextField(QWidget* parent = nullptr);
};
