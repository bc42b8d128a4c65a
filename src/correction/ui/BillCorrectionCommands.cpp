// The commands of Bill Correction: the edit with its guards, Update, Cancel, the deletions,
// Search and Print Bill.
#include "BillCorrectionScreen.h"

#include "AppState.h"
#include "BillEditGuard.h"
#include "BillPrinting.h"
#include "BillSnapshot.h"
#include "Clock.h"
#include "Command.h"
#include "ConfirmDelete.h"
#include "Dialogs.h"
#include "LineGrid.h"
#include "Numbers.h"
#include "OrderLinesModel.h"
#include "RetryWhileLocked.h"
#include "Rights.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

QString goneMessage(qint64 billNo)
{
    return QStringLiteral("Bill No. %1 is no longer stored: it was deleted at another counter.")
        .arg(billNo);
}

} // namespace

bool BillCorrectionScreen::isSuperUser() const
{
    return HasRight(AppState::instance().UserRights, QStringLiteral(" SU"));
}

qint64 BillCorrectionScreen::shownBillNo() const
{
    return cursor()->value(QStringLiteral("billno")).toLongLong();
}

bool BillCorrectionScreen::runCorrection(const std::function<void()> &command) const
{
    try {
        command();
        return true;
    } catch (const DbError &error) {
        if (IsLockedError(error))
            Dialogs::message(QStringLiteral("Another program is writing to the data file (%1), "
                                            "so nothing was changed. Try again in a moment.")
                                 .arg(error.description()));
        else
            showFailure(error);
        return false;
    }
}

void BillCorrectionScreen::goToBill(qint64 billNo)
{
    Command::run(
        [&] {
            // No such bill: the screen is left with no current bill, without a word.
            if (!cursor()->moveToBookmark(billNo))
                cursor()->moveTo(cursor()->recordCount());
        },
        Command::Form::DescriptionOnly);
}

void BillCorrectionScreen::showDrillDown(qint64 billNo)
{
    if (isEditing()) {
        Dialogs::message(QStringLiteral("Bill No. %1 is being corrected: finish with Update or "
                                        "Cancel before opening Bill No. %2.")
                             .arg(shownBillNo())
                             .arg(billNo));
        return;
    }
    goToBill(billNo);
}

void BillCorrectionScreen::leaveRemovedBill()
{
    Command::run(
        [this] {
            cursor()->dropCurrent();
            cursor()->moveNext();
            if (cursor()->isEOF() && !cursor()->isEmpty())
                cursor()->moveLast();
        },
        Command::Form::DescriptionOnly);
}

void BillCorrectionScreen::showStoredBill()
{
    bool stored = false;
    Command::run([&] { stored = BillSnapshot(m_db).holds(shownBillNo()); },
                 Command::Form::DescriptionOnly);
    if (stored)
        cursor()->reloadCurrent();
    else
        leaveRemovedBill();
}

void BillCorrectionScreen::editRecord()
{
    if (!cursor()->hasCurrent()) {
        RecordEditor::editRecord(); // says there is none
        return;
    }
    const qint64 billNo = shownBillNo();
    StoredBill stored;
    if (!runCorrection([&] { stored = m_correction.read(billNo); }))
        return;
    if (!stored.isEmpty()) {
        // The guards go by the bill as stored now: the hotel may have taken it over since.
        switch (BillEditGuard::mayEdit(isSuperUser(),
                                       QDate::fromString(stored.header.date.left(10), Qt::ISODate),
                                       Clock::today(),
                                       stored.header.postedStayra)) {
        case BillEditGuard::Verdict::NotToday:
            return;
        case BillEditGuard::Verdict::Posted:
            Dialogs::message(BillEditGuard::postedEditRefusal());
            return;
        case BillEditGuard::Verdict::ConfirmPosted:
            if (!Dialogs::question(BillEditGuard::postedEditQuestion()))
                return;
            break;
        case BillEditGuard::Verdict::Allowed:
            break;
        }
        if (!runCorrection([&] { m_base = m_correction.startEdit(billNo); }))
            return;
    }
    if (stored.isEmpty() || m_base.isEmpty()) {
        Dialogs::message(goneMessage(billNo));
        leaveRemovedBill();
        return;
    }
    cursor()->reloadCurrent(); // the header and the lines as the edit found them
    RecordEditor::editRecord();
}

BillEdit BillCorrectionScreen::currentEdit() const
{
    BillEdit edit;
    edit.billNo = shownBillNo();
    edit.date = field(1)->text();
    edit.time = field(4)->text();
    edit.persons = field(2)->text();
    edit.discountPercent = field(3)->text();
    edit.addOnPercent = field(5)->text();
    edit.reference = field(6)->text();
    edit.kotNo = field(7)->text();
    edit.tableTime = cursor()->value(QStringLiteral("ttime")).toString();
    if (m_table->currentIndex() >= 0)
        edit.table = m_table->currentData().toLongLong();
    if (m_customer->currentIndex() >= 0)
        edit.customer = m_customer->currentData().toLongLong();
    for (int row = 1; row <= m_lines->lineRows(); ++row)
        edit.lines << m_lines->line(row);
    return edit;
}

