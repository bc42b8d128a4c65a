// The order panel's form: its fields, the lines grid, the figures and the commands, each wide
// enough for what it shows, in a scrolling area so that a small or tiled window cuts nothing.
#include "OrderPanel.h"

#include "KitchenBar.h"
#include "LineGrid.h"
#include "OrderLinesModel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Wide enough for what the box holds, however the window is shaped.
void setWidthInCharacters(QWidget *box, int characters)
{
    // The minimum width is the width of '0' times the count, plus 12 pixels: with a '0' 7 pixels
    // wide, 9 characters give 7 * 9 + 12 = 75 pixels.
    box->setMinimumWidth(box->fontMetrics().horizontalAdvance(QLatin1Char('0')) * characters + 12);
}

} // namespace

// Stacks the fields, the lines grid, the figures, the kitchen bar and the commands top to bottom
// in one column. buildFields must run before the tab order is set, because it creates m_date and
// m_credit.
QWidget *OrderPanel::buildContent()
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->addLayout(buildFields(content));
    m_grid = new LineGrid(m_lines, content);
    m_grid->setObjectName(QStringLiteral("DataGrid1"));
    // Six default-height rows, so even a short window shows several order lines.
    m_grid->setMinimumHeight(m_grid->verticalHeader()->defaultSectionSize() * 6);
    // Stretch 1 gives the grid any height the column has to spare; the other rows keep their
    // natural height.
    column->addWidget(m_grid, 1);
    column->addLayout(buildFigures(content));
    m_kitchenBar = new KitchenBar(content);
    // A retry on the bar raises the panel's own kitchenTicketsMade. The screen connects that
    // signal to its kitchen queue, so the waiting tickets are sent again.
    connect(m_kitchenBar, &KitchenBar::retryRequested, this, &OrderPanel::kitchenTicketsMade);
    column->addWidget(m_kitchenBar);
    column->addLayout(buildCommands(content));
    // Keying a bill goes persons, bill number, date, then the lines, then the rest.
    QWidget::setTabOrder(m_date, m_grid);
    // Chained after the date, the grid passes the focus on to the Credit box, not back into the
    // field rows.
    QWidget::setTabOrder(m_grid, m_credit);
    m_date->installEventFilter(this);
    return content;
}

