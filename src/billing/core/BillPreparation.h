#pragma once

#include "BillSettings.h"
#include "Money.h"
#include "OrderBook.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

#include <optional>

// The bill the order panel asks for when Prepare Bill is pressed, its boxes already read into
// values within their ranges (BillRequestCheck): nothing here is parsed again.
struct BillRequest
{
    OrderEdit order; // the order as shown, with the cashier's changes not yet saved
    qint64 billNumber = 0;
    QDate date;
    qint64 persons = 0;
    std::optional<qint64> account; // the account a credit bill goes to; none for cash
    QString customerName;          // "Cust.": stored in ref
    QString reference;             // "Ref.": who allowed the discount, stored in ref1
    QString kotNo;
    Money discountPercent;
    Money addOnPercent;
    QString tableTime;
    // The number is the one the program proposed, not one the cashier typed: when another
    // counter takes it first, this bill takes the next one without a word.
    bool numberProposed = false;
};

// Turns a table's order into a numbered bill: the cashier's changes to the lines are written,
// every line becomes one bill row with its amounts, its shares of discount and add-on and its
// final tax, the billed lines go (by line code) and the table is freed, all in one transaction.
// The bill is the order as the cashier saw it: when the stored order changed meanwhile (at
// another counter) the bill is refused. Either the whole bill is stored or nothing changes.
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

    // Why nothing was written, for the cashier, and where to go to mend it.
    struct Refusal
    {
        QString message;
        Field field = Field::None;
        bool critical = false; // shown with the error icon
    };

    struct Outcome
    {
        bool stored = false; // a bill was written
        qint64 billNumber = 0;
        std::optional<Refusal> refusal; // nothing was written
        // AsRead unless the order changed underneath: nothing was written, show it again.
        OrderBook::OrderState orderState = OrderBook::OrderState::AsRead;
        // Lines that stay on the table after the bill (none but what the bill did not hold):
        // the table is then still occupied.
        int linesLeft = 0;
    };

    BillPreparation(const QSqlDatabase &db, const BillSettings &settings);

    // What is refused here is what only the data file can tell: items gone from the item
    // master, a bill number already given. Throws DbError when the database fails; the
    // transaction is then rolled back.
    Outcome prepare(const BillRequest &request) const;

private:
    Outcome prepareOnce(const BillRequest &request) const;
    std::optional<Refusal> missingItems(qint64 tableCode) const;

    QSqlDatabase m_db;
    BillSettings m_settings;
};
