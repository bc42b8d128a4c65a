#pragma once

#include "ExportPeriod.h"

#include <QWidget>

#include <optional>

class QLineEdit;

// The two date boxes of the export screens, "Date From" (txtFields(4)) and "To" (txtFields(5)),
// both today when the screen opens, typed as dd/mm/yyyy.
class PeriodBoxes : public QWidget
{
    Q_OBJECT
public:
    explicit PeriodBoxes(QWidget *parent = nullptr);

    QLineEdit *fromBox() const { return m_from; }
    QLineEdit *toBox() const { return m_to; }

    // The period typed; when a box holds no date, says so and puts the cursor in that box.
    std::optional<ExportPeriod> period() const;

private:
    QLineEdit *m_from;
    QLineEdit *m_to;
};
