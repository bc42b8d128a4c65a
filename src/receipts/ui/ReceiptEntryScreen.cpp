#include "ReceiptEntryScreen.h"

#include "ChildWindow.h"
#include "CommandButton.h"
#include "Dialogs.h"
#include "EnterAsTab.h"
#include "ExternalPrograms.h"
#include "OpenListOnFocus.h"
#include "ReceiptLinesModel.h"
#include "ReceiptLinesView.h"
#include "ReceiptRules.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// A move of the cashier's own, not the window coming to the front or a list closing.
bool isUserMove(const QEvent *event)
{
    const Qt::FocusReason reason = static_cast<const QFocusEvent *>(event)->reason();
    return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
}

bool isTabMove(const QEvent *event)
{
    const Qt::FocusReason reason = static_cast<const QFocusEvent *>(event)->reason();
    return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason;
}

void keepFocus(QWidget *control)
{
    QTimer::singleShot(0, control, [control] { control->setFocus(Qt::TabFocusReason); });
}

} // namespace

ReceiptEntryScreen::ReceiptEntryScreen(const QSqlDatabase &db, QWidget *parent)
    : QWidget(parent)
    , m_db(db)
    , m_lines(new ReceiptLinesModel(this))
{
    setObjectName(QStringLiteral("frmRcpt1"));
    setWindowTitle(QStringLiteral("Receipt Entries"));
    auto *root = new QVBoxLayout(this);
    root->addWidget(buildHeader());
    root->addWidget(buildBillPanel());
    m_grid = new ReceiptLinesView(m_lines, this);
    root->addWidget(m_grid, 1);
    root->addWidget(buildCommands());
    setTabChain();
    new EnterAsTab(this);
    qApp->installEventFilter(this);
    start();
}

ReceiptEntryScreen::~ReceiptEntryScreen()
{
    qApp->removeEventFilter(this);
}

QLineEdit *ReceiptEntryScreen::addBox(QGridLayout *layout,
                                      const QString &name,
                                      const QString &caption,
                                      int row,
                                      int column,
                                      bool readOnly,
                                      int span)
{
    auto *box = new QLineEdit(this);
    box->setObjectName(name);
    if (readOnly) {
        box->setReadOnly(true);
        box->setFocusPolicy(Qt::NoFocus);
    }
    if (!caption.isEmpty()) {
        auto *label = new QLabel(caption, this);
        label->setBuddy(box);
        layout->addWidget(label, row, column * 2);
    }
    layout->addWidget(box, row, column * 2 + 1, 1, span * 2 - 1);
    return box;
}

QComboBox *ReceiptEntryScreen::addList(
    QGridLayout *layout, const QString &name, const QString &caption, int row, int column, int span)
{
    auto *list = new QComboBox(this);
    list->setObjectName(name);
    list->setMinimumContentsLength(18);
    auto *label = new QLabel(caption, this);
    label->setBuddy(list);
    layout->addWidget(label, row, column * 2);
    layout->addWidget(list, row, column * 2 + 1, 1, span * 2 - 1);
    return list;
}

QWidget *ReceiptEntryScreen::buildHeader()
{
    auto *header = new QWidget(this);
    auto *layout = new QGridLayout(header);
    layout->setContentsMargins(0, 0, 0, 0);
    m_reference = addBox(layout,
                         QStringLiteral("txtFields(0)"),
                         QStringLiteral("Receipt Ref."),
                         0,
                         0);
    m_date = addBox(layout, QStringLiteral("txtFields(6)"), QStringLiteral("Rcpt Date"), 0, 1);
    m_time = addBox(layout, QStringLiteral("txtFields(5)"), QStringLiteral("Time"), 0, 2);
    m_paymentMode = addList(layout, QStringLiteral("cmbCust"), QStringLiteral("Payment Mode"), 1, 0);
    m_receivedFrom
        = addList(layout, QStringLiteral("cmbDebtor"), QStringLiteral("Received From"), 1, 1, 2);
    m_amount = addBox(layout, QStringLiteral("txtFields(1)"), QStringLiteral("Rcvd. Amt."), 2, 0);
    m_amount->setAlignment(Qt::AlignRight);
    m_remark
        = addBox(layout, QStringLiteral("txtFields(2)"), QStringLiteral("Remark"), 2, 1, false, 2);
    for (QComboBox *party : {m_paymentMode, m_receivedFrom})
        new OpenListOnFocus(party);
    for (QWidget *watched : {static_cast<QWidget *>(m_reference),
                             static_cast<QWidget *>(m_paymentMode),
                             static_cast<QWidget *>(m_receivedFrom)})
        watched->installEventFilter(this);
    connect(m_receivedFrom,
            &QComboBox::currentIndexChanged,
            this,
            &ReceiptEntryScreen::loadPendingBills);
    connect(m_amount, &QLineEdit::textChanged, this, &ReceiptEntryScreen::updateSaveButton);
    return header;
}

