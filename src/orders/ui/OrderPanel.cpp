#include "OrderPanel.h"

#include "BillRules.h"
#include "Clock.h"
#include "Command.h"
#include "DbError.h"
#include "Dialogs.h"
#include "EnterAsTab.h"
#include "LineGrid.h"
#include "Numbers.h"
#include "OrderBook.h"
#include "Sql.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString numberText(const Money &value)
{
    // Quantities and rates as a person writes them: 2, 2.5, 40.
    return Numbers::leadingNumberText(value.format(4));
}

} // namespace

OrderPanel::OrderPanel(const QSqlDatabase &db, QWidget *parent)
    : QFrame(parent)
    , m_db(db)
{
    setObjectName(QStringLiteral("fraOrder"));
    setFrameShape(QFrame::StyledPanel);
    buildFields();
    buildCommands();
    hide();
}

QLineEdit *OrderPanel::addBox(
    const QString &name, const QString &caption, int row, int column, int maxLength)
{
    auto *layout = static_cast<QGridLayout *>(findChild<QLayout *>(QStringLiteral("fieldsLayout")));
    auto *box = new QLineEdit(this);
    box->setObjectName(name);
    if (maxLength > 0)
        box->setMaxLength(maxLength);
    if (!caption.isEmpty()) {
        auto *label = new QLabel(caption, this);
        label->setBuddy(box);
        layout->addWidget(label, row, column * 2);
    }
    layout->addWidget(box, row, column * 2 + 1);
    return box;
}

void OrderPanel::buildFields()
{
    auto *root = new QVBoxLayout(this);
    auto *fields = new QGridLayout;
    fields->setObjectName(QStringLiteral("fieldsLayout"));
    root->addLayout(fields);

    m_persons = addBox(QStringLiteral("Text1"), QStringLiteral("Persons"), 0, 0);
    m_billNumber = addBox(QStringLiteral("Text2"), QStringLiteral("Bill No."), 0, 1);
    m_date = addBox(QStringLiteral("Text3"), QStringLiteral("Date"), 0, 2);
    m_credit = new QCheckBox(QStringLiteral("Credit"), this);
    m_credit->setObjectName(QStringLiteral("Check1"));
    fields->addWidget(m_credit, 1, 0);
    m_account = new QComboBox(this);
    m_account->setObjectName(QStringLiteral("cmbCustomer"));
    m_account->setEnabled(false);
    auto *accountLabel = new QLabel(QStringLiteral("Account"), this);
    accountLabel->setBuddy(m_account);
    fields->addWidget(accountLabel, 1, 2);
    fields->addWidget(m_account, 1, 3);
    m_customerName = addBox(QStringLiteral("Text5"), QStringLiteral("Cust."), 1, 2, 20);
    m_discountPercent = addBox(QStringLiteral("txtDiscPerc"), QStringLiteral("Disc %"), 2, 0);
    m_addPercent = addBox(QStringLiteral("txtAddPerc"), QStringLiteral("Add %"), 2, 1);
    m_reference = addBox(QStringLiteral("txtRef"), QStringLiteral("Ref."), 2, 2, 20);
    m_kotNo = addBox(QStringLiteral("txtKotNo"), QStringLiteral("KOT No."), 3, 0, 20);
    m_tableTime = addBox(QStringLiteral("txtTTime"), QString(), 3, 1);
    m_tableTime->setReadOnly(true);
    m_tableTime->setFocusPolicy(Qt::NoFocus);

    m_grid = new LineGrid(LineGridLayout::transactionEntries(), this);
    m_grid->setObjectName(QStringLiteral("DataGrid1"));
    root->addWidget(m_grid, 1);
    m_date->installEventFilter(this);

    auto *figures = new QGridLayout;
    root->addLayout(figures);
    const auto figure = [this, figures](const QString &name, const QString &caption, int column) {
        auto *box = new QLineEdit(this);
        box->setObjectName(name);
        box->setAlignment(Qt::AlignRight);
        auto *label = new QLabel(caption, this);
        label->setBuddy(box);
        figures->addWidget(label, 0, column * 2);
        figures->addWidget(box, 0, column * 2 + 1);
        return box;
    };
    m_tax = figure(QStringLiteral("txtTaxAmt"), QStringLiteral("Tax"), 0);
    m_discountAmount = figure(QStringLiteral("txtDiscAmt"), QStringLiteral("Disc Amount"), 1);
    m_addAmount = figure(QStringLiteral("txtAddAmt"), QStringLiteral("Add Amount"), 2);
    m_total = new QLineEdit(this);
    m_total->setObjectName(QStringLiteral("txtTotamt"));
    m_total->setReadOnly(true);
    m_total->setAlignment(Qt::AlignRight);
    QFont big = m_total->font();
    big.setPointSizeF(big.pointSizeF() * 2);
    big.setBold(true);
    m_total->setFont(big);
    m_total->setStyleSheet(QStringLiteral("color: red"));
    figures->addWidget(m_total, 1, 0, 1, 6);

    for (QLineEdit *box : {m_discountPercent, m_addPercent})
        connect(box, &QLineEdit::textChanged, this, &OrderPanel::recompute);
    connect(m_persons, &QLineEdit::textChanged, this, &OrderPanel::recompute);
    for (QLineEdit *box : {m_discountAmount, m_addAmount})
        connect(box, &QLineEdit::textChanged, this, &OrderPanel::recomputeTotal);
    connect(m_credit, &QCheckBox::clicked, this, &OrderPanel::creditClicked);
    // Only a choice of the cashier's proposes the account's discount, never the program's own
    // setting of the account (the room-service account keeps the guest's discount).
    connect(m_account, &QComboBox::activated, this, &OrderPanel::accountChosen);
}

