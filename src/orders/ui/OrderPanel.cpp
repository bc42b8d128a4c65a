#include "OrderPanel.h"

#include "BillRules.h"
#include "Clock.h"
#include "Command.h"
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
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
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

// Wide enough for what the box holds, however the window is shaped.
void setWidthInCharacters(QWidget *box, int characters)
{
    box->setMinimumWidth(box->fontMetrics().horizontalAdvance(QLatin1Char('0')) * characters + 12);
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

QWidget *OrderPanel::buildContent()
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->addLayout(buildFields(content));
    m_grid = new LineGrid(m_lines, content);
    m_grid->setObjectName(QStringLiteral("DataGrid1"));
    m_grid->setMinimumHeight(m_grid->verticalHeader()->defaultSectionSize() * 6);
    column->addWidget(m_grid, 1);
    column->addLayout(buildFigures(content));
    column->addLayout(buildCommands(content));
    // Keying a bill goes persons, bill number, date, then the lines, then the rest.
    QWidget::setTabOrder(m_date, m_grid);
    QWidget::setTabOrder(m_grid, m_credit);
    m_date->installEventFilter(this);
    return content;
}

QLineEdit *OrderPanel::addBox(QGridLayout *layout,
                              const QString &name,
                              const QString &caption,
                              int row,
                              int column,
                              int widthInCharacters)
{
    // Widgets go to the content widget with their layout.
    auto *box = new QLineEdit(this);
    box->setObjectName(name);
    setWidthInCharacters(box, widthInCharacters);
    if (!caption.isEmpty()) {
        auto *label = new QLabel(caption, this);
        label->setBuddy(box);
        layout->addWidget(label, row, column * 2);
    }
    layout->addWidget(box, row, column * 2 + 1);
    return box;
}

QGridLayout *OrderPanel::buildFields(QWidget *content)
{
    auto *fields = new QGridLayout;
    m_persons = addBox(fields, QStringLiteral("Text1"), QStringLiteral("Persons"), 0, 0, 5);
    m_billNumber = addBox(fields, QStringLiteral("Text2"), QStringLiteral("Bill No."), 0, 1, 9);
    m_date = addBox(fields, QStringLiteral("Text3"), QStringLiteral("Date"), 0, 2, 11);
    m_credit = new QCheckBox(QStringLiteral("Credit"), content);
    m_credit->setObjectName(QStringLiteral("Check1"));
    fields->addWidget(m_credit, 1, 0);
    m_account = new QComboBox(content);
    m_account->setObjectName(QStringLiteral("cmbCustomer"));
    m_account->setEnabled(false);
    m_account->setMinimumContentsLength(12);
    m_account->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    auto *accountLabel = new QLabel(QStringLiteral("Account"), content);
    accountLabel->setBuddy(m_account);
    fields->addWidget(accountLabel, 1, 2);
    fields->addWidget(m_account, 1, 3);
    m_customerName = addBox(fields, QStringLiteral("Text5"), QStringLiteral("Cust."), 1, 2, 12);
    m_discountPercent
        = addBox(fields, QStringLiteral("txtDiscPerc"), QStringLiteral("Disc %"), 2, 0, 5);
    m_addPercent = addBox(fields, QStringLiteral("txtAddPerc"), QStringLiteral("Add %"), 2, 1, 5);
    m_reference = addBox(fields, QStringLiteral("txtRef"), QStringLiteral("Ref."), 2, 2, 12);
    m_kotNo = addBox(fields, QStringLiteral("txtKotNo"), QStringLiteral("KOT No."), 3, 0, 5);
    m_tableTime = addBox(fields, QStringLiteral("txtTTime"), QString(), 3, 1, 8);
    m_tableTime->setReadOnly(true);
    m_tableTime->setFocusPolicy(Qt::NoFocus);
    for (QLineEdit *box : {m_customerName, m_reference, m_kotNo})
        box->setMaxLength(20);
    for (int c : {1, 3, 5})
        fields->setColumnStretch(c, 1);

    connect(m_discountPercent, &QLineEdit::textChanged, this, &OrderPanel::recompute);
    connect(m_addPercent, &QLineEdit::textChanged, this, &OrderPanel::recompute);
    connect(m_persons, &QLineEdit::textChanged, this, &OrderPanel::recompute);
    connect(m_credit, &QCheckBox::clicked, this, &OrderPanel::creditClicked);
    // Only a choice of the cashier's proposes the account's discount, never the program's own
    // setting of the account (the room-service account keeps the guest's discount).
    connect(m_account, &QComboBox::activated, this, &OrderPanel::accountChosen);
    return fields;
}

