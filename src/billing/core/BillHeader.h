#pragma once

#include "Money.h"

#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

// The values every line of one bill carries alike: what Bill Correction shows above the lines
// and keeps one row of in its snapshot (tmpbill). Dates are ISO text, times HH:mm:ss.
struct BillHeader
{
    qint64 billNo = 0;
    QString date;
    qint64 persons = 0;
    qint64 table = 0;
    qint64 customer = 0; // 0: a cash bill
    Money discountPercent;
    Money addOnPercent;
    QString time;      // when the bill was prepared
    QString tableTime; // when the table was opened
    QString reference; // ref1: who allowed the discount
    QString kotNo;
    bool postedStayra = false;

    // The columns of bill (and of tmpbill) in the order of values().
    static QString columns();
    // From a row whose first twelve columns (from first) are columns().
    static BillHeader fromRow(const QSqlQuery &row, int first = 0);
    QVariantList values() const;

    // The bill numbers whose lines (those the condition on bill selects) hold more than one
    // header: two bills under one number, or a correction cut short.
    static QList<qint64> numbersWithSeveralHeaders(
        const QSqlDatabase &db, const QString &condition = QStringLiteral("billno IS NOT NULL"));

    bool operator==(const BillHeader &) const = default;
};
