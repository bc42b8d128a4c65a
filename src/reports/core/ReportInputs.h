#pragma once

#include <QString>

#include <optional>

// A drop-down list over a master table that shows a name and yields a code ("Table No.", "Item
// Name", "Group Name", "Customer Name"). The names are the program's own, never typed text.
struct FilterList
{
    QString label;      // "Table No."
    QString objectName; // cmbItem, cmbCustomer
    QString table;      // tabmast
    QString codeColumn; // tcode
    QString nameColumn; // tno
    QString option;     // the command line's option for the code: "table"

    static FilterList tables();    // "Table No."
    static FilterList customers(); // "Customer Name"
    static FilterList items();     // "Item Name"
    static FilterList groups();    // "Group Name"
};

// Which inputs a report's request screen has, besides the period that every one has.
struct ReportInputs
{
    enum class OnlyDiscount { None, Shown, HiddenTicked };

    bool timeWindow = false; // Time From / To
    bool payment = false;    // "All" / "Cash" / "Credit"
    OnlyDiscount onlyDiscount = OnlyDiscount::None;
    std::optional<FilterList> filter;
    bool printAll = false;        // "Print All Bills"
    bool deletedModified = false; // "Deleted" / "Modified"
    bool minCopies = false;       // "Min Copies"
    bool chartType = false;       // "Chart Type"
};
