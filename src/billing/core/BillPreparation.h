#pragma once

#include "BillSettings.h"
#include "OrderBook.h"

#include <QSqlDatabase>
#include <QString>

#include <optional>

// What the order panel holds when Prepare Bill is pressed, as typed.
struct BillRequest
{
    OrderEdit order; // the order as shown, with the cashier's changes not yet saved
    QString billNumber;
    QString date; // dd/MM/yyyy
    QString persons;
    bool credit = false;
    std::optional<qint64> account; // the chosen credit account, if any
    QString customerName;          // "Cust.": stored in ref
    QString reference;             // "Ref.": who allowed the discount, stored in ref1
    QString kotNo;
    QString discountPercent;
    QString addOnPercent;
    QString tableTime;
};

// Turns a table's order into a numbered bill: the cashier's changes to the lines are written,
// every line becomes one bill row with its amounts, its shares of discount and add-on and its
// final tax, the order lines go and the table is freed, all in one transaction. The bill is the
// order as the cashier saw it: when the stored order changed meanwhile (at another counter) the
// bill is refused. Either the whole bill is stored or nothing changes.
class BillPreparation
{
public:
    enum class Field {
        None,
        BillNumber,
        Date,
        Persons,
        Account,
        Reference,
        DiscountPercent,
        AddOnPercent
    };

    struct Outcome
    {
        bool stored = false; // a bill was written
        qint64 billNumber = 0;
        QString refusal;           // why nothing was written, for the cashier
        Field field = Field::None; // where the cashier should go to mend it
        bool critical = false;     // shown with the error icon
        // AsRead unless the order changed underneath: nothing was written, show it again.
        OrderBook::OrderState orderState = OrderBook::OrderState::AsRead;
    };

    BillPreparation(const QSqlDatabase &db, const BillSettings &settings);

    // Throws DbError when the database fails; the transaction is then rolled back.
    Outcome prepare(const BillRequest &request) const;

private:
    Outcome checkRequest(const BillRequest &request) const;
    QString missingItems(qint64 tableCode) const;

    QSqlDatabase m_db;
    BillSettings m_settings;
};
