#pragma once

#include "RecordCommands.h"

#include <QHash>
#include <QObject>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;

// The buttons of a browse-and-edit screen, made from its command table: the row of commands,
// the navigation bar around the status label (lblStatus), and the buttons at the top right.
// Each button runs its command's action; switching modes shows or enables them as the table
// says.
class RecordCommandBar : public QObject
{
    Q_OBJECT
public:
    // Lays the command row and the navigation bar under the root layout; top-right buttons go
    // to the end of topRow.
    RecordCommandBar(QWidget *screen, QVBoxLayout *root, QHBoxLayout *topRow);

    // A command's button is made (or, for a name already there, made anew) in its place.
    void add(const RecordCommand &command);
    void remove(const QString &name);
    void removeKey(const QString &name, int key);

    const RecordCommands &table() const { return m_table; }
    QPushButton *button(const QString &name) const { return m_buttons.value(name); }
    // In the order of the table.
    QList<QPushButton *> buttons() const;
    QLabel *status() const { return m_status; }

    void applyMode(bool browse);
    // Without a record set, only the commands that need none stay enabled.
    void setRecordCommandsEnabled(bool enabled);
    // Clicks the command's button when it is shown and enabled.
    void press(const QString &name) const;

private:
    QPushButton *makeButton(const RecordCommand &command);
    void place(QPushButton *button, RecordCommand::Place place);

    QWidget *m_screen;
    QHBoxLayout *m_commandRow = nullptr;
    QHBoxLayout *m_navigationRow = nullptr;
    QHBoxLayout *m_topRow = nullptr;
    QLabel *m_status = nullptr;
    RecordCommands m_table;
    QHash<QString, QPushButton *> m_buttons;
};
