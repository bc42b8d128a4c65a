#pragma once

#include <QString>
#include <QVariantList>

// One report's SQL and the values bound to its placeholders, in order. Nothing typed by a user
// is ever part of the text.
struct ReportQuery
{
    QString sql;
    QVariantList values;

    // Appends a piece of text and the values of its placeholders.
    ReportQuery &add(const QString &text, const QVariantList &pieceValues = {})
    {
        sql += text;
        values += pieceValues;
        return *this;
    }
};
