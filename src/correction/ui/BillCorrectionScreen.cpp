#include "BillCorrectionScreen.h"

#include "AppState.h"
#include "BillEditGuard.h"
#include "BillRules.h"
#include "BillSnapshot.h"
#include "Command.h"
#include "Dialogs.h"
#include "DrillDownRequest.h"
#include "ExternalPrograms.h"
#include "LineGrid.h"
#include "Numbers.h"
#include "OrderBook.h"
#include "OrderLinesModel.h"
#include "RectifyREBILLError.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTime>
#include <QVBoxLayout>

namespace {

RecordEditor::Options screenOptions()
{
    RecordEditor::Options options;
    options.nameColumn = QStringLiteral("billno");
    options.hasLookupGrid = false; // Search asks for a bill number
    return options;
}

// Times are stored HH:mm:ss and shown as a person reads them; a text of another form (an old
// table time such as 07:45 PM) shows as it is.
QString timeText(const QVariant &value)
{
    const QTime time = QTime::fromString(value.toString(), QStringLiteral("HH:mm:ss"));
    return time.isValid() ? time.toString(QStringLiteral("h:mm:ss")) : value.toString();
}

QString renumberingMessage(const QList<BillRenumbering> &renumbered)
{
    QStringList lines;
    for (const BillRenumbering &bill : renumbered)
        lines << QStringLiteral("A second bill under Bill No. %1 is now Bill No. %2.")
                     .arg(bill.from)
                     .arg(bill.to);
    return lines.join(u'\n');
}

} // namespace

BillCorrectionScreen::BillCorrectionScreen(const QSqlDatabase &db, QWidget *parent)
    : RecordEditor(QStringLiteral("frmBill"),
                   QStringLiteral("Bill Correction"),
                   screenOptions(),
                   parent)
    , m_db(db)
    , m_correction(db, AppState::instance().UserId)
    , m_lines(new OrderLinesModel(LineGridLayout::billCorrection(), this))
{
    // Update bills every line at its item's master rate: a rate typed here would never stand.
    m_lines->setRatesFixed(true);
    buildHeader(db);
    buildLines();
    addCommands();
    BillSettings::refresh();
    loadCatalogue();
    // Without the snapshot the screen stays open without data; Close still works.
    if (!bringSnapshotUpToDate()) {
        setRecordCommandsEnabled(false);
        return;
    }
    if (!openRecords(db, BillSnapshot::browseQuery()))
        return;
    setLinesTabOrder();
    // A report's drill-down leaves the bill to show; the request is the report's to clear.
    if (const qint64 billNo = DrillDownRequest::instance().code; billNo != 0 && !cursor()->isEmpty())
        goToBill(billNo);
}

void BillCorrectionScreen::buildHeader(const QSqlDatabase &db)
{
    setAlwaysLocked(addCodeField(0, QStringLiteral("billno"), QStringLiteral("Bill No.")));
    addField(1, QStringLiteral("bdate"), QStringLiteral("Date"));
    m_table = addListField(QStringLiteral("cmbTable"),
                           QStringLiteral("tabno"),
                           QStringLiteral("Table"),
                           {db,
                            QStringLiteral("tabmast"),
                            QStringLiteral("tcode"),
                            QStringLiteral("tno"),
                            QStringLiteral("tno")});
    m_customer = addListField(QStringLiteral("cmbCustomer"),
                              QStringLiteral("customer"),
                              QStringLiteral("Credit To / Cash"),
                              {db,
                               QStringLiteral("customer"),
                               QStringLiteral("cucode"),
                               QStringLiteral("cuname"),
                               QStringLiteral("cuname")});
    addField(4, QStringLiteral("btime"), QStringLiteral("Time"));
    addField(2, QStringLiteral("persons"), QStringLiteral("Persons"));
    addField(3, QStringLiteral("discper"), QStringLiteral("Discount %"));
    addField(5, QStringLiteral("addper"), QStringLiteral("Add %"));
    addField(6, QStringLiteral("ref1"), QStringLiteral("Ref."));
    addField(7, QStringLiteral("KOTNo"), QStringLiteral("KOT No."));
    QLineEdit *tableTime = createField(8, QStringLiteral("ttime"), QStringLiteral("Table time"));
    setAlwaysLocked(tableTime);
    tableTime->hide();
    setLockedInBrowse(m_table);
    setLockedInBrowse(m_customer);
    for (int index : {2, 3, 5})
        connect(field(index), &QLineEdit::textChanged, this, &BillCorrectionScreen::recompute);
}

