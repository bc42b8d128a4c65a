#include "BandWalk.h"

#include "ReportBands.h"
#include "ReportError.h"
#include "ReportLayout.h"
#include "ReportValues.h"

BandWalk::BandWalk(const ReportLayout &layout, const ReportBands &bands, const ReportValues &values)
    : m_bands(bands)
    , m_values(values)
    , m_rowCount(values.rowCount())
{
    for (const ReportLayout::Group &group : layout.groups) {
        const int slot = values.slotOf(group.field, false);
        if (slot < 0) {
            throw ReportError(ReportError::UnknownField,
                              QStringLiteral("%1: the report's data has no field \"%2\"")
                                  .arg(layout.where(group.header), group.field));
        }
        m_groupSlots << slot;
    }
}

BandStep BandWalk::first() const
{
    BandStep step;
    step.groupStart.resize(m_groupSlots.size());
    step.groupEnd.resize(m_groupSlots.size());
    return step;
}

QString BandWalk::key(int level, int row) const
{
    return m_values.value(m_groupSlots[level], row).toString();
}

// The groups from the level on start at the row: each runs while its field keeps its value,
// within the group around it.
BandStep BandWalk::enterRow(int row, int fromLevel, BandStep step) const
{
    step.row = row;
    for (int level = fromLevel; level < m_groupSlots.size(); ++level) {
        const int outerEnd = level == 0 ? m_rowCount : step.groupEnd[level - 1];
        const QString value = key(level, row);
        int end = row + 1;
        while (end < outerEnd && key(level, end) == value)
            ++end;
        step.groupStart[level] = row;
        step.groupEnd[level] = end;
    }
    if (fromLevel < m_groupSlots.size()) {
        step.kind = BandStep::Kind::GroupHeader;
        step.level = fromLevel;
    } else {
        step.kind = BandStep::Kind::Detail;
    }
    return step;
}

BandStep BandWalk::next(const BandStep &step) const
{
    const int groups = int(m_groupSlots.size());
    BandStep following = step;
    switch (step.kind) {
    case BandStep::Kind::ReportHeader:
        if (m_rowCount == 0) {
            following.kind = BandStep::Kind::ReportFooter;
            following.row = -1;
            return following;
        }
        return enterRow(0, 0, step);
    case BandStep::Kind::GroupHeader:
        if (step.level + 1 < groups) {
            following.level = step.level + 1;
            return following;
        }
        following.kind = BandStep::Kind::Detail;
        return following;
    case BandStep::Kind::Detail:
        if (groups > 0 && step.groupEnd[groups - 1] == step.row + 1) {
            following.kind = BandStep::Kind::GroupFooter;
            following.level = groups - 1;
            return following;
        }
        if (step.row + 1 < m_rowCount) {
            following.row = step.row + 1;
            return following;
        }
        following.kind = BandStep::Kind::ReportFooter;
        return following;
    case BandStep::Kind::GroupFooter:
        if (step.level > 0 && step.groupEnd[step.level - 1] == step.row + 1) {
            following.level = step.level - 1;
            return following;
        }
        if (step.row + 1 < m_rowCount)
            return enterRow(step.row + 1, step.level, step);
        following.kind = BandStep::Kind::ReportFooter;
        return following;
    case BandStep::Kind::ReportFooter:
    case BandStep::Kind::End:
        following.kind = BandStep::Kind::End;
        return following;
    }
    return following;
}

const Band *BandWalk::band(const BandStep &step) const
{
    switch (step.kind) {
    case BandStep::Kind::ReportHeader:
        return m_bands.reportHeader();
    case BandStep::Kind::GroupHeader:
        return m_bands.groupHeader(step.level);
    case BandStep::Kind::Detail:
        return m_bands.detail();
    case BandStep::Kind::GroupFooter:
        return m_bands.groupFooter(step.level);
    case BandStep::Kind::ReportFooter:
        return m_bands.reportFooter();
    case BandStep::Kind::End:
        break;
    }
    return nullptr;
}

ReportExpression::Scope BandWalk::scope(const BandStep &step) const
{
    const int last = m_rowCount - 1;
    switch (step.kind) {
    case BandStep::Kind::ReportHeader:
        return {m_rowCount > 0 ? 0 : -1, 0, m_rowCount};
    case BandStep::Kind::GroupHeader:
        return {step.row, step.groupStart[step.level], step.groupEnd[step.level]};
    case BandStep::Kind::Detail:
        if (step.groupStart.isEmpty())
            return {step.row, 0, m_rowCount};
        return {step.row, step.groupStart.last(), step.groupEnd.last()};
    case BandStep::Kind::GroupFooter:
        return {step.groupEnd[step.level] - 1,
                step.groupStart[step.level],
                step.groupEnd[step.level]};
    case BandStep::Kind::ReportFooter:
    case BandStep::Kind::End:
        break;
    }
    return {last, 0, m_rowCount};
}

int BandWalk::rowsDone(const BandStep &step) const
{
    switch (step.kind) {
    case BandStep::Kind::ReportHeader:
        return 0;
    case BandStep::Kind::GroupHeader:
        return step.groupStart[step.level];
    case BandStep::Kind::Detail:
        return step.row + 1;
    case BandStep::Kind::GroupFooter:
        return step.groupEnd[step.level];
    case BandStep::Kind::ReportFooter:
    case BandStep::Kind::End:
        break;
    }
    return m_rowCount;
}
