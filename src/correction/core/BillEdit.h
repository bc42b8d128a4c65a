#pragma once

#include "BillHeader.h"
#include "OrderLine.h"

#include <QList>
#include <QString>
#include <QVariantList>

#include <optional>

// What Bill Correction holds when Update is pressed, as typed.
struct BillEdit
{
    qint64 billNo = 0;
    QString date; // dd/mm/yyyy
    QString time; // h:mm:ss
    QString persons;
    QString discountPercent;
    QString addOnPercent;
    QString reference; // Ref.
    QString kotNo;
    QString tableTime;              // the table's opening time, kept as read
    std::optional<qint64> table;    // the chosen table's tcode
    std::optional<qint64> customer; // the chosen account's cucode
    QList<OrderLine> lines;         // every row of the grid in order, the empty ones too
};

// The box of Bill Correction to mend.
enum class BillField {
    None,
    Date,
    Time,
    Table,
    Customer,
    Persons,
    DiscountPercent,
    AddOnPercent,
    Reference,
    Lines,
};

// Why a correction is not written, and where the user goes to mend it.
struct BillRefusal
{
    QString message;
    BillField field = BillField::None;
    int row = 0; // the grid row (from 1) with BillField::Lines
    bool critical = false;
};

// A bill as it is stored: its header (its first line's), its lines for the grid, and every
// column of every line, which an Update checks are still as the edit found them.
struct StoredBill
{
    BillHeader header;
    QList<OrderLine> lines;
    QList<QVariantList> rows; // bcode first, in line-code order

    bool isEmpty() const { return rows.isEmpty(); }
};