QGridLayout *OrderPanel::buildFigures(QWidget *content)
{
    auto *figures = new QGridLayout;
    const auto figure =
        [this, content, figures](const QString &name, const QString &caption, int column) {
            auto *box = new QLineEdit(content);
            box->setObjectName(name);
            box->setAlignment(Qt::AlignRight);
            setWidthInCharacters(box, 9);
            auto *label = new QLabel(caption, content);
            label->setBuddy(box);
            figures->addWidget(label, 0, column * 2);
            figures->addWidget(box, 0, column * 2 + 1);
            connect(box, &QLineEdit::textChanged, this, &OrderPanel::recomputeTotal);
            return box;
        };
    m_tax = figure(QStringLiteral("txtTaxAmt"), QStringLiteral("Tax"), 0);
    m_discountAmount = figure(QStringLiteral("txtDiscAmt"), QStringLiteral("Disc Amount"), 1);
    m_addAmount = figure(QStringLiteral("txtAddAmt"), QStringLiteral("Add Amount"), 2);
    m_total = new QLineEdit(content);
    m_total->setObjectName(QStringLiteral("txtTotamt"));
    m_total->setReadOnly(true);
    m_total->setAlignment(Qt::AlignRight);
    QFont big = m_total->font();
    big.setPointSizeF(big.pointSizeF() * 2);
    big.setBold(true);
    m_total->setFont(big);
    m_total->setStyleSheet(QStringLiteral("color: red"));
    setWidthInCharacters(m_total, 10);
    figures->addWidget(m_total, 1, 0, 1, 6);
    return figures;
}

QGridLayout *OrderPanel::buildCommands(QWidget *content)
{
    auto *commands = new QGridLayout;
    const auto command = [this, content, commands](const QString &name,
                                                   const QString &caption,
                                                   int position,
                                                   void (OrderPanel::*run)()) {
        auto *button = new QPushButton(caption, content);
        button->setObjectName(name);
        button->setAutoDefault(false);
        commands->addWidget(button, position / 3, position % 3);
        connect(button, &QPushButton::clicked, this, run);
        return button;
    };
    // Two rows of three, so that no caption is cut in a narrow window.
    command(QStringLiteral("BtnEnh3"), QStringLiteral("Update"), 0, &OrderPanel::updateLines);
    command(QStringLiteral("BtnEnh4"), QStringLiteral("Delete"), 1, &OrderPanel::deleteLine);
    command(QStringLiteral("BtnEnh2"), QStringLiteral("Prepare Bill"), 2, &OrderPanel::prepareBill);
    command(QStringLiteral("btnChangeTable"),
            QStringLiteral("Change Table"),
            3,
            &OrderPanel::startTableChange);
    command(QStringLiteral("cmdUpdateRef"),
            QStringLiteral("Ref frm Stayra"),
            4,
            &OrderPanel::lookUpGuest);
    command(QStringLiteral("BtnEnh1"), QStringLiteral("Close"), 5, &OrderPanel::closePanel)
        ->setToolTip(QStringLiteral("Close Form"));
    m_newTable = new QComboBox(content);
    m_newTable->setObjectName(QStringLiteral("cmbNewTable"));
    m_newTable->hide();
    m_newTable->installEventFilter(this);
    commands->addWidget(m_newTable, 2, 0, 1, 3);
    return commands;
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
    BillSettings::refresh(); // a table opened is the moment the switches are read again
    m_newTable->hide();
    startFromTablesOwnState();
    if (!applyGuestLookup())
        return false;
    bool hasOrder = false;
    const bool read = Command::run([&] {
        OrderBook book(m_db);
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
        m_billNumber->setText(proposal > 0 ? QString::number(proposal) : QString());
        m_date->setText(Clock::today().toString(QStringLiteral("dd/MM/yyyy")));
        hasOrder = true;
    });
    if (!read || !hasOrder)
        return false;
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
    const BillRules rules(BillSettings::current());
    const BillRules::PanelFigures figures = rules.panel(m_lines->nonTaxable(),
                                                        m_lines->taxable(),
                                                        Numbers::leadingWhole(m_persons->text()),
                                                        Money::fromText(m_discountPercent->text()),
                                                        Money::fromText(m_addPercent->text()),
                                                        Money::fromText(m_tax->text()));
    fillAmounts(figures.discount, figures.tax, figures.addOn);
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
    // Typed amounts change only the total shown; the bill takes the percentages.
    const qint64 total = BillRules::total(m_lines->nonTaxable(),
                                          m_lines->taxable(),
                                          Money::fromText(m_tax->text()),
                                          Money::fromText(m_discountAmount->text()),
                                          Money::fromText(m_addAmount->text()));
    m_total->setText(Money::fromWhole(total).format(2));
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
