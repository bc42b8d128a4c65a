#pragma once

#include <QStringList>

// What the logon's company list shows: the names sorted alphabetically (without regard to case)
// and the entry selected from the saved position.
struct CompanyList
{
    QStringList names;
    int selected = -1; // -1: nothing selected (an empty list)

    // savedPosition is the text of Database/Company, a 0-based position in the sorted list.
    static CompanyList build(const QStringList &namesInTableOrder, const QString &savedPosition);
};
