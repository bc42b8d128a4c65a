/*
 * Gives each of the four drop-down lists its label, widget object name, master table, code and
 * name columns, and command-line option, in the order of FilterList's fields.
 */
#include "ReportInputs.h"

// Three of the lists share the object name cmbItem; only customers uses cmbCustomer.
FilterList FilterList::tables()
{
    return {QStringLiteral("Table No."),
            QStringLiteral("cmbItem"),
            QStringLiteral("tabmast"),
            QStringLiteral("tcode"),
            QStringLiteral("tno"),
            QStringLiteral("table")};
}

FilterList FilterList::customers()
{
    // The table name and the option word are both customer here, while the other lists use
    // different words for the two.
    return {QStringLiteral("Customer Name"),
            QStringLiteral("cmbCustomer"),
            QStringLiteral("customer"),
            QStringLiteral("cucode"),
            QStringLiteral("cuname"),
            QStringLiteral("customer")};
}

FilterList FilterList::items()
{
    return {QStringLiteral("Item Name"),
            QStringLiteral("cmbItem"),
            QStringLiteral("itmmast"),
            QStringLiteral("icode"),
            QStringLiteral("iname"),
            QStringLiteral("item")};
}

FilterList FilterList::groups()
{
    return {QStringLiteral("Group Name"),
            QStringLiteral("cmbItem"),
            QStringLiteral("itmgrp"),
            QStringLiteral("gcode"),
            QStringLiteral("gname"),
            QStringLiteral("group")};
}
