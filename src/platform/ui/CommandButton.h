#pragma once

#include <QString>

class QPushButton;
class QWidget;

// A screen's command button, found by its object name. It never becomes the dialog's default
// button: Enter on a box moves on (EnterAsTab), and only a button that has the focus is pressed.
QPushButton *commandButton(const QString &caption,
                           const QString &objectName,
                           const QString &toolTip = QString(),
                           QWidget *parent = nullptr);
