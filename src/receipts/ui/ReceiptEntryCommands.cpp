#include "ReceiptEntryScreen.h"

#include "Clock.h"
#include "Command.h"
#include "ConfirmDelete.h"
#include "Dialogs.h"
#include "DrillDownRequest.h"
#include "Numbers.h"
#include "ReceiptLinesModel.h"
#include "ReceiptLinesView.h"
#include "ReceiptPrinting.h"
#include "ReceiptRules.h"
#include "ReceiptStore.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

std::optional<qint64> chosenParty(const QComboBox *list)
{
    if (list->currentIndex() < 0)
        return std::nullopt;
    return list->currentData().toLongLong();
}

void chooseParty(QComboBox *list, qint64 code)
{
    list->setCurrentIndex(list->findData(code));
}

} // namespace

void ReceiptEntryScreen::start()
{
    loadParties();
    proposeNextCode();
    m_shownCode = referenceCode();
    m_date->setText(ReceiptRules::dateText(Clock::today()));
    m_time->setText(ReceiptRules::timeText(Clock::time()));
    RecalcTotal();
    // A drill-down left for this screen opens it on that receipt, once.
    if (const qint64 code = DrillDownRequest::instance().takeCode(); code != 0) {
        m_reference->setText(QString::number(code));
        openReceipt(code);
        m_reference->setEnabled(false);
    }
}

void ReceiptEntryScreen::loadParties()
{
    Command::run([this] {
        const QList<Party> parties = ReceiptStore(m_db).parties();
        for (QComboBox *list : {m_paymentMode, m_receivedFrom}) {
            list->clear();
            for (const Party &party : parties)
                list->addItem(party.name, party.code);
            list->setCurrentIndex(-1);
        }
    });
}

qint64 ReceiptEntryScreen::referenceCode() const
{
    return Numbers::leadingWhole(m_reference->text());
}

void ReceiptEntryScreen::proposeNextCode()
{
    Command::run([this] { m_reference->setText(QString::number(ReceiptStore(m_db).nextCode())); });
}

void ReceiptEntryScreen::referenceEntered()
{
    // The box always proposes the next free code; another one typed opens that receipt.
    proposeNextCode();
    m_reference->selectAll();
}

void ReceiptEntryScreen::referenceLeft()
{
    const qint64 code = referenceCode();
    if (!m_lines->hasUnsavedLines()) {
        openReceipt(code);
        return;
    }
    if (code == m_shownCode)
        return; // still the receipt being entered: its lines stay
    if (!Dialogs::question(QStringLiteral("The lines of receipt %1 are not saved yet and will "
                                          "be dropped. Open receipt %2 ?")
                               .arg(m_shownCode)
                               .arg(code))) {
        m_reference->setText(QString::number(m_shownCode));
        return;
    }
    openReceipt(code);
}

void ReceiptEntryScreen::openReceipt(qint64 code)
{
    Command::run([&] {
        const std::optional<Receipt> receipt = ReceiptStore(m_db).load(code);
        if (receipt)
            showReceipt(*receipt);
        else
            startNewReceipt();
        m_shownCode = code;
    });
    RecalcTotal();
    loadPendingBills();
}

void ReceiptEntryScreen::showReceipt(const Receipt &receipt)
{
    m_date->setText(ReceiptRules::dateText(receipt.date));
    m_time->setText(receipt.time.isValid() ? ReceiptRules::timeText(receipt.time)
                                           : receipt.storedTime);
    chooseParty(m_paymentMode, receipt.paymentMode);
    chooseParty(m_receivedFrom, receipt.receivedFrom);
    m_amount->setText(receipt.amount.format(2));
    m_remark->setText(receipt.remark);
    m_lines->setLines(receipt.lines);
}

