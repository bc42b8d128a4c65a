#include "BillRules.h"

BillRules::BillRules(const BillSettings &settings)
    : m_settings(settings)
{}

Money BillRules::taxBase(Money nonTaxable, Money taxable) const
{
    return m_settings.taxOnAllItems ? nonTaxable + taxable : taxable;
}

bool BillRules::isTaxed(Money base, qint64 persons) const
{
    if (persons < 1)
        return false;
    // base / persons > threshold, without dividing: exact for every amount.
    return base.units() > m_settings.perPerson * persons * Money::Scale;
}

BillRules::PanelFigures BillRules::panel(Money nonTaxable,
                                         Money taxable,
                                         qint64 persons,
                                         Money discountPercent,
                                         Money addOnPercent,
                                         Money previousTax) const
{
    PanelFigures figures;
    const Money gross = nonTaxable + taxable;
    figures.discount = gross.percent(discountPercent);
    figures.addOn = gross.percent(addOnPercent);
    if (persons < 1) {
        figures.tax = previousTax;
    } else {
        const Money base = taxBase(nonTaxable, taxable);
        figures.tax = isTaxed(base, persons) ? (base - figures.discount).percent(m_settings.taxRate)
                                             : Money();
    }
    figures.total = total(nonTaxable, taxable, figures.tax, figures.discount, figures.addOn);
    return figures;
}

qint64 BillRules::total(Money nonTaxable, Money taxable, Money tax, Money discount, Money addOn)
{
    return (nonTaxable + taxable + tax - discount + addOn).roundedWhole();
}

BillRules::PanelFigures BillRules::panel(const QList<OrderLine> &lines,
                                         qint64 persons,
                                         Money discountPercent,
                                         Money addOnPercent,
                                         Money previousTax) const
{
    if (persons < 1) {
        Money nonTaxable;
        Money taxable;
        for (const OrderLine &line : lines) {
            nonTaxable += line.nonTaxableAmount();
            taxable += line.taxableAmount();
        }
        return panel(nonTaxable, taxable, persons, discountPercent, addOnPercent, previousTax);
    }
    const BillFigures bill = figures(lines, persons, discountPercent, addOnPercent);
    return {bill.discount, bill.tax, bill.addOn, bill.charged().roundedWhole()};
}

bool BillRules::isTaxed(const QList<OrderLine> &lines, qint64 persons) const
{
    Money nonTaxable;
    Money taxable;
    for (const OrderLine &line : lines) {
        nonTaxable += line.nonTaxableAmount();
        taxable += line.taxableAmount();
    }
    return isTaxed(taxBase(nonTaxable, taxable), persons);
}

BillFigures BillRules::figures(const QList<OrderLine> &lines,
                               qint64 persons,
                               Money discountPercent,
                               Money addOnPercent) const
{
    const bool taxed = isTaxed(lines, persons);
    BillFigures figures;
    for (const OrderLine &line : lines) {
        if (!line.hasItem() || !line.quantity || !line.rate)
            continue;
        const RowValues values
            = row(*line.quantity, *line.rate, line.taxable, discountPercent, addOnPercent, taxed);
        figures.nonTaxable += values.amount;
        figures.taxable += values.amount1;
        figures.tax += values.stax;
        figures.discount += values.disc;
        figures.addOn += values.addamt;
    }
    return figures;
}

BillRules::RowValues BillRules::row(Money quantity,
                                    Money rate,
                                    bool taxableItem,
                                    Money discountPercent,
                                    Money addOnPercent,
                                    bool billTaxed) const
{
    RowValues values;
    const Money value = quantity.times(rate);
    (taxableItem ? values.amount1 : values.amount) = value;
    values.disc = value.percent(discountPercent);
    values.addamt = value.percent(addOnPercent);
    if (billTaxed) {
        const Money base = m_settings.taxOnAllItems ? value : values.amount1;
        values.stax = (base - values.disc).percent(m_settings.taxRate);
    }
    return values;
}
