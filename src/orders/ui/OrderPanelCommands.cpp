#include "OrderPanel.h"

#include "BillPreparation.h"
#include "BillPrinting.h"
#include "Command.h"
#include "DbError.h"
#include "Dialogs.h"
#include "LineGrid.h"
#include "Numbers.h"
#include "OrderBook.h"
#include "StayraLink.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

void OrderPanel::updateLines()
{
    const LineGridLayout &columns = m_grid->lineLayout();
    QList<OrderBook::NewLine> lines;
    QStringList unknown;
    try {
        OrderBook book(m_db);
        for (const QStringList &row : m_grid->rows()) {
            const QString name = row.value(columns.itemColumn - 1).trimmed();
            if (name.isEmpty())
                continue; // a cleared item name drops the line
            const std::optional<qint64> item = book.itemCodeByName(name);
            if (!item) {
                unknown << name;
                continue;
            }
            lines.append({*item,
                          Money::fromText(row.value(columns.quantityColumn - 1)),
                          Money::fromText(row.value(columns.rateColumn - 1))});
        }
        if (!unknown.isEmpty()) {
            Dialogs::message(QStringLiteral("These items are not in the item master: %1. Choose "
                                            "them from the list or clear them; nothing was saved.")
                                 .arg(unknown.join(QLatin1String(", "))));
            return;
        }
        book.replaceLines(m_tableCode,
                          Numbers::leadingWhole(m_persons->text()),
                          lines,
                          m_kotNo->text());
    } catch (const DbError &error) {
        Command::showFailure(error);
        return;
    }
    emit ordersChanged();
    closePanel();
}

void OrderPanel::deleteLine()
{
    m_grid->removeSelectedRow();
}

QWidget *OrderPanel::fieldWidget(int field) const
{
    switch (BillPreparation::Field(field)) {
    case BillPreparation::Field::BillNumber:
        return m_billNumber;
    case BillPreparation::Field::Date:
        return m_date;
    case BillPreparation::Field::Persons:
        return m_persons;
    case BillPreparation::Field::Account:
        return m_account;
    case BillPreparation::Field::Reference:
        return m_reference;
    case BillPreparation::Field::None:
        break;
    }
    return nullptr;
}

void OrderPanel::prepareBill()
{
    BillRequest request;
    request.tableCode = m_tableCode;
    request.billNumber = m_billNumber->text();
    request.date = m_date->text();
    request.persons = m_persons->text();
    request.credit = m_credit->isChecked();
    if (m_account->currentIndex() >= 0 && !m_account->currentText().isEmpty())
        request.account = m_account->currentData().toLongLong();
    request.customerName = m_customerName->text();
    request.reference = m_reference->text();
    request.kotNo = m_kotNo->text();
    request.discountPercent = m_discountPercent->text();
    request.addOnPercent = m_addPercent->text();
    request.tableTime = m_tableTime->text();

    BillPreparation::Outcome outcome;
    try {
        outcome = BillPreparation(m_db, BillSettings::current()).prepare(request);
    } catch (const DbError &error) {
        Command::showFailure(error);
        return;
    }
    if (!outcome.refusal.isEmpty()) {
        Dialogs::message(outcome.refusal,
                         QString(),
                         outcome.critical ? Dialogs::Icon::Critical : Dialogs::Icon::None);
        if (QWidget *field = fieldWidget(int(outcome.field)))
            field->setFocus();
        return;
    }
    m_grid->setLines({});
    emit ordersChanged();
    // A bill that could not be printed is stored all the same; the panel stays with the
    // message, as the cashier must know it did not print.
    if (outcome.stored
        && !BillPrinting::print(m_db,
                                outcome.billNumber,
                                InvoicePrintLog::Location::TransactionEntries))
        return;
    closePanel();
}

void OrderPanel::startTableChange()
{
    m_newTable->setCurrentIndex(-1);
    m_newTable->show();
    m_newTable->setFocus();
}

void OrderPanel::tableChangeDecided()
{
    m_newTable->hide();
    const bool yes = Dialogs::question(QStringLiteral("Update Table Change ? "));
    // Yes with no table chosen would move the order to no table at all: it counts as No.
    if (!yes || m_newTable->currentIndex() < 0)
        return;
    try {
        OrderBook(m_db).moveOrder(m_tableCode, m_newTable->currentData().toLongLong());
    } catch (const DbError &error) {
        Command::showFailure(error);
        return;
    }
    m_grid->setLines({});
    emit ordersChanged();
    closePanel();
}

void OrderPanel::lookUpGuest()
{
    applyGuestLookup();
}

bool OrderPanel::applyGuestLookup()
{
    if (!StayraLink::isRoom(m_tableName)) {
        m_discountPercent->setReadOnly(false);
        m_account->setEnabled(m_credit->isChecked());
        return true;
    }
    const StayraLink::Lookup lookup = StayraLink::findGuest(m_tableName);
    switch (lookup.status) {
    case StayraLink::Status::NotConfigured:
    case StayraLink::Status::Failed:
        Dialogs::message(StayraLink::failureMessage(lookup));
        return false;
    case StayraLink::Status::Found:
        m_customerName->setText(lookup.guestName);
        m_discountPercent->setText(Numbers::leadingNumberText(lookup.guestDiscount.format(4)));
        m_credit->setChecked(true);
        m_account->setCurrentIndex(m_account->findText(QStringLiteral("ROOM SERVICE")));
        m_discountPercent->setReadOnly(true);
        m_account->setEnabled(false);
        return true;
    case StayraLink::Status::NotFound:
        m_customerName->clear();
        m_discountPercent->setText(QStringLiteral("0"));
        m_account->setCurrentIndex(-1);
        Dialogs::message(QStringLiteral("Cannot find Guest Details in Stayra"));
        return true;
    }
    return true;
}
