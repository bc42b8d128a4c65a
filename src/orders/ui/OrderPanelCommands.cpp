// The order panel's commands: each writes what the panel shows, by line code, and only while the
// stored order is still the one the panel read.
#include "OrderPanel.h"

#include "BillPreparation.h"
#include "BillPrinting.h"
#include "BillRequestCheck.h"
#include "Command.h"
#include "Dialogs.h"
#include "KitchenSettings.h"
#include "LineGrid.h"
#include "Numbers.h"
#include "OrderRanges.h"
#include "StayraLink.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

void OrderPanel::orderChangedElsewhere(OrderBook::OrderState state, const QString &whatHappened)
{
    QString message = state == OrderBook::OrderState::Gone
                          ? QStringLiteral(
                                "Table %1 was billed, moved or freed at another counter since its "
                                "order was shown here. %2")
                                .arg(m_tableName, whatHappened)
                          : QStringLiteral(
                                "The order of table %1 was changed at another counter since it "
                                "was shown here. %2 It is shown again as it is now; please make "
                                "your changes again.")
                                .arg(m_tableName, whatHappened);
    // Lines added at two counters merge; only a line changed at both is a conflict, named here.
    if (state == OrderBook::OrderState::Changed) {
        std::optional<OrderLine> line;
        Command::run([&] { line = OrderBook(m_db).conflictOf(currentEdit()); });
        if (line)
            message += QStringLiteral(" Changed at both counters: %1, quantity %2.")
                           .arg(line->itemName, line->quantity.value_or(Money()).format(3));
    }
    Dialogs::message(message);
    emit ordersChanged();
    // Shown again as stored, the bill's header as the cashier left it.
    Command::run([this] {
        const TableOrder order = OrderBook(m_db).order(m_tableCode);
        if (!order.occupied || order.lines.isEmpty()) {
            closePanel();
            return;
        }
        showOrder(order);
    });
}

bool OrderPanel::personsAreValid()
{
    if (OrderRanges::persons().read(m_persons->text()))
        return true;
    Dialogs::message(OrderRanges::persons().refusal(QStringLiteral("Persons")));
    m_persons->setFocus();
    return false;
}

void OrderPanel::updateLines()
{
    if (!personsAreValid())
        return;
    OrderBook::OrderState state = OrderBook::OrderState::AsRead;
    if (!Command::run([&] { state = OrderBook(m_db).saveChanges(currentEdit()); }))
        return;
    if (state != OrderBook::OrderState::AsRead) {
        orderChangedElsewhere(state, QStringLiteral("Nothing was saved."));
        return;
    }
    if (KitchenSettings::sendOnUpdate())
        makeTickets(false);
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
    case BillPreparation::Field::DiscountPercent:
        return m_discountPercent;
    case BillPreparation::Field::AddOnPercent:
        return m_addPercent;
    case BillPreparation::Field::None:
        break;
    }
    return nullptr;
}

BillBoxes OrderPanel::billBoxes() const
{
    BillBoxes boxes;
    boxes.billNumber = m_billNumber->text();
    boxes.proposedBillNumber = m_proposedBillNumber;
    boxes.date = m_date->text();
    boxes.persons = m_persons->text();
    boxes.credit = m_credit->isChecked();
    if (m_account->currentIndex() >= 0 && !m_account->currentText().isEmpty())
        boxes.account = m_account->currentData().toLongLong();
    boxes.customerName = m_customerName->text();
    boxes.reference = m_reference->text();
    boxes.kotNo = m_kotNo->text();
    boxes.discountPercent = m_discountPercent->text();
    boxes.addOnPercent = m_addPercent->text();
    boxes.tableTime = m_tableTime->text();
    return boxes;
}

void OrderPanel::prepareBill()
{
    BillPreparation::Outcome outcome;
    if (!Command::run([&] {
            const BillSettings &settings = BillSettings::current();
            const BillRequestCheck::Result read = BillRequestCheck::read(billBoxes(),
                                                                         currentEdit(),
                                                                         settings);
            // A box that does not read comes back as the billing library's refusals do.
            if (read.refusal)
                outcome.refusal = read.refusal;
            else
                outcome = BillPreparation(m_db, settings).prepare(read.request);
        }))
        return;
    if (outcome.orderState != OrderBook::OrderState::AsRead) {
        orderChangedElsewhere(outcome.orderState, QStringLiteral("Nothing was billed."));
        return;
    }
    if (const std::optional<BillPreparation::Refusal> &refusal = outcome.refusal) {
        Dialogs::message(refusal->message,
                         QString(),
                         refusal->critical ? Dialogs::Icon::Critical : Dialogs::Icon::None);
        if (QWidget *field = fieldWidget(int(refusal->field)))
            field->setFocus();
        return;
    }
    m_lines->setLines({});
    emit ordersChanged();
    // The bill is stored whatever the printer does: the panel closes as after a print, since
    // its table is free now, and a failure to print is explained.
    closePanel();
    if (outcome.linesLeft > 0)
        Dialogs::message(QStringLiteral("The order of table %1 changed at another counter while "
                                        "its bill was made: %2 line(s) not on the bill stay on "
                                        "the table.")
                             .arg(m_tableName)
                             .arg(outcome.linesLeft));
    if (outcome.stored) {
        const std::optional<DbError> failure
            = BillPrinting::tryPrint(m_db,
                                     outcome.billNumber,
                                     InvoicePrintLog::Location::TransactionEntries);
        if (failure)
            Dialogs::message(BillPrinting::notPrintedMessage(outcome.billNumber, *failure));
    }
}

void OrderPanel::startTableChange()
{
    m_newTable->setCurrentIndex(-1);
    m_newTable->show();
    m_newTable->setFocus();
}

void OrderPanel::tableChangeDecided()
{
    // The picker stays in view while the question names the move.
    m_decidingTableChange = true;
    const bool chosen = m_newTable->currentIndex() >= 0;
    QString question = QStringLiteral("Update Table Change ? ");
    if (chosen)
        question += QStringLiteral("\n\nThe order of %1 moves to %2.")
                        .arg(m_tableName, m_newTable->currentText());
    const bool yes = Dialogs::question(question);
    m_decidingTableChange = false;
    m_newTable->hide();
    // Yes with no table chosen would move the order to no table at all: it counts as No.
    if (!yes || !chosen || !personsAreValid())
        return;
    OrderBook::OrderState state = OrderBook::OrderState::AsRead;
    if (!Command::run([&] {
            state = OrderBook(m_db).moveOrder(currentEdit(), m_newTable->currentData().toLongLong());
        }))
        return;
    if (state != OrderBook::OrderState::AsRead) {
        orderChangedElsewhere(state, QStringLiteral("The order was not moved."));
        return;
    }
    m_lines->setLines({});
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
