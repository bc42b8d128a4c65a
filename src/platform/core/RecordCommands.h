#pragma once

#include <QList>
#include <QString>

#include <functional>

// One key that presses a command. Ctrl counts only as the Ctrl key alone among the shift keys,
// so that Ctrl+Shift+Down is not Ctrl+Down.
struct CommandKey
{
    enum class Shifts {
        Any,          // with or without shift keys
        CtrlAlone,    // with Ctrl and no other shift key
        NotCtrlAlone, // any way but with Ctrl alone
    };

    int key = 0;
    Shifts shifts = Shifts::Any;
    // A key that moves through the records; a list or a panel of the screen may keep such keys
    // for its own moves.
    bool moves = false;

    bool matches(int pressed, Qt::KeyboardModifiers modifiers) const;
};

// A command of a browse-and-edit screen: its button (object name, caption, place), the keys that
// press it, the modes that offer it, and what it does.
struct RecordCommand
{
    enum class Place {
        CommandBar,      // the row of commands under the form
        NavigationLeft,  // the navigation bar, before the status label
        NavigationRight, // the navigation bar, after the status label
        TopRight,        // beside the code box at the top
        Screen,          // laid out by the screen itself
    };
    // How a change of mode shows it: the button is shown or hidden, or enabled or disabled.
    // Switching only the visibility leaves a button that the user's rights disabled disabled.
    enum class Switch { Visibility, Enabling };
    enum class Picture { None, First, Previous, Next, Last, Close };

    QString name{};
    QString caption{};
    QString toolTip{};
    Picture picture = Picture::None;
    Place place = Place::CommandBar;
    bool inBrowse = true; // offered in browse mode
    bool inEdit = false;  // offered while a record is added or edited
    Switch switches = Switch::Visibility;
    bool needsRecords = true; // disabled when the screen has no record set
    QList<CommandKey> keys{};
    std::function<void()> action{};

    bool isOfferedIn(bool browse) const { return browse ? inBrowse : inEdit; }
};

// The commands of a screen in the order of their buttons. The button bar, the key handling and
// ToggleEditButtons all read this one table.
class RecordCommands
{
public:
    // A command of the same name is replaced.
    void add(const RecordCommand &command);
    void remove(const QString &name);
    // The key no longer presses the command (a screen that leaves it to its boxes).
    void removeKey(const QString &name, int key);

    const QList<RecordCommand> &commands() const { return m_commands; }
    const RecordCommand *find(const QString &name) const;
    // The command that the key presses in the mode; nullptr when none. Without moves, the keys
    // that move through the records press nothing.
    const RecordCommand *forKey(int key,
                                Qt::KeyboardModifiers modifiers,
                                bool browse,
                                bool moves = true) const;

private:
    QList<RecordCommand> m_commands;
};