void ReceiptEntryScreen::startNewReceipt()
{
    // The amount and the two parties stay: the next receipt is often from the same party.
    m_date->setText(ReceiptRules::dateText(Clock::today()));
    m_remark->clear();
    m_chosenBill->clear();
    m_time->setText(ReceiptRules::timeText(Clock::time()));
    m_lines->clear();
}

void ReceiptEntryScreen::loadPendingBills()
{
    m_billNo->clear();
    const std::optional<qint64> party = chosenParty(m_receivedFrom);
    if (!party)
        return;
    Command::run([&] {
        for (qint64 billNo : ReceiptStore(m_db).pendingBills(*party))
            m_billNo->addItem(QString::number(billNo), billNo);
    });
    m_billNo->setCurrentIndex(-1);
}

void ReceiptEntryScreen::clearBillPanel()
{
    m_bill.reset();
    for (QLineEdit *box : {m_table, m_billDate, m_billTime, m_customerName, m_regNo, m_due})
        box->clear();
    m_add->setEnabled(false);
}

void ReceiptEntryScreen::billNumberChanged()
{
    clearBillPanel();
    const qint64 billNo = Numbers::leadingWhole(m_chosenBill->text());
    const std::optional<qint64> party = chosenParty(m_receivedFrom);
    if (billNo == 0 || !party)
        return;
    Command::run([&] { m_bill = ReceiptStore(m_db).pendingBill(*party, billNo); });
    if (!m_bill)
        return;
    m_billDate->setText(ReceiptRules::dateText(m_bill->date));
    m_billTime->setText(m_bill->time.toString(QStringLiteral("HH:mm")));
    m_customerName->setText(m_bill->customerName);
    m_table->setText(m_bill->table);
    m_regNo->setText(QString::number(m_bill->billNo));
    m_due->setText(m_bill->due.format(2));
    m_add->setEnabled(true);
}

void ReceiptEntryScreen::addLine()
{
    if (!m_bill)
        return;
    Money amount;
    const ReceiptRefusal refusal = ReceiptRules::checkLine(*m_bill,
                                                           m_due->text(),
                                                           m_lines->enteredFor(m_bill->billNo),
                                                           &amount);
    if (refusal.isRefused()) {
        showRefusal(refusal);
        return;
    }
    m_lines->append({0, referenceCode(), m_bill->billNo, m_bill->billNo, amount});
    RecalcTotal();
    m_grid->scrollToBottom();
    m_billNo->setCurrentIndex(-1);
    m_billNo->clearEditText();
    clearBillPanel();
    m_billNo->setFocus(Qt::TabFocusReason);
}

void ReceiptEntryScreen::RecalcTotal()
{
    m_total->setText(m_lines->total().format(2));
    updateSaveButton();
}

void ReceiptEntryScreen::updateSaveButton()
{
    m_save->setEnabled(ReceiptRules::saveAllowed(m_lines->total(), m_amount->text()));
}

ReceiptDraft ReceiptEntryScreen::draft() const
{
    ReceiptDraft draft;
    draft.reference = m_reference->text();
    draft.date = m_date->text();
    draft.time = m_time->text();
    draft.paymentMode = chosenParty(m_paymentMode);
    draft.receivedFrom = chosenParty(m_receivedFrom);
    draft.amount = m_amount->text();
    draft.remark = m_remark->text();
    draft.lines = m_lines->lines();
    return draft;
}

QWidget *ReceiptEntryScreen::fieldWidget(ReceiptField field) const
{
    switch (field) {
    case ReceiptField::Reference:
        return m_reference;
    case ReceiptField::Date:
        return m_date;
    case ReceiptField::Time:
        return m_time;
    case ReceiptField::PaymentMode:
        return m_paymentMode;
    case ReceiptField::ReceivedFrom:
        return m_receivedFrom;
    case ReceiptField::Amount:
        return m_amount;
    case ReceiptField::BillNo:
        return m_billNo;
    case ReceiptField::DueAmount:
        return m_due;
    case ReceiptField::None:
        break;
    }
    return nullptr;
}

