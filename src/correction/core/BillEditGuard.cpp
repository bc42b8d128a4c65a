/*
 * Decides from the user's right, the bill's date and its posted mark whether a correction may go
 * on, and gives the texts for the posted cases.
 */
#include "BillEditGuard.h"

namespace BillEditGuard {

Verdict mayEdit(bool superUser, const QDate &billDate, const QDate &today, bool posted)
{
    // The date test comes first: an older posted bill gives a non-super user NotToday, not Posted.
    if (!superUser && billDate != today)
        return Verdict::NotToday;
    if (posted)
        return superUser ? Verdict::ConfirmPosted : Verdict::Posted;
    return Verdict::Allowed;
}

bool mayChangeDate(bool superUser)
{
    return superUser;
}

QString postedEditRefusal()
{
    return QStringLiteral("Cannot Edit Entry Posted in Stayra...");
}

QString postedEditQuestion()
{
    return QStringLiteral("Confirm Edit ?... Entry Posted in Stayra");
}

QString postedDeleteRefusal()
{
    return QStringLiteral("Cannot Delete Entry Posted in Stayra");
}

} // namespace BillEditGuard
