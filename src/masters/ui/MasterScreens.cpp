/*
 * Defines the five master screens as data. Each private function fills a MasterDefinition with its
 * form name, table, code and name columns and fields. definition picks one by form name, and
 * create builds a MasterScreen from it on the application's data connection. box and list fill the
 * parts that every field shares. Only the station screen sets field checks and a usage rule, which
 * keeps a station named by an item group from being deleted or given a new code.
 */
#include "MasterScreens.h"

#include "AppState.h"
#include "StationRules.h"

namespace MasterScreens {
namespace {

// A text box placed by its index, with the caption, alignment and check left at their defaults.
MasterField box(int index, const QString &column, const QString &label)
{
    MasterField field;
    field.index = index;
    field.column = column;
    field.label = label;
    return field;
}

// A drop-down list; its index stays -1, and the caller fills in its table and columns.
MasterField list(const QString &column, const QString &label, const QString &name)
{
    MasterField field;
    field.column = column;
    field.label = label;
    field.listName = name;
    return field;
}

MasterDefinition itemGroup()
{
    MasterDefinition screen;
    screen.formName = QStringLiteral("frmItemGroup");
    screen.caption = QStringLiteral("Item Group");
    screen.table = QStringLiteral("itmgrp");
    screen.options.codeColumn = QStringLiteral("gcode");
    screen.options.nameColumn = QStringLiteral("gname");
    screen.codeLabel = QStringLiteral("Group Code");
    // The kitchen station the group's items are sent to; the blank choice, 0, sends no ticket.
    MasterField station = list(QStringLiteral("station"),
                               QStringLiteral("Station"),
                               QStringLiteral("cmbStation"));
    station.listTable = QStringLiteral("station");
    station.listValueColumn = QStringLiteral("scode");
    station.listDisplayColumn = QStringLiteral("sname");
    station.listNoneValue = 0;
    // Box 0 is the code box that MasterScreen adds itself, so field boxes start at 1.
    screen.fields = {box(1, QStringLiteral("gname"), QStringLiteral("Group Name")), station};
    return screen;
}

MasterDefinition station()
{
    MasterDefinition screen;
    screen.formName = QStringLiteral("frmStation");
    screen.caption = QStringLiteral("Station Master");
    screen.table = QStringLiteral("station");
    screen.options.codeColumn = QStringLiteral("scode");
    screen.options.nameColumn = QStringLiteral("sname");
    screen.codeLabel = QStringLiteral("Station Code");
    MasterField printer = box(2, QStringLiteral("printer"), QStringLiteral("Printer"));
    // The check gets the value as read from the box, and the printer rule takes it as text.
    printer.check = [](const QVariant &value) {
        return StationRules::printerRefusal(value.toString());
    };
    MasterField paper = box(3, QStringLiteral("paper"), QStringLiteral("Paper (mm)"));
    paper.rightAligned = true;
    // paperRefusal already takes the QVariant, so it serves as the check directly.
    paper.check = &StationRules::paperRefusal;
    screen.fields = {box(1, QStringLiteral("sname"), QStringLiteral("Station Name")),
                     printer,
                     paper};
    // Item groups hold a station's code in itmgrp.station and are named by gname. A refusal then
    // reads, for example, "Station Grill is used by item group Starters."
    screen.usedBy = {{QStringLiteral("itmgrp"),
                      QStringLiteral("station"),
                      QStringLiteral("gname"),
                      QStringLiteral("item group")}};
    screen.recordNoun = QStringLiteral("Station");
    return screen;
}

MasterDefinition table()
{
    MasterDefinition screen;
    screen.formName = QStringLiteral("frmTabMast");
    screen.caption = QStringLiteral("Table Master");
    screen.table = QStringLiteral("tabmast");
    screen.options.codeColumn = QStringLiteral("tcode");
    screen.options.nameColumn = QStringLiteral("tno");
    screen.codeLabel = QStringLiteral("Table Code");
    // No checks and no usage rule, so this screen does no look-up before a table record is deleted
    // or its code changed.
    screen.fields = {box(1, QStringLiteral("tno"), QStringLiteral("Table No.")),
                     box(2, QStringLiteral("remark"), QStringLiteral("Remark")),
                     box(3, QStringLiteral("flag"), QStringLiteral("Flag"))};
    return screen;
}

MasterDefinition item()
{
    MasterDefinition screen;
    screen.formName = QStringLiteral("frmItemMast");
    screen.caption = QStringLiteral("Item Master");
    screen.table = QStringLiteral("itmmast");
    screen.options.codeColumn = QStringLiteral("icode");
    screen.options.nameColumn = QStringLiteral("iname");
    screen.options.editMarksChanged = true;
    screen.codeLabel = QStringLiteral("Item Code");
    MasterField group = list(QStringLiteral("igroup"),
                             QStringLiteral("Item Group"),
                             QStringLiteral("cmbItem"));
    group.listTable = QStringLiteral("itmgrp");
    group.listValueColumn = QStringLiteral("gcode");
    group.listDisplayColumn = QStringLiteral("gname");
    // The item group list sits between the name box and the rate box. It stores itmgrp.gcode and
    // shows gname, and with no listNoneValue it offers no blank choice.
    screen.fields = {box(1, QStringLiteral("iname"), QStringLiteral("Item Name")),
                     group,
                     box(2, QStringLiteral("rate"), QStringLiteral("Rate")),
                     box(3, QStringLiteral("stax"), QStringLiteral("Sales Tax (0/1)")),
                     box(4, QStringLiteral("unit"), QStringLiteral("Unit of Measurement"))};
    return screen;
}

MasterDefinition customer()
{
    MasterDefinition screen;
    screen.formName = QStringLiteral("frmCustomer");
    screen.caption = QStringLiteral("Customer Master");
    screen.table = QStringLiteral("customer");
    screen.options.codeColumn = QStringLiteral("Cucode");
    screen.options.nameColumn = QStringLiteral("Cuname");
    screen.options.editMarksChanged = true;
    screen.options.editRemembersPosition = true;
    screen.options.deleteFailureDiscards = false;
    screen.codeCaption = QStringLiteral("Customer Code");
    // This box has no label, so its caption names it in messages.
    MasterField secondLine = box(4, QStringLiteral("addr1"), QString());
    secondLine.caption = QStringLiteral("second Address line");
    MasterField discount = box(7, QStringLiteral("discperc"), QStringLiteral("Disc. %"));
    discount.rightAligned = true;
    screen.fields = {box(1, QStringLiteral("Cuname"), QStringLiteral("Customer Name")),
                     box(2, QStringLiteral("addr"), QStringLiteral("Address")),
                     secondLine,
                     box(3, QStringLiteral("Phone"), QStringLiteral("Phone")),
                     box(5, QStringLiteral("Email"), QStringLiteral("Email")),
                     discount,
                     box(6, QStringLiteral("LedgraCode"), QStringLiteral("Ledgra Code"))};
    return screen;
}

} // namespace

// Must hold the same names that definition recognises. create refuses any name not in this list,
// and definition returns an empty definition for a name it does not know.
QStringList formNames()
{
    return {QStringLiteral("frmItemGroup"),
            QStringLiteral("frmStation"),
            QStringLiteral("frmTabMast"),
            QStringLiteral("frmItemMast"),
            QStringLiteral("frmCustomer")};
}

MasterDefinition definition(const QString &formName)
{
    // Names are compared exactly, so case matters.
    if (formName == QLatin1String("frmItemGroup"))
        return itemGroup();
    if (formName == QLatin1String("frmStation"))
        return station();
    if (formName == QLatin1String("frmTabMast"))
        return table();
    if (formName == QLatin1String("frmItemMast"))
        return item();
    if (formName == QLatin1String("frmCustomer"))
        return customer();
    return {};
}

QWidget *create(const QString &formName)
{
    // Checked first, so an unknown name returns null and never builds a screen from an empty
    // definition.
    if (!formNames().contains(formName))
        return nullptr;
    // The screen is created without a parent.
    return new MasterScreen(definition(formName), AppState::instance().DataConnection);
}

} // namespace MasterScreens
