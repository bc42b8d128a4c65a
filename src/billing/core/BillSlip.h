#pragma once

#include "BillFigures.h"
#include "BillPrintQuery.h"
#include "Money.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QTime>

#include <optional>

// A stored bill as a slip for the counter's receipt printer: the same rows and figures as the
// printed page (BillPrintQuery, BillFigures), laid out in the roll's columns. It is read on the
// thread that owns the connection and turned into bytes there; only the bytes travel to the
// printer's thread.
class BillSlip
{
public:
    struct Item
    {
        QString name;
        Money quantity;
        Money rate;
        Money amount;
    };

    // Nothing when no bill has the number (never stored, or deleted). cashier is the user who
    // made the bill, when the caller knows it; empty leaves the line out. Throws DbError.
    static std::optional<BillSlip> read(const QSqlDatabase &db,
                                        const BillPrintQuery::Company &company,
                                        qint64 billNumber,
                                        const QString &cashier = QString());

    qint64 billNumber() const { return m_billNumber; }
    bool isCashBill() const { return m_customer == 0; } // code 0 is the cash account
    Money charged() const { return m_figures.charged(); }

    // The ESC/POS job at 32, 42 or 48 columns, ending with a cut, then the cash drawer's pulse
    // when openDrawer is set and the bill was paid in cash.
    QByteArray bytes(int columns, bool openDrawer) const;

private:
    BillSlip() = default;

    BillPrintQuery::Company m_company;
    qint64 m_billNumber = 0;
    QDate m_date;
    QTime m_time;
    QString m_table;
    qint64 m_persons = 0;
    QString m_kotLabel;
    QString m_cashier;
    QString m_customerLines;
    qint64 m_customer = 0;
    Money m_discountPercent;
    Money m_addOnPercent;
    QList<Item> m_items;
    BillFigures m_figures;
};
