#include "ReportRows.h"

int ReportRows::columnIndex(const QString &name) const
{
    for (int column = 0; column < columnCount(); ++column) {
        if (columnName(column).compare(name, Qt::CaseInsensitive) == 0)
            return column;
    }
    return -1;
}
