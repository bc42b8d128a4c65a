#include "Command.h"

#include "DamagedFiles.h"
#include "Dialogs.h"
#include "Sql.h"

namespace Command {

QString failureText(const DbError &error, Form form, FailureAdvice::Stored stored)
{
    QString text;
    switch (form) {
    case Form::DescriptionOnly:
        text = error.description();
        break;
    case Form::NumberedOneBlank:
        text = error.text(QStringLiteral(" "));
        break;
    case Form::NumberedThreeBlanks:
        text = error.text(QStringLiteral("   "));
        break;
    case Form::Numbered:
        text = error.text();
        break;
    }
    const QString advice = FailureAdvice::forError(error, stored);
    return advice.isEmpty() ? text : text + QStringLiteral("\n\n") + advice;
}

void showFailure(const DbError &error, Form form, FailureAdvice::Stored stored)
{
    if (error.isDamaged())
        DamagedFiles::mark(error.file());
    Dialogs::message(failureText(error, form, stored),
                     QString(),
                     Dialogs::Icon::None,
                     error.details());
}

bool askRetryLocked(const DbError &lock)
{
    return Dialogs::choose(FailureAdvice::lockedQuestion(lock),
                           {FailureAdvice::RetryButton, FailureAdvice::CancelButton},
                           QString(),
                           Dialogs::Icon::Warning)
           == 0;
}

bool run(const std::function<void()> &command, Form form)
{
    const quint64 writesBefore = Sql::storedWrites();
    for (;;) {
        try {
            command();
            return true;
        } catch (const DbError &error) {
            const bool stored = Sql::storedWrites() != writesBefore;
            if (error.isLocked() && !stored) {
                if (askRetryLocked(error))
                    continue;
                return false;
            }
            showFailure(error,
                        form,
                        stored ? FailureAdvice::Stored::Something : FailureAdvice::Stored::Nothing);
            return false;
        }
    }
}

} // namespace Command