QWidget *ReceiptEntryScreen::buildBillPanel()
{
    auto *panel = new QWidget(this);
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);

    auto *bill = new QGroupBox(QStringLiteral("Bill"), panel);
    auto *billLayout = new QGridLayout(bill);
    m_billNo = addList(billLayout, QStringLiteral("cmbBillNo"), QStringLiteral("Bill No."), 0, 0);
    m_billNo->setMinimumContentsLength(8);
    m_billNo->setEditable(true);
    m_billNo->setInsertPolicy(QComboBox::NoInsert);
    // Qt's completion would turn a typed 1 into 12 behind the cashier's back.
    m_billNo->setCompleter(nullptr);
    m_chosenBill = addBox(billLayout, QStringLiteral("txtFields(3)"), QString(), 0, 1, true);
    m_regNo = addBox(billLayout, QStringLiteral("txtRegNo"), QStringLiteral("Reg No."), 1, 0, true);
    m_due = addBox(billLayout, QStringLiteral("txtDueAmount"), QStringLiteral("Due Amount"), 2, 0);
    m_due->setAlignment(Qt::AlignRight);
    m_add = new QPushButton(QStringLiteral("&Add"), bill);
    m_add->setObjectName(QStringLiteral("cmdShow"));
    m_add->setToolTip(QStringLiteral("Add the bill to the receipt"));
    m_add->setAutoDefault(false);
    m_add->setEnabled(false);
    billLayout->addWidget(m_add, 2, 3);
    m_billNo->installEventFilter(this);
    connect(m_billNo, &QComboBox::currentTextChanged, m_chosenBill, &QLineEdit::setText);
    connect(m_chosenBill, &QLineEdit::textChanged, this, &ReceiptEntryScreen::billNumberChanged);
    connect(m_add, &QPushButton::clicked, this, &ReceiptEntryScreen::addLine);

    auto *details = new QGroupBox(QStringLiteral("Bill Details"), panel);
    auto *detailsLayout = new QGridLayout(details);
    m_table = addBox(detailsLayout, QStringLiteral("txtRoomNo"), QStringLiteral("Table"), 0, 0, true);
    m_billDate
        = addBox(detailsLayout, QStringLiteral("txtCInDt"), QStringLiteral("Date"), 0, 1, true);
    m_billTime
        = addBox(detailsLayout, QStringLiteral("txtCinTm"), QStringLiteral("Time"), 1, 1, true);
    m_customerName
        = addBox(detailsLayout, QStringLiteral("txtCname"), QStringLiteral("Customer"), 1, 0, true);
    row->addWidget(bill, 1);
    row->addWidget(details, 1);
    return panel;
}

QPushButton *ReceiptEntryScreen::addCommand(const QString &name, const QString &caption)
{
    return commandButton(caption, name, QString(), this);
}

QWidget *ReceiptEntryScreen::buildCommands()
{
    auto *strip = new QWidget(this);
    auto *row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    m_save = addCommand(QStringLiteral("cmdUpdateOnly"), QStringLiteral("&Save"));
    m_save->setEnabled(false);
    m_print = addCommand(QStringLiteral("cmdPrint"), QStringLiteral("&Print"));
    m_delete = addCommand(QStringLiteral("cmdDelete"), QStringLiteral("&Delete"));
    m_delete->setToolTip(QStringLiteral("Delete the whole receipt"));
    m_exit = addCommand(QStringLiteral("cmdExit"), QStringLiteral("E&xit"));
    m_total = new QLineEdit(this);
    m_total->setObjectName(QStringLiteral("txtTotal"));
    m_total->setReadOnly(true);
    m_total->setFocusPolicy(Qt::NoFocus);
    m_total->setAlignment(Qt::AlignRight);
    m_total->setMaximumWidth(150);
    auto *totalLabel = new QLabel(QStringLiteral("Total"), this);
    totalLabel->setBuddy(m_total);
    for (QWidget *widget : {static_cast<QWidget *>(m_save),
                            static_cast<QWidget *>(m_print),
                            static_cast<QWidget *>(m_delete),
                            static_cast<QWidget *>(m_exit)})
        row->addWidget(widget);
    row->addStretch(1);
    row->addWidget(totalLabel);
    row->addWidget(m_total);
    connect(m_save, &QPushButton::clicked, this, &ReceiptEntryScreen::saveReceipt);
    connect(m_print, &QPushButton::clicked, this, &ReceiptEntryScreen::printReceipt);
    connect(m_delete, &QPushButton::clicked, this, &ReceiptEntryScreen::deleteReceipt);
    connect(m_exit, &QPushButton::clicked, this, &QWidget::close);
    connect(m_total, &QLineEdit::textChanged, this, &ReceiptEntryScreen::updateSaveButton);
    return strip;
}

