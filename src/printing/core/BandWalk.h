#pragma once

#include "ReportExpression.h"

#include <QList>

class Band;
class ReportBands;
class ReportValues;
struct ReportLayout;

// Where a walk through the report's body stands: the band it prints next and the row and
// groups it prints for. Small and copied freely: a page remembers the step it starts with.
struct BandStep
{
    enum class Kind { ReportHeader, GroupHeader, Detail, GroupFooter, ReportFooter, End };

    Kind kind = Kind::ReportHeader;
    int level = 0; // of a group header or footer, outermost 0
    int row = -1;
    QList<int> groupStart; // per level, outermost first: the rows [start, end) of the group
    QList<int> groupEnd;

    bool operator==(const BandStep &other) const = default;
};

// The report's body band after band in print order: the report header, then for every row the
// headers of the groups that start there, its detail band and the footers of the groups that
// end there, then the report footer. Rows come ordered by the group fields; a group ends where
// its field's value changes (or its outer group ends).
class BandWalk
{
public:
    // Throws ReportError (UnknownField) for a group field the data lacks.
    BandWalk(const ReportLayout &layout, const ReportBands &bands, const ReportValues &values);

    BandStep first() const;
    BandStep next(const BandStep &step) const;

    const Band *band(const BandStep &step) const;
    ReportExpression::Scope scope(const BandStep &step) const;
    // The rows printed once the step's band is: every row up to this one.
    int rowsDone(const BandStep &step) const;

private:
    BandStep enterRow(int row, int fromLevel, BandStep step) const;
    QString key(int level, int row) const;

    const ReportBands &m_bands;
    const ReportValues &m_values;
    QList<int> m_groupSlots;
    int m_rowCount = 0;
};
