#include "CompanyList.h"

#include "Numbers.h"

#include <algorithm>

CompanyList CompanyList::build(const QStringList &namesInTableOrder, const QString &savedPosition)
{
    CompanyList list;
    list.names = namesInTableOrder;
    std::stable_sort(list.names.begin(), list.names.end(), [](const QString &a, const QString &b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    if (list.names.isEmpty())
        return list;
    const qint64 position = Numbers::leadingWhole(savedPosition);
    list.selected = position >= 0 && position < list.names.size() ? int(position) : 0;
    return list;
}