QLineEdit *BillCorrectionScreen::addFigure(QGridLayout *layout,
                                           const QString &name,
                                           const QString &caption,
                                           int column)
{
    auto *box = new QLineEdit(this);
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    box->setAlignment(Qt::AlignRight);
    auto *label = new QLabel(caption, this);
    label->setBuddy(box);
    layout->addWidget(label, 0, column * 2);
    layout->addWidget(box, 0, column * 2 + 1);
    return box;
}

void BillCorrectionScreen::buildLines()
{
    m_grid = new LineGrid(m_lines, this);
    m_grid->setObjectName(QStringLiteral("DataGrid1"));
    m_grid->setEditable(false);
    m_linesRow = new QHBoxLayout;
    m_linesRow->addWidget(m_grid, 1);
    auto *figures = new QGridLayout;
    m_tax = addFigure(figures, QStringLiteral("txtTaxAmt"), QStringLiteral("Tax Amount"), 0);
    m_discountAmount = addFigure(figures,
                                 QStringLiteral("txtDiscAmt"),
                                 QStringLiteral("Disc Amt"),
                                 1);
    m_total = addFigure(figures, QStringLiteral("txtTotamt"), QStringLiteral("Amount"), 2);
    QFont bold = m_total->font();
    bold.setBold(true);
    m_total->setFont(bold);
    auto *column = new QVBoxLayout;
    column->addLayout(m_linesRow, 1);
    column->addLayout(figures);
    bodyLayout()->addLayout(column, 3);
    connect(m_lines, &OrderLinesModel::linesChanged, this, &BillCorrectionScreen::recompute);
    m_grid->installEventFilter(this);
}

void BillCorrectionScreen::addCommands()
{
    removeCommand(QStringLiteral("cmdAdd"));
    addCommand({.name = QStringLiteral("BtnEnh2"),
                .caption = QStringLiteral("Print Bill"),
                .place = RecordCommand::Place::Screen,
                .inEdit = true,
                .action = [this] { printBill(); }});
    addCommand({.name = QStringLiteral("cmdDelRow"),
                .caption = QStringLiteral("Delete"),
                .toolTip = QStringLiteral("Delete the selected line"),
                .place = RecordCommand::Place::Screen,
                .inBrowse = false,
                .inEdit = true,
                .action = [this] { deleteLine(); }});
    auto *beside = new QVBoxLayout;
    beside->addWidget(button(QStringLiteral("BtnEnh2")));
    beside->addWidget(button(QStringLiteral("cmdDelRow")));
    beside->addStretch(1);
    m_linesRow->addLayout(beside);
}

void BillCorrectionScreen::setLinesTabOrder()
{
    // The header, then the lines and the commands beside them, then the command bar.
    QWidget *print = button(QStringLiteral("BtnEnh2"));
    QWidget *deleteRow = button(QStringLiteral("cmdDelRow"));
    QWidget::setTabOrder(field(7), m_grid);
    QWidget::setTabOrder(m_grid, print);
    QWidget::setTabOrder(print, deleteRow);
    QWidget::setTabOrder(deleteRow, button(QStringLiteral("cmdUpdate")));
}