void BillCorrectionScreen::showRefusal(const BillRefusal &refusal)
{
    Dialogs::message(refusal.message,
                     QString(),
                     refusal.critical ? Dialogs::Icon::Critical : Dialogs::Icon::None);
    QWidget *target = nullptr;
    switch (refusal.field) {
    case BillField::Date:
        target = field(1);
        break;
    case BillField::Time:
        target = field(4);
        break;
    case BillField::Persons:
        target = field(2);
        break;
    case BillField::DiscountPercent:
        target = field(3);
        break;
    case BillField::AddOnPercent:
        target = field(5);
        break;
    case BillField::Reference:
        target = field(6);
        break;
    case BillField::Table:
        target = m_table;
        break;
    case BillField::Customer:
        target = m_customer;
        break;
    case BillField::Lines:
        m_grid->disarmFirstEntry();
        m_grid->selectCell(refusal.row, m_lines->layout().itemColumn());
        target = m_grid;
        break;
    case BillField::None:
        break;
    }
    if (!target)
        return;
    target->setFocus();
    if (auto *box = qobject_cast<QLineEdit *>(target))
        box->selectAll();
}

void BillCorrectionScreen::updateRecord()
{
    if (!isEditing())
        return;
    const qint64 billNo = shownBillNo();
    BillCorrection::UpdateOutcome outcome;
    if (!runCorrection([&] {
            // The settings are read at the moment of use: a tax rate saved meanwhile applies.
            const BillSettings &settings = BillSettings::refresh();
            const BillEditCheck::Result check = BillEditCheck::read(currentEdit(),
                                                                    m_base.header,
                                                                    settings,
                                                                    isSuperUser());
            if (check.refusal)
                outcome.refusal = check.refusal;
            else
                outcome = m_correction.update(check.bill, m_base, settings);
        }))
        return; // nothing written; the correction stays on the screen to try again
    if (outcome.refusal) {
        showRefusal(*outcome.refusal);
        return;
    }
    m_base = {};
    returnToBrowse();
    if (outcome.changedElsewhere) {
        Dialogs::message(QStringLiteral("Bill No. %1 was changed at another counter since this "
                                        "edit began, so nothing of it was saved. It is shown as "
                                        "it is stored now; edit it again.")
                             .arg(billNo));
        showStoredBill();
        return;
    }
    cursor()->reloadCurrent();
    focusCommand(QStringLiteral("cmdEdit"));
}

void BillCorrectionScreen::cancelEdit()
{
    // The modibill copy stays, and so do the lines deleted during the edit.
    m_base = {};
    RecordEditor::cancelEdit();
    focusCommand(QStringLiteral("cmdEdit"));
}

void BillCorrectionScreen::deleteLine()
{
    const int row = m_grid->selectedRow();
    if (!isEditing() || row < 1 || row > m_lines->lineRows() || m_lines->line(row).isBlank())
        return;
    if (!ConfirmDelete())
        return;
    const OrderLine line = m_lines->line(row);
    if (line.isStored()) {
        auto deletion = BillCorrection::LineDeletion::Gone;
        if (!runCorrection([&] { deletion = m_correction.deleteLine(m_base, line.lineCode); }))
            return;
        if (deletion == BillCorrection::LineDeletion::LastLine) {
            Dialogs::message(QStringLiteral("This is the only line of Bill No. %1. To remove the "
                                            "bill, cancel the edit and delete the bill.")
                                 .arg(shownBillNo()));
            return;
        }
        if (deletion == BillCorrection::LineDeletion::Gone) {
            Dialogs::message(QStringLiteral("This line is no longer stored: the bill was changed "
                                            "at another counter. Cancel shows it as it is now."));
            return;
        }
    }
    m_grid->removeSelectedRow();
}

void BillCorrectionScreen::deleteRecord()
{
    if (!cursor()->hasCurrent()) {
        RecordEditor::deleteRecord(); // says there is none
        return;
    }
    if (cursor()->value(QStringLiteral("PostedStayra")).toLongLong() != 0) {
        Dialogs::message(BillEditGuard::postedDeleteRefusal());
        return;
    }
    if (!ConfirmDelete())
        return;
    const qint64 billNo = shownBillNo();
    auto deletion = BillCorrection::BillDeletion::Gone;
    if (!runCorrection([&] { deletion = m_correction.deleteBill(billNo); }))
        return;
    if (deletion == BillCorrection::BillDeletion::Posted) {
        Dialogs::message(BillEditGuard::postedDeleteRefusal());
        showStoredBill();
        return;
    }
    if (deletion == BillCorrection::BillDeletion::Gone)
        Dialogs::message(goneMessage(billNo));
    leaveRemovedBill();
}

void BillCorrectionScreen::refreshRecords()
{
    loadCatalogue();
    RecordEditor::refreshRecords();
}

void BillCorrectionScreen::searchRecords()
{
    const QString answer = Dialogs::input(QStringLiteral("Bill No. ?"), QStringLiteral("Bill No."));
    if (!answer.isEmpty())
        goToBill(Numbers::leadingWhole(answer));
}

void BillCorrectionScreen::printBill()
{
    if (cursor()->hasCurrent())
        BillPrinting::print(m_db, shownBillNo(), InvoicePrintLog::Location::BillCorrection);
}