void ReceiptEntryScreen::setTabChain()
{
    const QList<QWidget *> chain = {m_reference,
                                    m_date,
                                    m_time,
                                    m_paymentMode,
                                    m_receivedFrom,
                                    m_amount,
                                    m_remark,
                                    m_billNo,
                                    m_due,
                                    m_add,
                                    m_grid,
                                    m_save,
                                    m_print,
                                    m_delete,
                                    m_exit};
    for (qsizetype i = 1; i < chain.size(); ++i)
        setTabOrder(chain[i - 1], chain[i]);
}

QString ReceiptEntryScreen::unfinishedWork() const
{
    if (!m_lines->hasUnsavedLines())
        return QString();
    return QStringLiteral("%1: the bills added to receipt %2 are not saved.")
        .arg(windowTitle(), m_reference->text());
}

void ReceiptEntryScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The screen opens at the top left of the main window's work area.
    if (QMdiSubWindow *frame = ChildWindow::of(this); frame && !m_placed) {
        m_placed = true;
        frame->move(1, 1);
    }
}

bool ReceiptEntryScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
        return focusEvent(watched, event) || QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress)
        return keyEvent(watched, static_cast<QKeyEvent *>(event));
    return QWidget::eventFilter(watched, event);
}

bool ReceiptEntryScreen::focusEvent(QObject *watched, QEvent *event)
{
    // A screen closing takes the focus with it: nothing to open or keep then.
    if (!isUserMove(event) || !isVisible())
        return false;
    const bool entering = event->type() == QEvent::FocusIn;
    if (watched == m_reference) {
        if (entering)
            referenceEntered();
        else
            referenceLeft();
    } else if (!entering && (watched == m_paymentMode || watched == m_receivedFrom)) {
        // A receipt needs both parties: the list keeps the focus until one is chosen.
        auto *party = static_cast<QComboBox *>(watched);
        if (isTabMove(event) && party->currentIndex() < 0)
            keepFocus(party);
    } else if (!entering && (watched == m_date || watched == m_time || watched == m_amount)
               && isTabMove(event)) {
        // Told as the box is left, as every date box does, rather than only at Save (which an
        // amount of three decimals would leave disabled with nothing said).
        auto *box = static_cast<QLineEdit *>(watched);
        const ReceiptRefusal refusal = box == m_date ? ReceiptRules::checkDate(box->text())
                                       : box == m_time
                                           ? ReceiptRules::checkTime(box->text())
                                           : ReceiptRules::checkReceivedAmount(box->text());
        if (refusal.isRefused()) {
            Dialogs::message(refusal.message);
            keepFocus(box);
            QTimer::singleShot(0, box, &QLineEdit::selectAll);
        }
    } else if (!entering && watched == m_billNo) {
        // Bill number 0 ends the line entry.
        if (m_billNo->currentText().trimmed() == QLatin1String("0") && m_save->isEnabled())
            QTimer::singleShot(0, m_save, [this] { m_save->setFocus(Qt::TabFocusReason); });
    }
    return false;
}

bool ReceiptEntryScreen::keyEvent(QObject *watched, QKeyEvent *event)
{
    auto *widget = qobject_cast<QWidget *>(watched);
    // Each key once, when it reaches the focused control of this screen.
    if (!widget || widget != QApplication::focusWidget() || !isAncestorOf(widget))
        return false;
    const Qt::KeyboardModifiers modifiers = event->modifiers()
                                            & (Qt::ControlModifier | Qt::AltModifier
                                               | Qt::MetaModifier);
    // The grid receives every key while it has the focus; only its delete keys are ours.
    if (widget == m_grid) {
        if (modifiers == Qt::NoModifier
            && (event->key() == Qt::Key_Delete || event->key() == Qt::Key_D)) {
            deleteLine();
            return true;
        }
        return false;
    }
    if (event->key() == Qt::Key_F10) {
        if (!ExternalPrograms::showCalculator())
            Dialogs::message(QStringLiteral("No calculator program was found on this computer."));
        return true;
    }
    if (event->key() == Qt::Key_Escape && modifiers == Qt::NoModifier) {
        close();
        return true;
    }
    return false;
}
