#include "Command.h"

#include "Dialogs.h"

namespace Command {

QString failureText(const DbError &error, Form form)
{
    switch (form) {
    case Form::DescriptionOnly:
        return error.description();
    case Form::NumberedOneBlank:
        return error.text(QStringLiteral(" "));
    case Form::NumberedThreeBlanks:
        return error.text(QStringLiteral("   "));
    case Form::NumberedNoBlank:
        return error.text(QString());
    case Form::Numbered:
        break;
    }
    return error.text();
}

void showFailure(const DbError &error, Form form)
{
    Dialogs::message(failureText(error, form));
}

bool run(const std::function<void()> &command, Form form)
{
    try {
        command();
        return true;
    } catch (const DbError &error) {
        showFailure(error, form);
        return false;
    }
}

} // namespace Command