bool BillCorrectionScreen::bringSnapshotUpToDate()
{
    BillSnapshot snapshot(m_db);
    for (;;) {
        std::optional<BillSnapshot::Conflict> conflict;
        if (!Command::run([&] { conflict = snapshot.bringUpToDate(); },
                          Command::Form::NumberedOneBlank))
            return false;
        if (!conflict)
            return true;
        Command::showFailure(conflict->failure, Command::Form::NumberedOneBlank);
        if (!Dialogs::question(QStringLiteral("Would you like to try auto correct this error")))
            return false;
        QList<BillRenumbering> renumbered;
        if (!Command::run([&] { renumbered = RectifyREBILLError(m_db); },
                          Command::Form::NumberedOneBlank))
            return false;
        if (!renumbered.isEmpty())
            Dialogs::message(renumberingMessage(renumbered));
    }
}

void BillCorrectionScreen::loadCatalogue()
{
    Command::run([this] { m_lines->setCatalogue(OrderBook(m_db).catalogue()); });
}

// --- hooks

void BillCorrectionScreen::afterToggleEditButtons(bool browse)
{
    m_grid->setEditable(!browse);
    // Only a super user changes a bill's date.
    field(1)->setReadOnly(browse || !BillEditGuard::mayChangeDate(isSuperUser()));
}

QString BillCorrectionScreen::fieldText(const BoundField &field, const QVariant &value) const
{
    if (field.index == 4 || field.index == 8)
        return timeText(value);
    return RecordEditor::fieldText(field, value);
}

QWidget *BillCorrectionScreen::editFocusWidget() const
{
    return field(0);
}

QWidget *BillCorrectionScreen::resizeFocusWidget() const
{
    // While a bill is being corrected the focus stays where the typing is.
    return isBrowsing() ? button(QStringLiteral("cmdEdit")) : nullptr;
}

bool BillCorrectionScreen::screenKey(QKeyEvent *event)
{
    if (event->key() != Qt::Key_F10)
        return false;
    if (!ExternalPrograms::showCalculator())
        Dialogs::message(QStringLiteral("No calculator program was found on this computer."));
    return true;
}

void BillCorrectionScreen::recordShown()
{
    QList<OrderLine> lines;
    if (cursor()->hasCurrent())
        Command::run([&] { lines = m_correction.lines(shownBillNo()); },
                     Command::Form::DescriptionOnly);
    m_lines->setLines(lines);
    m_grid->armFirstEntry();
    recompute();
}

void BillCorrectionScreen::recompute()
{
    if (!m_total)
        return; // still being built
    // Worked out from the lines and the current settings; the stored tax is not read.
    const BillRules rules(BillSettings::current());
    const BillRules::PanelFigures figures = rules.panel(m_lines->currentLines(),
                                                        Numbers::leadingWhole(field(2)->text()),
                                                        Money::fromText(field(3)->text()),
                                                        Money::fromText(field(5)->text()),
                                                        Money::fromText(m_tax->text()));
    m_discountAmount->setText(figures.discount.format(2));
    m_tax->setText(figures.tax.format(2));
    m_total->setText(QString::number(figures.total));
}

bool BillCorrectionScreen::eventFilter(QObject *watched, QEvent *event)
{
    const bool key = event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress;
    if (watched != m_grid || !key || m_grid->isEditing() || !isEditing())
        return RecordEditor::eventFilter(watched, event);
    // The grid keeps the screen's keys to itself and Tab moves between its cells, so the keys
    // that end a correction work from it once no cell is being typed: Ctrl+S saves, Escape
    // cancels, and Delete removes the selected line, as the Delete button beside it does.
    const QKeyCombination pressed = static_cast<QKeyEvent *>(event)->keyCombination();
    QString command;
    if (pressed == QKeyCombination(Qt::ControlModifier, Qt::Key_S))
        command = QStringLiteral("cmdUpdate");
    else if (pressed == QKeyCombination(Qt::NoModifier, Qt::Key_Escape))
        command = QStringLiteral("cmdCancel");
    else if (pressed == QKeyCombination(Qt::NoModifier, Qt::Key_Delete))
        command = QStringLiteral("cmdDelRow");
    else
        return RecordEditor::eventFilter(watched, event);
    event->accept();
    QPushButton *target = button(command);
    if (event->type() == QEvent::KeyPress && target->isVisible() && target->isEnabled())
        target->click();
    return true;
}
