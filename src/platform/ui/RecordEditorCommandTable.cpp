// The command table every browse-and-edit screen starts with: the thirteen commands, their
// buttons and their keys, each named once.
#include "RecordEditor.h"

namespace {

// Builds a key that fires whatever Ctrl, Shift or Alt is held with it, with the third field false,
// unlike the moving keys.
CommandKey plain(int key)
{
    return {key, CommandKey::Shifts::Any, false};
}

// Builds a key that fires only when Ctrl alone is held, as in Ctrl+A for Add and Ctrl+S for
// Update.
CommandKey ctrl(int key)
{
    return {key, CommandKey::Shifts::CtrlAlone, false};
}

// A key that moves through the records, with Ctrl alone or without it.
CommandKey moving(int key, CommandKey::Shifts shifts = CommandKey::Shifts::Any)
{
    return {key, shifts, true};
}

} // namespace

// The commands every browse-and-edit screen starts with, in the order of their buttons. The
// navigation and the Close at the top right are disabled while editing, the others hidden.
void RecordEditor::addStandardCommands()
{
    using Place = RecordCommand::Place;
    using Picture = RecordCommand::Picture;
    using Shifts = CommandKey::Shifts;
    // Only the five picture commands (First, Previous, Next, Last and the top-right Close) carry
    // this switch.
    constexpr auto enabling = RecordCommand::Switch::Enabling;
    // Fields left out keep the RecordCommand defaults. Escape is bound twice: Cancel is shown only
    // in edit mode and Close is hidden then, so one key serves both modes. Up and PageUp are split
    // by shifts: with Ctrl alone they reach First, and with any other combination, plain Up for
    // example, they reach Previous. Down and PageDown split the same way between Last and Next, so
    // each key combination picks one command.
    const QList<RecordCommand> standard = {
        {.name = "cmdAdd",
         .caption = "&Add",
         .keys = {ctrl(Qt::Key_A)},
         .action = [this] { addRecord(); }},
        {.name = "cmdUpdate",
         .caption = "&Update",
         .inBrowse = false,
         .inEdit = true,
         .needsRecords = false,
         .keys = {ctrl(Qt::Key_S)},
         .action = [this] { updateRecord(); }},
        {.name = "cmdEdit", .caption = "&Edit", .action = [this] { editRecord(); }},
        {.name = "cmdCancel",
         .caption = "&Cancel",
         .inBrowse = false,
         .inEdit = true,
         .needsRecords = false,
         .keys = {plain(Qt::Key_Escape)},
         .action = [this] { cancelEdit(); }},
        {.name = "cmdDelete", .caption = "&Delete", .action = [this] { deleteRecord(); }},
        {.name = "cmdRefresh", .caption = "&Refresh", .action = [this] { refreshRecords(); }},
        {.name = "cmdSearch", .caption = "&Search", .action = [this] { searchRecords(); }},
        {.name = "cmdClose",
         .caption = "C&lose",
         .needsRecords = false,
         .keys = {plain(Qt::Key_Escape)},
         .action = [this] { closeScreen(); }},
        {.name = "cmdFirst",
         .toolTip = "First",
         .picture = Picture::First,
         .place = Place::NavigationLeft,
         .switches = enabling,
         .keys = {moving(Qt::Key_Home),
                  moving(Qt::Key_Up, Shifts::CtrlAlone),
                  moving(Qt::Key_PageUp, Shifts::CtrlAlone)},
         .action = [this] { moveFirst(); }},
        {.name = "cmdPrevious",
         .toolTip = "Previous",
         .picture = Picture::Previous,
         .place = Place::NavigationLeft,
         .switches = enabling,
         .keys = {moving(Qt::Key_Up, Shifts::NotCtrlAlone),
                  moving(Qt::Key_PageUp, Shifts::NotCtrlAlone)},
         .action = [this] { movePrevious(); }},
        {.name = "cmdNext",
         .toolTip = "Next",
         .picture = Picture::Next,
         .place = Place::NavigationRight,
         .switches = enabling,
         .keys = {moving(Qt::Key_Down, Shifts::NotCtrlAlone),
                  moving(Qt::Key_PageDown, Shifts::NotCtrlAlone)},
         .action = [this] { moveNext(); }},
        {.name = "cmdLast",
         .toolTip = "Last",
         .picture = Picture::Last,
         .place = Place::NavigationRight,
         .switches = enabling,
         .keys = {moving(Qt::Key_End),
                  moving(Qt::Key_Down, Shifts::CtrlAlone),
                  moving(Qt::Key_PageDown, Shifts::CtrlAlone)},
         .action = [this] { moveLast(); }},
        {.name = "cmdExit",
         .toolTip = "Close",
         .picture = Picture::Close,
         .place = Place::TopRight,
         .switches = enabling,
         .needsRecords = false,
         .action = [this] { closeScreen(); }},
    };
    // The commands go to m_commands in list order, so a new entry's position here decides where
    // its button appears.
    for (const RecordCommand &command : standard)
        m_commands->add(command);
}
