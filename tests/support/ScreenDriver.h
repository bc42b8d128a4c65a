#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// Drives a screen by a short script of steps, separated by blanks, the way a user would:
//   click:cmdAdd          clicks a button (which must be shown and enabled)
//   key:Ctrl+Down         presses a key on the focused control
//   type:1:Tea_Masala     replaces the text of txtFields(1) by typing ("_" types a blank)
//   pick:cmbItem:Snacks   picks an entry of a drop-down list
//   dbl:2                 double-clicks row 2 of the lookup grid DataGrid1
//   yes, no, answer:TEXT  queue the answer to the next question or input box
namespace ScreenDriver {

void run(QWidget *screen, const QString &steps);

// The texts of the message boxes shown since the last call (questions and inputs left out).
QStringList takeMessages();

} // namespace ScreenDriver