void ReceiptEntryScreen::showRefusal(const ReceiptRefusal &refusal)
{
    Dialogs::message(refusal.message);
    QWidget *field = fieldWidget(refusal.field);
    // The reference box proposes a new code when it receives the focus: not for a refusal.
    if (!field || field == m_reference || !field->isEnabled())
        return;
    field->setFocus(Qt::TabFocusReason);
    if (auto *box = qobject_cast<QLineEdit *>(field))
        box->selectAll(); // ready to be typed over
}

void ReceiptEntryScreen::saveReceipt()
{
    Receipt receipt;
    ReceiptRefusal refusal = ReceiptRules::check(draft(), &receipt);
    if (refusal.isRefused()) {
        showRefusal(refusal);
        return;
    }
    try {
        const ReceiptStore store(m_db);
        const bool existing = store.exists(receipt.code);
        if (existing
            && !Dialogs::question(QStringLiteral("Bill already exists.. Update Upper Details ? ")))
            return;
        refusal = store.save(receipt,
                             existing ? ReceiptStore::SaveMode::Existing
                                      : ReceiptStore::SaveMode::New);
        if (refusal.isRefused()) {
            showRefusal(refusal);
            return;
        }
        m_lines->clear();
        RecalcTotal();
        loadPendingBills();
        Dialogs::message(QStringLiteral("Bill Update Successfull .."));
        m_shownCode = receipt.code;
        if (!existing) {
            m_print->setFocus(Qt::OtherFocusReason);
            return;
        }
        // The next free code, never the next number up, which may be another party's receipt
        // for Print and Delete to act on; the next receipt starts when the cashier leaves the box.
        proposeNextCode();
        m_reference->setFocus(Qt::TabFocusReason);
    } catch (const DbError &error) {
        // The screen keeps the receipt, so the cashier can save it again.
        Dialogs::message(Command::failureText(error)
                         + QStringLiteral("\nNothing of this receipt was saved; the screen keeps "
                                          "it, so you can save it again."));
    }
}

void ReceiptEntryScreen::deleteLine()
{
    const int row = m_grid->currentIndex().row();
    if (row < 0 || row >= m_lines->rowCount()) {
        Dialogs::message(QStringLiteral("Cannot Select row to delete ..."));
        return;
    }
    if (!m_delete->isEnabled()) {
        Dialogs::message(QStringLiteral("You are not allowed to delete."));
        return;
    }
    if (!ConfirmDelete())
        return;
    const ReceiptLine line = m_lines->line(row);
    if (!line.isStored()) {
        // Entered since the receipt was opened: it only leaves the grid.
        m_lines->removeLine(row);
        RecalcTotal();
        m_grid->setFocus();
        return;
    }
    Command::run([&] {
        const bool deleted = ReceiptStore(m_db).deleteLine(line.receiptCode, line.lineId);
        m_lines->removeLine(row);
        RecalcTotal();
        loadPendingBills();
        Dialogs::message(deleted ? QStringLiteral("Record Successfully Deleted ...")
                                 : QStringLiteral("The line was no longer in the data file; it "
                                                  "is taken off the screen."));
    });
    m_grid->setFocus();
}

void ReceiptEntryScreen::deleteReceipt()
{
    if (!Dialogs::question(QStringLiteral("Confirm Delete ?")))
        return;
    const qint64 code = referenceCode();
    Command::run([&] {
        const bool deleted = ReceiptStore(m_db).deleteReceipt(code);
        m_lines->clear();
        RecalcTotal();
        loadPendingBills();
        Dialogs::message(deleted ? QStringLiteral("Bill Successfully Deleted")
                                 : QStringLiteral("Receipt %1 was not saved; its lines are "
                                                  "cleared from the screen.")
                                       .arg(code));
    });
}

void ReceiptEntryScreen::printReceipt()
{
    ReceiptPrinting::print(m_db, referenceCode());
}
