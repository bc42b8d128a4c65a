#pragma once

#include "Money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QTime>

// One line of a kitchen ticket: a quantity to cook, or one taken back (a VOID line).
struct TicketLine
{
    qint64 itemCode = 0;
    QString itemName;
    Money quantity; // always above zero; isVoid says which way
    bool isVoid = false;

    bool operator==(const TicketLine &other) const = default;
};

// A ticket as stored and as printed: where it goes, what it carries and how its sending stands.
struct KitchenTicket
{
    qint64 id = 0;
    qint64 number = 0; // the KOT number the kitchen and the bill show
    qint64 tableCode = 0;
    QString tableName;
    qint64 stationCode = 0;
    QString stationName;
    QString printer; // as the station master holds it; empty when none is set
    int paperMillimetres = 80;
    qint64 persons = 0;
    QString cashier;
    QDate date;
    QTime time;
    bool reprint = false;
    bool printed = false;
    int tries = 0;
    QString error; // why the last try failed
    QList<TicketLine> lines;
};
