#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

// Every message box, question, input box and file chooser of the program goes through here,
// so that a test can answer them from a queue instead of a person.
namespace Dialogs {

enum class Icon { None, Information, Warning, Critical, Question };

// An empty title means the program's name, as every plain message box of ours is titled. Details
// (another program's output) stay folded away under the box's "Show Details..." button, so that
// the message itself can be read.
void message(const QString &text,
             const QString &title = QString(),
             Icon icon = Icon::None,
             const QString &details = QString());

// Yes/No; true only for Yes.
bool question(const QString &text, const QString &title = QString());

// A message with buttons of the caller's captions; returns the index of the button pressed.
// Escape and the window's close button press the last one, which is the way out ("Cancel").
int choose(const QString &text,
           const QStringList &buttons,
           const QString &title = QString(),
           Icon icon = Icon::Question);

// The typed text; the empty text when cancelled.
QString input(const QString &prompt,
              const QString &title = QString(),
              const QString &defaultText = QString());

// The typed text (empty when OK was pressed on an empty box); nothing when cancelled. Scripted,
// a queued QString is typed, a queued false (or no answer) cancels.
std::optional<QString> inputOrCancel(const QString &prompt,
                                     const QString &title = QString(),
                                     const QString &defaultText = QString());

// A password typed into a masked box; nothing when cancelled. Scripted as inputOrCancel.
std::optional<QString> password(const QString &prompt, const QString &title = QString());

// The chosen file's full path; the empty text when cancelled. Names of files that do not exist
// yet are accepted when allowNew is set.
QString openFile(const QString &title,
                 const QString &filter,
                 const QString &fileName = QString(),
                 bool allowNew = false);

// The path to save to, the chooser's button saying Save and asking before a file is replaced;
// the empty text when cancelled. A name typed without an extension gets the chosen filter's.
QString saveFile(const QString &title, const QString &filter, const QString &fileName = QString());

// --- scripting, for tests -------------------------------------------------------------------

enum class Kind { Message, Question, Input, OpenFile, SaveFile, Other, Choice };

struct Call
{
    Kind kind;
    QString text;
    QString title;
    Icon icon = Icon::None;
    QStringList buttons = {}; // Choice: the captions offered
    QString details = {};     // Message: the folded details
};

// While scripted no dialog is shown: questions, input boxes and file choosers take the next
// queued answer (a bool, or a QString; a missing answer counts as No or Cancel) and every call
// is recorded. A choice takes the caption of the button to press (or its index); a missing or
// unknown one presses the last button.
void setScripted(bool scripted);
void queueAnswer(const QVariant &answer);
int pendingAnswers();
QList<Call> takeCalls();

// Other dialogs of ours (the printer setup) take part in the script the same way: while scripted
// they record a call of Kind::Other and take the next queued answer instead of showing.
bool isScripted();
QVariant scriptedAnswer(const QString &text, const QString &title);

} // namespace Dialogs
