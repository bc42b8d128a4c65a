#include "ConfirmDelete.h"

#include "Dialogs.h"

bool ConfirmDelete()
{
    return Dialogs::question(QStringLiteral("Confirm Deletion ?"), QStringLiteral("Delete"));
}
