#pragma once

#include "CellBand.h"

#include <QList>
#include <QStringList>

// The cells of a band filled for one row (or group, or page): their texts, and how each fits
// its cell; measured, ready to be painted or written as rich text.
class PreparedCells : public PreparedBand
{
public:
    PreparedCells(const CellBand &band,
                  const ReportValues &values,
                  const ReportExpression::Scope &scope);

    qreal cutBefore(qreal limit) const override;
    void paint(QPainter &painter, qreal top, qreal from, qreal to) const override;
    void writeRtf(RtfWriter &writer) const override;

private:
    qreal textHeight(const CellBand::Cell &cell, const QString &text, qreal &squeeze) const;
    qreal pictureHeight(const CellBand::Cell &cell, const QString &name) const;
    void paintCell(QPainter &painter,
                   const CellBand::Cell &cell,
                   int index,
                   qreal rowTop,
                   qreal rowHeight) const;
    void paintCutCell(QPainter &painter,
                      const CellBand::Cell &cell,
                      int index,
                      qreal rowTop,
                      qreal from,
                      qreal to) const;
    void drawLines(QPainter &painter,
                   const CellBand::Cell &cell,
                   const QString &text,
                   qreal rowTop,
                   qreal from,
                   qreal to) const;
    void paintRules(QPainter &painter, const CellBand::Row &row, qreal top, qreal bottom) const;

    const CellBand &m_band;
    QStringList m_texts;
    QList<qreal> m_squeeze; // per cell: 1 as it is, below 1 drawn narrower, 0 wrapped
    QList<qreal> m_rowTops;
};
