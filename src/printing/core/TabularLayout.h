#pragma once

#include <QList>
#include <QPageLayout>
#include <QString>

#include <memory>

class Report;

// The layout of a report of columns, written from its definition so that a report screen need
// not write one by hand: the company name and heading (named texts CompanyName and Heading)
// and the column captions at the top of every page, a row per record, optional groups with
// their totals, the report's totals, and the print date and "Page n of N" at the foot of every
// page. The result is an ordinary layout text (Report::fromText), which can be saved and edited
// like any other.
//
//   TabularLayout daily(QStringLiteral("DailySale.rpt"));
//   daily.setPaper(QStringLiteral("A4"), QPageLayout::Landscape);
//   daily.addColumn({.field = "billno", .caption = "Bill No.", .width = 16,
//                    .alignment = Qt::AlignRight});
//   daily.addColumn({.field = "totamt", .caption = "Bill Amount", .width = 22,
//                    .alignment = Qt::AlignRight, .format = "######0.00", .total = true});
//   auto report = daily.report();
class TabularLayout
{
public:
    struct Column
    {
        QString field; // the record set's column, or an expression of columns
        QString caption;
        qreal width = 0; // millimetres; 0 shares what the others leave
        Qt::Alignment alignment = Qt::AlignLeft;
        QString format{}; // "######0.00", "dd/MM/yyyy", ...
        bool total = false;
    };

    struct Group
    {
        QString field{};
        QString heading{};      // printed when the group starts: "Date ${bdate:dd/MM/yyyy}"
        QString totalCaption{}; // beside the group's totals; empty: no totals row
    };

    explicit TabularLayout(QString fileName);

    void setPaper(const QString &paper, QPageLayout::Orientation orientation);
    void setFont(const QString &family, qreal points);
    void setMargins(qreal millimetres);
    void setTotalCaption(const QString &caption); // beside the report's totals; "Total"
    // A picture the screen sets by this name (Report::setPicture), at the top of the report.
    void addPicture(const QString &name, qreal heightMillimetres);
    void addColumn(const Column &column);
    void addGroup(const Group &group);

    QString text() const;
    std::shared_ptr<Report> report() const;

private:
    QString cell(const Column &column, const QString &text, const QString &style = {}) const;
    QString totalsRow(const QString &caption, const QString &rule) const;

    QString m_fileName;
    QString m_paper = QStringLiteral("A4");
    QPageLayout::Orientation m_orientation = QPageLayout::Portrait;
    QString m_fontFamily = QStringLiteral("DejaVu Sans");
    qreal m_fontSize = 9;
    qreal m_margins = 10;
    QString m_totalCaption = QStringLiteral("Total");
    QList<std::pair<QString, qreal>> m_pictures;
    QList<Column> m_columns;
    QList<Group> m_groups;
};