QPushButton *OrderPanel::addCommand(const QString &name, const QString &caption)
{
    auto *button = new QPushButton(caption, this);
    button->setObjectName(name);
    button->setAutoDefault(false);
    findChild<QHBoxLayout *>(QStringLiteral("commandsLayout"))->addWidget(button);
    return button;
}

void OrderPanel::buildCommands()
{
    auto *commands = new QHBoxLayout;
    commands->setObjectName(QStringLiteral("commandsLayout"));
    static_cast<QVBoxLayout *>(layout())->addLayout(commands);
    connect(addCommand(QStringLiteral("BtnEnh3"), QStringLiteral("Update")),
            &QPushButton::clicked,
            this,
            &OrderPanel::updateLines);
    connect(addCommand(QStringLiteral("BtnEnh4"), QStringLiteral("Delete")),
            &QPushButton::clicked,
            this,
            &OrderPanel::deleteLine);
    connect(addCommand(QStringLiteral("BtnEnh2"), QStringLiteral("Prepare Bill")),
            &QPushButton::clicked,
            this,
            &OrderPanel::prepareBill);
    connect(addCommand(QStringLiteral("btnChangeTable"), QStringLiteral("Change Table")),
            &QPushButton::clicked,
            this,
            &OrderPanel::startTableChange);
    m_newTable = new QComboBox(this);
    m_newTable->setObjectName(QStringLiteral("cmbNewTable"));
    m_newTable->hide();
    m_newTable->installEventFilter(this);
    commands->addWidget(m_newTable);
    connect(addCommand(QStringLiteral("cmdUpdateRef"), QStringLiteral("Ref frm Stayra")),
            &QPushButton::clicked,
            this,
            &OrderPanel::lookUpGuest);
    QPushButton *close = addCommand(QStringLiteral("BtnEnh1"), QStringLiteral("Close"));
    close->setToolTip(QStringLiteral("Close Form"));
    connect(close, &QPushButton::clicked, this, &OrderPanel::closePanel);
}

void OrderPanel::loadLists()
{
    try {
        QStringList names;
        QSqlQuery items = Sql::exec(m_db,
                                    QStringLiteral("SELECT iname FROM itmmast ORDER BY iname"));
        while (items.next())
            names << items.value(0).toString();
        m_grid->setItemNames(names);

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
    } catch (const DbError &error) {
        Command::showFailure(error);
    }
}

bool OrderPanel::openTable(qint64 tableCode, const QString &tableName)
{
    m_tableCode = tableCode;
    m_tableName = tableName;
    m_settingFigures = true;
    m_discountPercent->clear();
    m_addPercent->clear();
    m_tax->clear();
    m_settingFigures = false;
    m_credit->setChecked(false);
    m_account->setEnabled(false);
    if (!applyGuestLookup())
        return false;
    try {
        BillSettings::refresh(); // a table opened is the moment the switches are read again
        OrderBook book(m_db);
        const QList<OrderBook::Line> lines = book.lines(tableCode);
        if (lines.isEmpty()) {
            // Nothing to bill: the table is free again rather than stuck in the list.
            book.freeTable(tableCode);
            Dialogs::message(QStringLiteral("Table %1 has no order lines left; it is free again.")
                                 .arg(tableName));
            emit ordersChanged();
            return false;
        }
        QList<QStringList> rows;
        m_nonTaxable = Money();
        m_taxable = Money();
        for (const OrderBook::Line &line : lines) {
            rows.append({QString::number(line.lineCode),
                         QString::number(line.itemCode),
                         QString::number(line.persons),
                         line.itemName,
                         numberText(line.quantity),
                         numberText(line.rate),
                         line.nonTaxable.format(2),
                         line.taxable.format(2),
                         numberText(line.tableAddOnPercent),
                         line.tableTime,
                         line.kotNo});
            m_nonTaxable += line.nonTaxable;
            m_taxable += line.taxable;
        }
        m_grid->setLines(rows);
        const OrderBook::Line &first = lines.constFirst();
        m_settingFigures = true;
        m_persons->setText(QString::number(first.persons));
        m_settingFigures = false;
        m_kotNo->setText(first.kotNo);
        recompute();
        m_addPercent->setText(numberText(first.tableAddOnPercent));
        m_tableTime->setText(first.tableTime);
        m_billNumber->setText(QString::number(book.proposedBillNumber()));
        m_date->setText(Clock::today().toString(QStringLiteral("dd/MM/yyyy")));
    } catch (const DbError &error) {
        Command::showFailure(error);
        return false;
    }
    show();
    findChild<QPushButton *>(QStringLiteral("BtnEnh1"))->setFocus();
    return true;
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
        const BillRules::PanelFigures figures = rules.panel(m_nonTaxable,
                                                            m_taxable,
                                                            Numbers::leadingWhole(m_persons->text()),
                                                            Money::fromText(
                                                                m_discountPercent->text()),
                                                            Money::fromText(m_addPercent->text()),
                                                            Money::fromText(m_tax->text()));
        fillAmounts(figures.discount, figures.tax, figures.addOn);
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

void OrderPanel::fillAmounts(const Money &discount, const Money &tax, const Money &addOn)
{
    m_settingFigures = true;
    m_discountAmount->setText(discount.format(2));
    m_tax->setText(tax.format(2));
    m_addAmount->setText(addOn.format(2));
    m_settingFigures = false;
    recomputeTotal();
}

void OrderPanel::recomputeTotal()
{
    if (m_settingFigures)
        return;
    try {
        const qint64 total = BillRules::total(m_nonTaxable,
                                              m_taxable,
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
            && reason != Qt::ActiveWindowFocusReason)
            tableChangeDecided();
    }
    return QFrame::eventFilter(watched, event);
}
