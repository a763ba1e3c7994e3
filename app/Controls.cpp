#include "app/Controls.h"
Label::Label(QWidget* p):QLabel(p){}
Canvas::Canvas(QWidget* p):QWidget(p){}
Oval::Oval(QWidget* p):QWidget(p){}
BusyWheel::BusyWheel(QWidget* p):QWidget(p){}
ListBox::ListBox(QWidget* p):QTableWidget(p){}
TextField::TextField(QWidget* p):QLineEdit(p){}
