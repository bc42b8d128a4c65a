#include "UserMasterScreen.h"

#include "AppState.h"
#include "Dialogs.h"
#include "PasswordHash.h"
#include "RetryWhileLocked.h"
#include "Rights.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

const QString passwordColumn = QStringLiteral("pwd");
// How often a locked data file is tried again at unload before the user is asked.
constexpr int silentUnloadRetries = 20;

RecordEditor::Options userOptions()
{
    RecordEditor::Options options;
    options.nameColumn = QStringLiteral("uid");
    options.uniqueColumn = QStringLiteral("uid");
    options.changeMarkColumn = passwordColumn;
    options.editMarksChanged = true;
    options.editRemembersPosition = true;
    options.deleteFailureDiscards = false;
    options.requeryAfterDeletingLast = true;
    options.updateErrorWithNumber = true;
    return options;
}

} // namespace

UserMasterScreen::UserMasterScreen(QWidget *parent)
    : RecordEditor(QStringLiteral("frmUser"), QStringLiteral("User Master"), userOptions(), parent)
    , m_superUser(HasRight(AppState::instance().ModuleRights, QStringLiteral(" SU")))
{
    button(QStringLiteral("cmdUpdate"))->setText(QStringLiteral("&Save"));
    // Only the buttons save and add here: Ctrl+S and Ctrl+A are left to the boxes.
    removeCommandKey(QStringLiteral("cmdUpdate"), Qt::Key_S);
    removeCommandKey(QStringLiteral("cmdAdd"), Qt::Key_A);
    addField(1, QStringLiteral("uid"), QStringLiteral("User Name"));
    addField(2, passwordColumn, QStringLiteral("Password"))->setEchoMode(QLineEdit::Password);
    addField(3, QStringLiteral("urights"), QStringLiteral("User Rights"));
    addField(0, QStringLiteral("mrights"), QStringLiteral("Module Rights"));

    RecordCursor::Query query;
    // No key: nothing keeps a user id unique (an older file may hold one twice, or with trailing
    // blanks), so a write aimed at an id could reach two users. The engine's row key names one.
    query.table = QStringLiteral("loguser");
    query.orderBy = QStringLiteral("uid");
    if (!m_superUser) {
        // Older files keep the fixed-width blanks after the id.
        query.where = QStringLiteral("rtrim(uid) = rtrim(?)");
        query.values = {AppState::instance().UserId};
    }
    openRecords(AppState::instance().DataConnection, query);
    if (!m_superUser) {
        for (const QString &name : {QStringLiteral("cmdAdd"),
                                    QStringLiteral("cmdDelete"),
                                    QStringLiteral("cmdRefresh"),
                                    QStringLiteral("cmdSearch")})
            button(name)->setEnabled(false);
    }
    ToggleEditButtons(true);
}

void UserMasterScreen::afterToggleEditButtons(bool)
{
    // Anyone but a super user changes his password only.
    if (m_superUser)
        return;
    for (int index : {0, 1, 3})
        field(index)->setReadOnly(true);
}

bool UserMasterScreen::isPassword(const BoundField &bound) const
{
    return bound.column.compare(passwordColumn, Qt::CaseInsensitive) == 0;
}

QString UserMasterScreen::fieldText(const BoundField &bound, const QVariant &value) const
{
    return isPassword(bound) ? QString() : RecordEditor::fieldText(bound, value);
}

FieldInput UserMasterScreen::fieldInput(const BoundField &bound, const QString &text) const
{
    if (!isPassword(bound))
        return RecordEditor::fieldInput(bound, text);
    if (!bound.touched && !isAdding())
        return FieldInput::kept();
    if (text.isEmpty())
        return FieldInput::refused(QStringLiteral("Please enter the Password."));
    return FieldInput::accepted(PasswordHash::make(text));
}

void UserMasterScreen::recordShown()
{
    const bool stored = !cursor()->value(passwordColumn).toString().isEmpty();
    field(2)->setPlaceholderText(stored ? QStringLiteral("(unchanged)") : QString());
}

void UserMasterScreen::searchRecords()
{
    rememberPosition();
    const QString wanted = Dialogs::input(QStringLiteral("Item Name to search ?"));
    if (wanted.isEmpty())
        return;
    const int column = cursor()->columnIndex(QStringLiteral("uid"));
    const auto matches = [this, column, &wanted](int row) {
        return cursor()->value(row, column).toString().startsWith(wanted, Qt::CaseInsensitive);
    };
    try {
        cursor()->moveFirst();
        bool found = cursor()->findForward(matches);
        for (;;) {
            if (!found) {
                if (rememberedPosition())
                    cursor()->moveToBookmark(*rememberedPosition());
                Dialogs::message(QStringLiteral("Could not find Item"));
                return;
            }
            rememberPosition();
            if (!Dialogs::question(QStringLiteral("Search Next ?")))
                return;
            cursor()->moveNext();
            found = cursor()->findForward(matches);
        }
    } catch (const DbError &error) {
        showFailure(error);
    }
}

void UserMasterScreen::unloadRecords()
{
    RetryWhileLocked([this] { cursor()->write(); },
                     silentUnloadRetries,
                     [] {
                         return Dialogs::question(
                             QStringLiteral("Could not open connection to database Retry ?"));
                     });
    cursor()->close();
}
