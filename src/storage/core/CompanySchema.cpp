// The tables, indexes and views of a company's data. The updater compares an existing database
// with these definitions and adds whatever is missing; it never drops a table or a column, and
// replaces a view (which holds no data) whose definition changed.
#include "Schema.h"

#include <initializer_list>

namespace {

using C = ColumnDefinition;

QList<TableDefinition> tables()
{
    return {
        {QStringLiteral("bill"),
         {C::generatedKey(QStringLiteral("bcode")), C::whole(QStringLiteral("billno")),
          C::date(QStringLiteral("bdate")),         C::time(QStringLiteral("btime")),
          C::whole(QStringLiteral("persons")),      C::whole(QStringLiteral("customer"), 0),
          C::whole(QStringLiteral("tabno")),        C::whole(QStringLiteral("item")),
          C::money(QStringLiteral("qty"), 0),       C::money(QStringLiteral("rate"), 0),
          C::money(QStringLiteral("amount"), 0),    C::money(QStringLiteral("amount1"), 0),
          C::money(QStringLiteral("stax"), 0),      C::money(QStringLiteral("disc"), 0),
          C::money(QStringLiteral("discper"), 0),   C::money(QStringLiteral("addamt"), 0),
          C::money(QStringLiteral("addper"), 0),    C::text(QStringLiteral("ref"), 50),
          C::text(QStringLiteral("ttime"), 20),     C::text(QStringLiteral("ref1"), 50),
          C::text(QStringLiteral("KOTNo"), 50),     C::whole(QStringLiteral("PostedStayra"), 0),
          C::whole(QStringLiteral("Posted"), 0)}},
        // One row per bill number ever given: the amount the guest is charged (the bill's net
        // rounded to a whole number) and its round-off, both as the billing library works them
        // out when it writes the bill's rows; deleted 1 once the bill is deleted (the number
        // stays given). The key makes a bill number unique whichever counter takes it.
        {QStringLiteral("billhead"),
         {C::unique(QStringLiteral("billno")),
          C::money(QStringLiteral("charged"), 0),
          C::money(QStringLiteral("roundoff"), 0),
          C::whole(QStringLiteral("deleted"), 0)}},
        {QStringLiteral("bill1"),
         {C::generatedKey(QStringLiteral("bcode")),
          C::whole(QStringLiteral("tabno")),
          C::whole(QStringLiteral("item")),
          C::money(QStringLiteral("qty"), 0),
          C::money(QStringLiteral("rate"), 0),
          C::text(QStringLiteral("KOTNo"), 50)}},
        {QStringLiteral("tabmast"),
         {C::givenKey(QStringLiteral("tcode")),
          C::text(QStringLiteral("tno"), 10),
          C::text(QStringLiteral("remark"), 50),
          C::whole(QStringLiteral("flag"), 0),
          C::whole(QStringLiteral("persons"), 0),
          C::text(QStringLiteral("ttime"), 20),
          C::money(QStringLiteral("disc"), 0)}},
        {QStringLiteral("itmmast"),
         {C::givenKey(QStringLiteral("icode")),
          C::text(QStringLiteral("iname"), 50),
          C::whole(QStringLiteral("igroup")),
          C::money(QStringLiteral("rate"), 0),
          C::whole(QStringLiteral("stax"), 0),
          C::text(QStringLiteral("unit"), 10)}},
        // station: where the group's items are cooked and their tickets printed; 0 for none.
        {QStringLiteral("itmgrp"),
         {C::givenKey(QStringLiteral("gcode")),
          C::text(QStringLiteral("gname"), 50),
          C::whole(QStringLiteral("station"), 0)}},
        // The kitchen, the bar and the like, each with the printer its tickets go to (an
        // address as PrinterAddress reads it) and its paper's width in millimetres (58 or 80).
        {QStringLiteral("station"),
         {C::givenKey(QStringLiteral("scode")),
          C::text(QStringLiteral("sname"), 50),
          C::text(QStringLiteral("printer"), 255),
          C::whole(QStringLiteral("paper"), 80)}},
        // A kitchen ticket, stored before it is sent: status 0 while it waits for its printer
        // (error says why the last try failed), 2 while a counter is sending it (since tried,
        // UTC; a counter that stopped halfway leaves it to the others after a while), 1 once
        // the printer took it. The table's name, the persons and the cashier as they were when
        // it was made; reprint 1 for a copy.
        {QStringLiteral("kot"),
         {C::generatedKey(QStringLiteral("kotid")),
          C::whole(QStringLiteral("kotno")),
          C::whole(QStringLiteral("tabno")),
          C::text(QStringLiteral("tname"), 10),
          C::whole(QStringLiteral("station")),
          C::whole(QStringLiteral("persons"), 0),
          C::text(QStringLiteral("cashier"), 50),
          C::date(QStringLiteral("kdate")),
          C::time(QStringLiteral("ktime")),
          C::whole(QStringLiteral("reprint"), 0),
          C::whole(QStringLiteral("status"), 0),
          C::whole(QStringLiteral("tries"), 0),
          C::text(QStringLiteral("tried"), 20),
          C::text(QStringLiteral("error"), 255)}},
        // A ticket's lines: the quantity added, or taken back on a VOID line (void 1).
        {QStringLiteral("kotline"),
         {C::generatedKey(QStringLiteral("klid")),
          C::whole(QStringLiteral("kotid")),
          C::whole(QStringLiteral("item")),
          C::text(QStringLiteral("iname"), 50),
          C::money(QStringLiteral("qty"), 0),
          C::whole(QStringLiteral("void"), 0)}},
        // What the kitchen has been told of each line of a table's running order (line: the
        // order line's bcode; station: the one that cooks it): the next ticket carries only the
        // difference. It ends with the
        // order: billing the table removes its rows, moving the order moves them.
        {QStringLiteral("kotsent"),
         {C::generatedKey(QStringLiteral("ksid")),
          C::whole(QStringLiteral("tabno")),
          C::whole(QStringLiteral("line")),
          C::whole(QStringLiteral("item")),
          C::whole(QStringLiteral("station")),
          C::money(QStringLiteral("qty"), 0)}},
        {QStringLiteral("customer"),
         {C::givenKey(QStringLiteral("cucode")),
          C::text(QStringLiteral("cuname"), 50),
          C::text(QStringLiteral("addr"), 50),
          C::text(QStringLiteral("addr1"), 50),
          C::text(QStringLiteral("phone"), 20),
          C::text(QStringLiteral("email"), 50),
          C::money(QStringLiteral("discperc"), 0),
          C::whole(QStringLiteral("LedgraCode"), 0)}},
        {QStringLiteral("delbill"),
         {C::whole(QStringLiteral("bcode")),
          C::whole(QStringLiteral("billno")),
          C::date(QStringLiteral("bdate")),
          C::whole(QStringLiteral("persons")),
          C::whole(QStringLiteral("tabno")),
          C::whole(QStringLiteral("item")),
          C::money(QStringLiteral("qty")),
          C::money(QStringLiteral("rate")),
          C::money(QStringLiteral("amount")),
          C::money(QStringLiteral("amount1")),
          C::money(QStringLiteral("stax")),
          C::money(QStringLiteral("disc")),
          C::money(QStringLiteral("discper")),
          C::money(QStringLiteral("addamt")),
          C::money(QStringLiteral("addper")),
          C::text(QStringLiteral("user"), 50),
          C::date(QStringLiteral("ddate")),
          C::time(QStringLiteral("dtime"))}},
        {QStringLiteral("modibill"),
         {C::whole(QStringLiteral("billno")),
          C::date(QStringLiteral("bdate")),
          C::whole(QStringLiteral("persons")),
          C::whole(QStringLiteral("tabno")),
          C::whole(QStringLiteral("customer")),
          C::text(QStringLiteral("ref"), 50),
          C::whole(QStringLiteral("item")),
          C::money(QStringLiteral("qty")),
          C::money(QStringLiteral("rate")),
          C::money(QStringLiteral("amount")),
          C::money(QStringLiteral("amount1")),
          C::money(QStringLiteral("stax")),
          C::money(QStringLiteral("disc")),
          C::money(QStringLiteral("discper")),
          C::money(QStringLiteral("addamt")),
          C::money(QStringLiteral("addper")),
          C::text(QStringLiteral("user"), 50),
          C::date(QStringLiteral("ddate")),
          C::time(QStringLiteral("dtime"))}},
        {QStringLiteral("rcpt"),
         {C::whole(QStringLiteral("rcode")),
          C::whole(QStringLiteral("rcptno")),
          C::date(QStringLiteral("rcptdt")),
          C::text(QStringLiteral("rcpttm"), 20),
          C::whole(QStringLiteral("customer")),
          C::whole(QStringLiteral("debtor")),
          C::money(QStringLiteral("amount"), 0),
          C::text(QStringLiteral("remark"), 100),
          C::whole(QStringLiteral("regno")),
          C::text(QStringLiteral("cname"), 50)}},
        {QStringLiteral("rcpt1"),
         {C::generatedKey(QStringLiteral("rref")),
          C::whole(QStringLiteral("rcode")),
          C::whole(QStringLiteral("rcptno")),
          C::whole(QStringLiteral("regno")),
          C::money(QStringLiteral("amount"), 0)}},
        {QStringLiteral("DocCounter"),
         {C::text(QStringLiteral("DocType"), 20), C::whole(QStringLiteral("Counter"), 0)}},
        {QStringLiteral("InvoicePrintRep"),
         {C::date(QStringLiteral("PDate")),
          C::time(QStringLiteral("PTime")),
          C::text(QStringLiteral("USID"), 50),
          C::whole(QStringLiteral("Location")),
          C::whole(QStringLiteral("Mode")),
          C::whole(QStringLiteral("RegNo"))}},
        {QStringLiteral("dname"),
         {C::whole(QStringLiteral("dday")), C::text(QStringLiteral("dname"), 20)}},
        {QStringLiteral("tmpledgra"),
         {C::date(QStringLiteral("tdate")),
          C::whole(QStringLiteral("cbaccount")),
          C::whole(QStringLiteral("account")),
          C::money(QStringLiteral("amount")),
          C::text(QStringLiteral("dr_cr"), 2),
          C::whole(QStringLiteral("recno")),
          C::text(QStringLiteral("vouch_no"), 20),
          C::text(QStringLiteral("bnarrat"), 255)}},
        // The exports to Ledgra: one row per export, written before Ledgra's own file takes it
        // (posted 0) and marked once it has (posted 1), so that a period goes to Ledgra only
        // once.
        {QStringLiteral("LedgraBatch"),
         {C::generatedKey(QStringLiteral("batch")),
          C::date(QStringLiteral("datefrom")),
          C::date(QStringLiteral("dateto")),
          C::whole(QStringLiteral("recno")),
          C::text(QStringLiteral("vouch_no"), 20),
          C::whole(QStringLiteral("vouchno")),
          C::whole(QStringLiteral("lines")),
          C::whole(QStringLiteral("posted"), 0),
          C::text(QStringLiteral("made"), 20)}},
        // Who runs a task that one counter at a time may run (an export), and since when: the
        // row of the one holding the task's lock, read by whoever it turns away.
        {QStringLiteral("RunLock"),
         {C::text(QStringLiteral("name"), 40),
          C::text(QStringLiteral("holder"), 200),
          C::text(QStringLiteral("since"), 20)}},
    };
}

IndexDefinition index(const char *name,
                      const char *table,
                      std::initializer_list<const char *> columns)
{
    IndexDefinition definition{QString::fromLatin1(name), QString::fromLatin1(table), {}};
    for (const char *column : columns)
        definition.columns << QString::fromLatin1(column);
    return definition;
}

// The master codes are primary keys and so indexed already.
QList<IndexDefinition> indexes()
{
    return {
        index("idx_bill_billno", "bill", {"billno"}),
        index("idx_bill_bdate", "bill", {"bdate"}),
        index("idx_bill1_tabno", "bill1", {"tabno"}),
        index("idx_rcpt_rcode", "rcpt", {"rcode"}),
        index("idx_rcpt1_rcode", "rcpt1", {"rcode"}),
        index("idx_rcpt1_regno", "rcpt1", {"regno"}),
        index("idx_itmmast_iname", "itmmast", {"iname"}),
        index("idx_modibill_billno", "modibill", {"billno"}),
        index("idx_delbill_billno", "delbill", {"billno"}),
        // The bill-wise reports sum a period's lines per bill in this order, so they need no
        // sort.
        index("idx_bill_billhead",
              "bill",
              {"bdate", "billno", "btime", "persons", "tabno", "customer", "ref1"}),
        // Daily Sale with Modified Bills looks for the bills changed in a period.
        index("idx_modibill_ddate", "modibill", {"ddate"}),
        // The counter looks for tickets waiting for their printer, and for a table's last.
        index("idx_kot_status", "kot", {"status"}),
        index("idx_kot_tabno", "kot", {"tabno", "station"}),
        index("idx_kotline_kotid", "kotline", {"kotid"}),
        index("idx_kotsent_tabno", "kotsent", {"tabno"}),
    };
}

// Written in the SQL every engine runs: COALESCE(SUM(x), 0) where SQLite alone would say
// total(x), and a reserved name quoted as the standard quotes it.
QList<ViewDefinition> views()
{
    return {
        // One row per bill. The header values come from the bill's first line, so that a bill
        // whose lines disagree still shows one consistent header. The bill's amount is the
        // amount charged, with its round-off; sums are rounded to the four places amounts are
        // kept with.
        {QStringLiteral("vwbill"), QStringLiteral(R"(
SELECT b.billno AS billno, b.bdate AS bdate, b.btime AS btime, b.persons AS persons,
       b.tabno AS tabno, b.customer AS customer,
       h.charged AS BillAmount, s.tottax AS tottax, s.Totdisc AS Totdisc,
       s.totaddamt AS totaddamt, h.roundoff AS roundoff
FROM bill b
JOIN (SELECT billno, min(bcode) AS firstline,
             round(COALESCE(SUM(stax), 0), 4) AS tottax,
             round(COALESCE(SUM(disc), 0), 4) AS Totdisc,
             round(COALESCE(SUM(addamt), 0), 4) AS totaddamt
      FROM bill GROUP BY billno) s ON b.bcode = s.firstline
JOIN billhead h ON h.billno = s.billno)")},
        // One row per bill version kept by a correction: the lines saved by one user at one
        // moment. The audit copy keeps no time of the bill, so it is the bill's own.
        {QStringLiteral("vwmodibill"), QStringLiteral(R"(
SELECT m.billno AS billno, min(m.bdate) AS bdate,
       (SELECT min(b.btime) FROM bill b WHERE b.billno = m.billno) AS btime,
       min(m.persons) AS persons, min(m.tabno) AS tabno, min(m.customer) AS customer,
       round(COALESCE(SUM(m.amount), 0) + COALESCE(SUM(m.amount1), 0)
             + COALESCE(SUM(m.stax), 0) - COALESCE(SUM(m.disc), 0)
             + COALESCE(SUM(m.addamt), 0), 4) AS modiBillAmount,
       round(COALESCE(SUM(m.stax), 0), 4) AS tottax,
       round(COALESCE(SUM(m.disc), 0), 4) AS Totdisc,
       round(COALESCE(SUM(m.addamt), 0), 4) AS totaddamt,
       m."user" AS "user", m.ddate AS ddate, m.dtime AS dtime
FROM modibill m
GROUP BY m.billno, m."user", m.ddate, m.dtime)")},
        // One row per credit bill with what is still due on it.
        {QStringLiteral("PendingBills"), QStringLiteral(R"(
SELECT v.billno AS BillNo, v.customer AS Customer,
       round(v.BillAmount
             - COALESCE((SELECT SUM(r.amount) FROM rcpt1 r WHERE r.regno = v.billno), 0), 4)
           AS xDueAmount
FROM vwbill v
WHERE v.customer <> 0)")},
    };
}

RowDefinition row(const char *table, const QList<std::pair<QString, QVariant>> &values)
{
    return {QString::fromLatin1(table), values};
}

QList<RowDefinition> rows()
{
    // Code 0 is the cash account: cash bills join to it like credit bills to their customer.
    QList<RowDefinition> list{row("customer",
                                  {{QStringLiteral("cucode"), 0},
                                   {QStringLiteral("cuname"), QStringLiteral("Cash")},
                                   {QStringLiteral("discperc"), 0},
                                   {QStringLiteral("LedgraCode"), 0}}),
                              row("DocCounter",
                                  {{QStringLiteral("DocType"), QStringLiteral("RECEIPT")},
                                   {QStringLiteral("Counter"), 0}}),
                              row("DocCounter",
                                  {{QStringLiteral("DocType"), QStringLiteral("KOT")},
                                   {QStringLiteral("Counter"), 0}})};
    // Day numbers run from Sunday = 1, as the day-wise reports join them.
    const QStringList days{QStringLiteral("Sunday"),
                           QStringLiteral("Monday"),
                           QStringLiteral("Tuesday"),
                           QStringLiteral("Wednesday"),
                           QStringLiteral("Thursday"),
                           QStringLiteral("Friday"),
                           QStringLiteral("Saturday")};
    for (int day = 1; day <= days.size(); ++day)
        list << row("dname",
                    {{QStringLiteral("dday"), day}, {QStringLiteral("dname"), days.at(day - 1)}});
    return list;
}

} // namespace

namespace Schema {

const SchemaDefinition &company()
{
    // Version 4 keeps the amount charged in billhead: a file of an older version gets a row
    // there for every bill number it holds. Every file that old is a SQLite file, so the step
    // is written in SQLite's SQL. Version 5 adds the kitchen's stations and tickets, which
    // carry nothing over; version 6 the table of who runs an export.
    static const SchemaDefinition definition{
        CompanyVersion,
        tables(),
        indexes(),
        views(),
        rows(),
        {{4, QStringLiteral(":/schema/billhead-upgrade.sql")}},
    };
    return definition;
}

} // namespace Schema
