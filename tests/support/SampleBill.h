#pragma once

#include "MemoryRows.h"
#include "Report.h"

#include <QDir>
#include <QStringList>

// A bill as the bill record set gives it: two items, one of them at two rates, and the bill's
// figures on every row.
inline std::shared_ptr<MemoryRows> sampleBill(qint64 billNo = 4711)
{
    const QStringList columns = {"CompanyName",
                                 "CompanyAddress1",
                                 "CompanyAddress2",
                                 "CompanyAddress3",
                                 "billno",
                                 "bdate",
                                 "btime",
                                 "persons",
                                 "iname",
                                 "qty",
                                 "rate",
                                 "amount",
                                 "amount1",
                                 "stax",
                                 "tno",
                                 "disc",
                                 "discper",
                                 "ref",
                                 "cucode",
                                 "cuname",
                                 "addr",
                                 "addr1",
                                 "phone",
                                 "email",
                                 "addamt",
                                 "addper",
                                 "ttime",
                                 "ref1",
                                 "KOTNo",
                                 "KOTLabel",
                                 "CustomerLines",
                                 "BillGross",
                                 "BillTax",
                                 "BillDiscount",
                                 "BillAddOn",
                                 "BillRoundOff",
                                 "BillCharged"};
    auto rows = std::make_shared<MemoryRows>(columns);
    const auto line = [&](const QString &item, double qty, double rate, double stax, double disc) {
        rows->append({"Hotel Blue Lotus",
                      "12 Beach Road",
                      "Kochi",
                      "Kerala",
                      billNo,
                      "2024-03-05",
                      "19:45:10",
                      3,
                      item,
                      qty,
                      rate,
                      0.0,
                      qty * rate,
                      stax,
                      "T4",
                      disc,
                      10.0,
                      "",
                      0,
                      "CASH",
                      "",
                      "",
                      "",
                      "",
                      2.0,
                      1.0,
                      "19:00:00",
                      "",
                      17,
                      "KOT 17",
                      "",
                      225.0,
                      11.25,
                      22.5,
                      6.0,
                      0.25,
                      220.0});
    };
    line("Masala Dosa", 2, 60, 6.0, 12.0);   // 120.00
    line("Filter Coffee", 3, 25, 3.75, 7.5); // 75.00
    line("Filter Coffee", 1, 30, 1.5, 3.0);  // 30.00 at another rate
    return rows;
}

// amount + amount1 + stax - disc + addamt over the three lines, rounded to a whole number as
// the counter shows it: 225 + 11.25 - 22.5 + 6 = 219.75, with a round-off of 0.25
inline QString sampleBillTotal()
{
    return QStringLiteral("220.00");
}

// The shipped bill layout filled with the sample bill, printing to a PDF file, not a printer.
inline std::shared_ptr<Report> sampleBillReport(const QString &pdf)
{
    auto report = Report::open(QDir(qEnvironmentVariable("ORVAN_BIN_DIR")).filePath("Bill.rpt"));
    report->setData(sampleBill(125));
    report->setPrintToFile(pdf);
    return report;
}
