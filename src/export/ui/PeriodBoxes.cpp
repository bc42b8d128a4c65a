#include "PeriodBoxes.h"

#include "Clock.h"
#include "Dialogs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

QLineEdit *dateBox(const QString &name, QWidget *parent)
{
    auto *box = new QLineEdit(Clock::today().toString(QStringLiteral("dd/MM/yyyy")), parent);
    box->setObjectName(name);
    box->setMaxLength(10);
    box->setFixedWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 16);
    return box;
}

void addBox(QHBoxLayout *row, const QString &caption, QLineEdit *box)
{
    auto *label = new QLabel(caption);
    label->setBuddy(box);
    row->addWidget(label);
    row->addWidget(box);
}

} // namespace

PeriodBoxes::PeriodBoxes(QWidget *parent)
    : QWidget(parent)
    , m_from(dateBox(QStringLiteral("txtFields(4)"), this))
    , m_to(dateBox(QStringLiteral("txtFields(5)"), this))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    addBox(row, QStringLiteral("Date From"), m_from);
    row->addSpacing(12);
    addBox(row, QStringLiteral("To"), m_to);
}

std::optional<ExportPeriod> PeriodBoxes::period() const
{
    for (QLineEdit *box : {m_from, m_to}) {
        if (!ExportPeriod::readDate(box->text()).isValid()) {
            Dialogs::message(QStringLiteral("Please enter the date as dd/mm/yyyy."));
            box->setFocus();
            box->selectAll();
            return std::nullopt;
        }
    }
    return ExportPeriod::fromText(m_from->text(), m_to->text());
}
