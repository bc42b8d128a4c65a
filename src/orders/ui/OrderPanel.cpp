#include "OrderPanel.h"

#include "BillRules.h"
#include "Clock.h"
#include "Command.h"
#include "DbError.h"
#include "Dialogs.h"
#include "LineGrid.h"
#include "Numbers.h"
#include "OrderLinesModel.h"
#include "Sql.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

QString numberText(const Money &value)
{
    // Percentages as a person writes them: 10, 12.5.
    return Numbers::leadingNumberText(value.format(4));
}

} // namespace

OrderPanel::OrderPanel(const QSqlDatabase &db, QWidget *parent)
    : QFrame(parent)
    , m_db(db)
    , m_lines(new OrderLinesModel(LineGridLayout::transactionEntries(), this))
{
    setObjectName(QStringLiteral("fraOrder"));
    setFrameShape(QFrame::StyledPanel);
    // Every line is billed at its item's master rate: a rate typed here would never be charged.
    m_lines->setRatesFixed(true);
    // In a small or tiled window the panel keeps its fields readable and scrolls instead.
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("scrOrder"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(buildContent());
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->addWidget(scroll);
    connect(m_lines, &OrderLinesModel::linesChanged, this, &OrderPanel::recompute);
    hide();
}

void OrderPanel::loadLists()
{
    Command::run([this] {
        const OrderBook book(m_db);
        m_lines->setCatalogue(book.catalogue());

        m_account->clear();
        QSqlQuery accounts = Sql::exec(m_db,
                                       QStringLiteral(
                                           "SELECT cucode, cuname FROM customer ORDER BY cuname"));
        while (accounts.next())
            m_account->addItem(accounts.value(1).toString(), accounts.value(0));
        m_account->setCurrentIndex(-1);

        m_newTable->clear();
        QSqlQuery tables = Sql::exec(m_db,
                                     QStringLiteral("SELECT tcode, tno FROM tabmast ORDER BY tno"));
        while (tables.next())
            m_newTable->addItem(tables.value(1).toString(), tables.value(0));
    });
}

void OrderPanel::startFromTablesOwnState()
{
    // Nothing of the bill before carries over: only this table's order and its guest count.
    m_settingFigures = true;
    for (QLineEdit *box : {m_discountPercent, m_addPercent, m_tax, m_customerName, m_reference})
        box->clear();
    m_settingFigures = false;
    m_credit->setChecked(false);
    m_account->setCurrentIndex(-1);
    m_account->setEnabled(false);
}

bool OrderPanel::openTable(qint64 tableCode, const QString &tableName)
{
    m_tableCode = tableCode;
    m_tableName = tableName;
    m_newTable->hide();
    startFromTablesOwnState();
    if (!applyGuestLookup())
        return false;
    bool hasOrder = false;
    const bool read = Command::run([&] {
        BillSettings::refresh(); // a table opened is the moment the switches are read again
        OrderBook book(m_db);
        // The items as they are now: a line keyed here is billed at its item's rate of now.
        m_lines->setCatalogue(book.catalogue());
        const TableOrder order = book.order(tableCode);
        if (order.lines.isEmpty()) {
            // Nothing to bill: the table is free again rather than stuck in the list.
            book.freeIfEmpty(tableCode);
            Dialogs::message(QStringLiteral("Table %1 has no order lines left; it is free again.")
                                 .arg(tableName));
            emit ordersChanged();
            return;
        }
        showOrder(order);
        const qint64 proposal = book.proposedBillNumber();
        m_proposedBillNumber = proposal > 0 ? QString::number(proposal) : QString();
        m_billNumber->setText(m_proposedBillNumber);
        m_date->setText(Clock::today().toString(QStringLiteral("dd/MM/yyyy")));
        hasOrder = true;
    });
    if (!read || !hasOrder)
        return false;
    refreshKitchen();
    show();
    findChild<QPushButton *>(QStringLiteral("BtnEnh1"))->setFocus();
    return true;
}

void OrderPanel::showOrder(const TableOrder &order)
{
    m_shown = order;
    m_lines->setLines(order.lines, order.facts());
    m_settingFigures = true;
    m_persons->setText(QString::number(order.persons));
    m_settingFigures = false;
    m_kotNo->setText(order.kotNo());
    recompute();
    m_addPercent->setText(numberText(order.addOnPercent));
    m_tableTime->setText(order.openingTime);
}

void OrderPanel::refresh()
{
    if (!isOpen())
        return;
    Command::run([this] {
        const TableOrder order = OrderBook(m_db).order(m_tableCode);
        if (!order.occupied || order.openingTime != m_shown.openingTime) {
            closePanel(); // billed or moved from here: this order is no more
            return;
        }
        // What the cashier typed in the panel stays; the rest shows what is stored now.
        if (m_persons->text() == QString::number(m_shown.persons))
            m_persons->setText(QString::number(order.persons));
        if (m_kotNo->text() == m_shown.kotNo())
            m_kotNo->setText(order.kotNo());
        m_shown = order;
        m_lines->refreshLines(order.lines, order.facts());
    });
    refreshKitchen();
}

OrderEdit OrderPanel::currentEdit() const
{
    OrderEdit edit;
    edit.tableCode = m_tableCode;
    edit.openingTime = m_shown.openingTime;
    edit.readLines = m_lines->readLines();
    edit.changes = m_lines->changes();
    edit.readPersons = m_shown.persons;
    edit.persons = Numbers::leadingWhole(m_persons->text());
    edit.readKotNo = m_shown.kotNo();
    edit.kotNo = m_kotNo->text();
    return edit;
}

void OrderPanel::closePanel()
{
    m_grid->cancelEdit();
    m_newTable->hide();
    hide();
    emit panelClosed();
}

void OrderPanel::recompute()
{
    if (m_settingFigures)
        return;
    try {
        const BillRules rules(BillSettings::current());
        const BillRules::PanelFigures figures = rules.panel(m_lines->currentLines(),
                                                            Numbers::leadingWhole(m_persons->text()),
                                                            Money::fromText(
                                                                m_discountPercent->text()),
                                                            Money::fromText(m_addPercent->text()),
                                                            Money::fromText(m_tax->text()));
        fillAmounts(figures);
    } catch (const DbError &) {
        showNoFigures(); // a figure beyond any amount: the commands refuse it when pressed
    }
}

void OrderPanel::showNoFigures()
{
    m_settingFigures = true;
    for (QLineEdit *box : {m_discountAmount, m_tax, m_addAmount, m_total})
        box->clear();
    m_settingFigures = false;
}

void OrderPanel::fillAmounts(const BillRules::PanelFigures &figures)
{
    m_settingFigures = true;
    m_discountAmount->setText(figures.discount.format(2));
    m_tax->setText(figures.tax.format(2));
    m_addAmount->setText(figures.addOn.format(2));
    m_total->setText(Money::fromWhole(figures.total).format(2));
    m_settingFigures = false;
}

void OrderPanel::recomputeTotal()
{
    if (m_settingFigures)
        return;
    // Typed amounts change only the total shown; the bill takes the percentages.
    try {
        const qint64 total = BillRules::total(m_lines->nonTaxable(),
                                              m_lines->taxable(),
                                              Money::fromText(m_tax->text()),
                                              Money::fromText(m_discountAmount->text()),
                                              Money::fromText(m_addAmount->text()));
        m_total->setText(Money::fromWhole(total).format(2));
    } catch (const DbError &) {
        m_total->clear(); // no total rather than one that is wrong
    }
}

void OrderPanel::creditClicked()
{
    m_account->setEnabled(m_credit->isChecked());
}

void OrderPanel::accountChosen()
{
    try {
        const std::optional<Money> discount = OrderBook(m_db).accountDiscount(
            m_account->currentData().toLongLong());
        if (discount)
            m_discountPercent->setText(numberText(*discount));
    } catch (const DbError &) {
        // The account's discount is only a proposal; without it the typed one stands.
    }
}

bool OrderPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // Leaving the date for the grid starts keying the lines at row 1.
        if (watched == m_date && QApplication::focusWidget() == m_grid)
            m_grid->armFirstEntry();
        if (watched == m_newTable && m_newTable->isVisible() && reason != Qt::PopupFocusReason
            && reason != Qt::ActiveWindowFocusReason && !m_decidingTableChange)
            tableChangeDecided();
    }
    return QFrame::eventFilter(watched, event);
}
