#pragma once

#include <QDate>
#include <QString>

// Who may correct which bill. A user without the super-user right corrects only today's bills
// and never changes a bill's date. A bill the hotel has taken over (posted in Stayra) is refused
// to such a user, while a super user confirms before editing it; nobody deletes it.
namespace BillEditGuard {

enum class Verdict {
    Allowed,
    NotToday,      // stops without a word
    Posted,        // refused with postedEditRefusal()
    ConfirmPosted, // allowed once the user answers Yes to postedEditQuestion()
};

Verdict mayEdit(bool superUser, const QDate &billDate, const QDate &today, bool posted);
bool mayChangeDate(bool superUser);

QString postedEditRefusal();
QString postedEditQuestion();
QString postedDeleteRefusal();

} // namespace BillEditGuard
