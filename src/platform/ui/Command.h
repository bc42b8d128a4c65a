#pragma once

#include "DbError.h"

#include <functional>

// The one way a screen reports a failed command. Data code throws DbError; the screen's command
// runs through here, and the failure is shown once, in a plain message box with only OK.
namespace Command {

// The forms of the message: most screens show "number  description"; the browse-and-edit
// commands of the masters show the description alone; the logon "number description"; a
// report's build "number   description", its mail and its preview keys "numberdescription".
enum class Form {
    Numbered,
    DescriptionOnly,
    NumberedOneBlank,
    NumberedThreeBlanks,
    NumberedNoBlank
};

QString failureText(const DbError &error, Form form = Form::Numbered);
void showFailure(const DbError &error, Form form = Form::Numbered);

// Runs the command; a DbError it throws is shown and the command counts as failed (false).
// Any other exception goes on up: it is a fault, not a failure the user can mend.
bool run(const std::function<void()> &command, Form form = Form::Numbered);

} // namespace Command
