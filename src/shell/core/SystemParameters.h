#pragma once

#include <QString>

// The billing switches and output choices of section Database in orvan.ini, as the System
// Parameters screen shows them. A list choice is the entry's position, -1 for none.
struct SystemParameters
{
    QString tax;         // STax, as typed
    QString perPerson;   // PerPerson, as typed
    int emailFormat = 0; // Eformat: 0 RTF, 1 PDF
    int billOutput = 0;  // Output: 0 SCREEN, 1 PRINTER
    bool taxOnAllItems = false;
    bool refError = false;
    // The counter's receipt printer (section Options): its address as typed, empty for pages;
    // its columns, 32, 42 or 48; and whether a cash bill opens the drawer.
    QString slipPrinter;
    int slipColumns = 42;
    bool openDrawer = false;
    // Section Kitchen: whether Update on the order panel sends to the kitchen as well.
    bool sendToKitchenOnUpdate = false;

    static SystemParameters load();
    // Why the values cannot be kept, naming the field; empty when they can. Only the receipt
    // printer can be wrong: an address that is none, or a path that is no printer.
    QString refusal() const;
    // Writes the six keys in the order STax, PerPerson, Eformat, Output, TaxOnAllItems, RefError,
    // then SlipPrinter, SlipColumns and OpenDrawer, then the kitchen's SendOnUpdate.
    void save() const;
};
