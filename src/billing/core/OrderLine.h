#pragma once

#include "Money.h"

#include <QString>

#include <optional>

// An item as the lines grid offers it: the item box lists the names, and a name chosen brings
// the item's code, rate and tax class into the line.
struct CatalogueItem
{
    qint64 code = 0;
    QString name;
    Money rate;
    bool taxable = false;
};

// One line of an order or of a bill, in typed values; a value not given is an empty cell.
struct OrderLine
{
    qint64 lineCode = 0; // the stored line's code; 0 for a line not stored yet
    std::optional<qint64> itemCode;
    QString itemName;
    bool taxable = false; // the item's tax class
    std::optional<Money> quantity;
    std::optional<Money> rate;
    std::optional<Money> amount; // quantity × rate, under the item's tax class
    QString kotNo;

    bool isStored() const { return lineCode != 0; }
    bool hasItem() const { return itemCode.has_value(); }
    bool isBlank() const { return !isStored() && !hasItem() && !quantity && !rate; }

    // The line's share of N and T, the sums the bill amount rules start from.
    Money nonTaxableAmount() const
    {
        return hasItem() && !taxable ? amount.value_or(Money()) : Money();
    }
    Money taxableAmount() const
    {
        return hasItem() && taxable ? amount.value_or(Money()) : Money();
    }

    // Item, quantity and rate: what an order line stores.
    bool sameOrder(const OrderLine &other) const
    {
        return itemCode == other.itemCode && quantity == other.quantity && rate == other.rate;
    }
};

// The values of the table an order belongs to, shown in hidden columns of its stored lines.
struct TableFacts
{
    qint64 persons = 0;
    Money addOnPercent;
    QString openingTime;
};