// Each caption/box pair takes two grid columns: caption at column * 2, box at column * 2 + 1.
// Column 2 puts the caption in grid column 4 and the box in 5. With an empty caption no label is
// made, and the caption cell stays empty.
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
    // Row 0 holds Persons, Bill No. and Date in grid column pairs 0/1, 2/3 and 4/5.
    m_persons = addBox(fields, QStringLiteral("Text1"), QStringLiteral("Persons"), 0, 0, 5);
    m_billNumber = addBox(fields, QStringLiteral("Text2"), QStringLiteral("Bill No."), 0, 1, 9);
    m_date = addBox(fields, QStringLiteral("Text3"), QStringLiteral("Date"), 0, 2, 11);
    m_credit = new QCheckBox(QStringLiteral("Credit"), content);
    m_credit->setObjectName(QStringLiteral("Check1"));
    // The check box sits in the caption column of row 1, so it needs no label of its own.
    fields->addWidget(m_credit, 1, 0);
    m_account = new QComboBox(content);
    m_account->setObjectName(QStringLiteral("cmbCustomer"));
    // The account list starts disabled; it changes only through the panel's own slots.
    m_account->setEnabled(false);
    m_account->setMinimumContentsLength(12);
    m_account->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    auto *accountLabel = new QLabel(QStringLiteral("Account"), content);
    accountLabel->setBuddy(m_account);
    // The account fills grid columns 2/3 of row 1 directly. Cust., at pair index 2, lands in grid
    // columns 4/5 beside it.
    fields->addWidget(accountLabel, 1, 2);
    fields->addWidget(m_account, 1, 3);
    m_customerName = addBox(fields, QStringLiteral("Text5"), QStringLiteral("Cust."), 1, 2, 12);
    m_discountPercent
        = addBox(fields, QStringLiteral("txtDiscPerc"), QStringLiteral("Disc %"), 2, 0, 5);
    m_addPercent = addBox(fields, QStringLiteral("txtAddPerc"), QStringLiteral("Add %"), 2, 1, 5);
    m_reference = addBox(fields, QStringLiteral("txtRef"), QStringLiteral("Ref."), 2, 2, 12);
    m_kotNo = addBox(fields, QStringLiteral("txtKotNo"), QStringLiteral("KOT No."), 3, 0, 5);
    // No caption, so only the box is placed, at row 3, grid column 3.
    m_tableTime = addBox(fields, QStringLiteral("txtTTime"), QString(), 3, 1, 8);
    m_tableTime->setReadOnly(true);
    // Read-only and out of the focus chain: Tab steps over it.
    m_tableTime->setFocusPolicy(Qt::NoFocus);
    // The three free-text boxes take at most 20 characters each.
    for (QLineEdit *box : {m_customerName, m_reference, m_kotNo})
        box->setMaxLength(20);
    // Only the box columns 1, 3 and 5 stretch, so a wider window widens the boxes while the
    // captions keep their natural width.
    for (int c : {1, 3, 5})
        fields->setColumnStretch(c, 1);

    // Every keystroke in the discount, add or persons box recomputes the figures.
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
    // Makes one right-aligned box, 9 characters wide, with its caption in row 0 at grid columns
    // column * 2 and column * 2 + 1. Every edit of it calls recomputeTotal.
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
    // The total is built by hand instead of with figure. It is read-only and has no recomputeTotal
    // connection, so only code writes it.
    m_total = new QLineEdit(content);
    m_total->setObjectName(QStringLiteral("txtTotamt"));
    m_total->setReadOnly(true);
    m_total->setAlignment(Qt::AlignRight);
    QFont big = m_total->font();
    // Twice the base point size, in bold red, so it stands out from the other figures.
    big.setPointSizeF(big.pointSizeF() * 2);
    big.setBold(true);
    m_total->setFont(big);
    m_total->setStyleSheet(QStringLiteral("color: red"));
    setWidthInCharacters(m_total, 10);
    // Row 1, spanning all six grid columns under the three figure pairs.
    figures->addWidget(m_total, 1, 0, 1, 6);
    return figures;
}

QGridLayout *OrderPanel::buildCommands(QWidget *content)
{
    auto *commands = new QGridLayout;
    // Places each button at row position / 3, column position % 3: position 7 lands in row 2,
    // column 1. Each click runs the given member slot.
    const auto command = [this, content, commands](const QString &name,
                                                   const QString &caption,
                                                   int position,
                                                   void (OrderPanel::*run)()) {
        auto *button = new QPushButton(caption, content);
        button->setObjectName(name);
        // Kept from acting as an auto-default button, so Return typed in a field does not click
        // it.
        button->setAutoDefault(false);
        commands->addWidget(button, position / 3, position % 3);
        connect(button, &QPushButton::clicked, this, run);
        return button;
    };
    // Rows of three, so that no caption is cut in a narrow window.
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
    command(QStringLiteral("cmdKitchen"),
            QStringLiteral("Send to Kitchen (F9)"),
            6,
            &OrderPanel::sendToKitchen)
        ->setToolTip(QStringLiteral("Saves the order and sends what changed since the table's "
                                    "last ticket to each station's printer"));
    command(QStringLiteral("cmdReprintKot"),
            QStringLiteral("Reprint Ticket"),
            7,
            &OrderPanel::reprintTicket)
        ->setToolTip(QStringLiteral("Prints the table's last kitchen ticket again"));
    // The new-table list starts hidden. It sits in row 3, spanning all three columns, below the
    // eight buttons at positions 0–7, which fill rows 0–2.
    m_newTable = new QComboBox(content);
    m_newTable->setObjectName(QStringLiteral("cmbNewTable"));
    m_newTable->hide();
    m_newTable->installEventFilter(this);
    commands->addWidget(m_newTable, 3, 0, 1, 3);
    return commands;
}
