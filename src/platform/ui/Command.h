#pragma once

#include "DbError.h"
#include "FailureAdvice.h"

#include <functional>

// The one way a screen reports a failed command. Data code throws DbError; the screen's command
// runs through here, and the failure is shown once, in a plain message box with only OK. A data
// file that is locked, damaged or read-only is named, with what it means and what to do.
namespace Command {

// The forms of the message: most screens show "number  description"; the browse-and-edit
// commands of the masters show the description alone; the logon "number description"; a
// report's build "number   description".
enum class Form { Numbered, DescriptionOnly, NumberedOneBlank, NumberedThreeBlanks };

QString failureText(const DbError &error,
                    Form form = Form::Numbered,
                    FailureAdvice::Stored stored = FailureAdvice::Stored::Unknown);
void showFailure(const DbError &error,
                 Form form = Form::Numbered,
                 FailureAdvice::Stored stored = FailureAdvice::Stored::Unknown);

// Asks whether to try a step again that met another program's lock (Retry/Cancel).
bool askRetryLocked(const DbError &lock);

// Runs the command; a DbError it throws is shown and the command counts as failed (false). A
// lock met before anything of the command was stored is offered again (Retry/Cancel), since
// running it again then repeats nothing. Any other exception goes on up: it is a fault, not a
// failure the user can mend.
bool run(const std::function<void()> &command, Form form = Form::Numbered);

} // namespace Command
