#include "TransactionEntryScreen.h"

#include "ChangeWatch.h"
#include "KitchenQueue.h"

#include "Clock.h"
#include "Command.h"
#include "Dialogs.h"
#include "EnterAsTab.h"
#include "ExternalPrograms.h"
#include "LineGrid.h"
#include "Numbers.h"
#include "OrderBook.h"
#include "OrderLineWriter.h"
#include "OrderPanel.h"
#include "OrderRanges.h"
#include "ScreenKeys.h"
#include "Sql.h"
#include "StayraLink.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSqlError>
#include <QSqlQueryModel>
#include <QTableView>
#include <QTimer>

namespace {

RecordEditor::Options lineEditorOptions()
{
    RecordEditor::Options options;
    options.nameColumn = QStringLiteral("item");
    options.changeMarkColumn = QStringLiteral("tabno");
    options.editMarksChanged = true;
    options.hasLookupGrid = false;
    return options;
}

} // namespace

TransactionEntryScreen::TransactionEntryScreen(const QSqlDatabase &db, QWidget *parent)
    : RecordEditor(QStringLiteral("frmTrans"),
                   QStringLiteral("Transaction Entries"),
                   lineEditorOptions(),
                   parent)
    , m_db(db)
{
    QLineEdit *code = addField(0, QStringLiteral("bcode"), QStringLiteral("Entry Code"));
    setAlwaysLocked(code);
    m_tableBox = addListField(QStringLiteral("cmbTable"),
                              QStringLiteral("tabno"),
                              QStringLiteral("Table"),
                              {db,
                               QStringLiteral("tabmast"),
                               QStringLiteral("tcode"),
                               QStringLiteral("tno"),
                               QStringLiteral("tno"),
                               false});
    m_itemBox = addListField(QStringLiteral("cmbItem"),
                             QStringLiteral("item"),
                             QStringLiteral("Item"),
                             {db,
                              QStringLiteral("itmmast"),
                              QStringLiteral("icode"),
                              QStringLiteral("iname"),
                              QStringLiteral("iname")});
    QLineEdit *quantity = addField(9, QStringLiteral("qty"), QStringLiteral("Qty"));
    setRequired(QStringLiteral("tabno"));
    setRequired(QStringLiteral("qty"));
    setLockedInBrowse(m_tableBox);
    setLockedInBrowse(m_itemBox);
    connect(quantity, &QLineEdit::textChanged, this, &TransactionEntryScreen::checkQuantity);
    m_itemBox->installEventFilter(this);

    buildTableList();
    m_panel = new OrderPanel(db, this);
    bodyLayout()->addWidget(m_panel, 3);
    // Send to Kitchen works from inside the lines grid, where a quantity was just changed.
    m_panel->grid()->setProperty(ScreenKeys::PassesKeys,
                                 QVariant::fromValue(QList<int>{Qt::Key_F9}));
    // Its commands re-read the order lines: not while one is being added or edited.
    setBrowseModeOnly(m_panel);
    m_panel->loadLists();
    connect(m_panel,
            &OrderPanel::ordersChanged,
            this,
            &TransactionEntryScreen::reloadAfterOrdersChanged);
    connect(m_panel, &OrderPanel::panelClosed, this, [this] {
        focusCommand(QStringLiteral("cmdAdd"));
    });

    // The tickets the panel makes go to the kitchen from here, off the counter's thread; each
    // round's outcome shows in the table list and on the panel.
    m_kitchen = new KitchenQueue(Sql::filePath(db), PrinterTimeouts(), this);
    connect(m_panel, &OrderPanel::kitchenTicketsMade, m_kitchen, &KitchenQueue::sendWaiting);
    connect(m_kitchen, &KitchenQueue::roundDone, this, [this] {
        requeryTables();
        m_panel->refreshKitchen();
    });
    m_kitchen->sendWaiting(); // tickets left waiting by an earlier run

    // Tables opened, billed or moved at other counters show up here by themselves.
    connect(new ChangeWatch(db, ChangeWatch::DefaultIntervalMs, this),
            &ChangeWatch::changed,
            this,
            &TransactionEntryScreen::followOtherCounters);

    // The lines are written through the order book like every other change of an order.
    m_lineWriter = std::make_shared<OrderLineWriter>(db);
    RecordCursor::Query query;
    query.table = QStringLiteral("bill1");
    query.key = QStringLiteral("bcode");
    query.writer = m_lineWriter;
    openRecords(db, query);
}

void TransactionEntryScreen::showEvent(QShowEvent *event)
{
    RecordEditor::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    // The screen opens ready for the next line, on Add. Once its window has come forward, that
    // is: coming forward puts the focus on the first box, the locked Entry Code.
    QTimer::singleShot(0, this, [this] {
        if (isBrowsing() && !m_panel->isOpen())
            focusCommand(QStringLiteral("cmdAdd"));
    });
}

QString TransactionEntryScreen::unfinishedWork() const
{
    QStringList work;
    if (const QString line = RecordEditor::unfinishedWork(); !line.isEmpty())
        work << line;
    if (m_panel->isOpen())
        work << QStringLiteral("%1: the order of table %2 is open.")
                    .arg(windowTitle(), m_panel->tableName());
    return work.join(u'\n');
}

void TransactionEntryScreen::buildTableList()
{
    m_occupied = new QSqlQueryModel(this);
    m_tables = new QTableView(this);
    m_tables->setObjectName(QStringLiteral("DataGrid2"));
    m_tables->setModel(m_occupied);
    m_tables->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tables->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tables->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tables->verticalHeader()->hide();
    // The table and its kitchen note share the list's width: no scrolling sideways.
    m_tables->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_tables->setMaximumWidth(200);
    EnterAsTab::setEnterKeyExempt(m_tables);
    m_tables->installEventFilter(this);
    connect(m_tables, &QTableView::doubleClicked, this, &TransactionEntryScreen::openSelectedTable);
    bodyLayout()->addWidget(m_tables);
    setBrowseModeOnly(m_tables);
    requeryTables();
}

void TransactionEntryScreen::requeryTables()
{
    const int row = m_tables->currentIndex().row();
    // Beside each table, its kitchen tickets that have not printed yet.
    m_occupied->setQuery(QStringLiteral(
                             "SELECT tcode, tno, CASE WHEN w.n > 0 THEN CAST(w.n AS VARCHAR(10)) "
                             "|| ' waiting' ELSE '' END FROM tabmast "
                             "LEFT JOIN (SELECT tabno, count(*) AS n FROM kot WHERE status <> 1 "
                             "GROUP BY tabno) w ON w.tabno = tabmast.tcode WHERE flag = 1 ORDER "
                             "BY tno"),
                         m_db);
    if (m_occupied->lastError().isValid())
        Command::showFailure(DbError::fromSql(m_occupied->lastError(), Sql::filePath(m_db)));
    m_occupied->setHeaderData(1, Qt::Horizontal, QStringLiteral("Table"));
    m_occupied->setHeaderData(2, Qt::Horizontal, QStringLiteral("Kitchen"));
    m_tables->setColumnHidden(0, true);
    if (m_occupied->rowCount() > 0)
        m_tables->setCurrentIndex(m_occupied->index(qBound(0, row, m_occupied->rowCount() - 1), 1));
}

void TransactionEntryScreen::openSelectedTable()
{
    const int row = m_tables->currentIndex().row();
    if (row < 0 || !isBrowsing())
        return;
    const qint64 tableCode = m_occupied->index(row, 0).data().toLongLong();
    const QString tableName = m_occupied->index(row, 1).data().toString();
    m_panel->openTable(tableCode, tableName);
}

void TransactionEntryScreen::followOtherCounters()
{
    // A line being typed and an order open on the panel stay as they are; the list of tables
    // follows at once, the lines once the cashier is back to browsing.
    if (isBrowsing()) {
        reloadAfterOrdersChanged();
        return;
    }
    m_linesBehind = true;
    requeryTables();
}

void TransactionEntryScreen::afterToggleEditButtons(bool browse)
{
    RecordEditor::afterToggleEditButtons(browse);
    if (browse && m_linesBehind)
        QTimer::singleShot(0, this, [this] {
            if (isBrowsing() && m_linesBehind)
                reloadAfterOrdersChanged();
        });
}

void TransactionEntryScreen::reloadAfterOrdersChanged()
{
    m_linesBehind = false;
    try {
        const std::optional<qint64> current = cursor()->bookmark();
        cursor()->requery();
        if (!(current && cursor()->moveToBookmark(*current)) && !cursor()->isEmpty())
            cursor()->moveLast();
    } catch (const DbError &error) {
        showFailure(error);
    }
    requeryTables();
}

void TransactionEntryScreen::beforeAddNew()
{
    m_tableForNewLine = cursor()->isEmpty() ? QString() : m_tableBox->currentText();
}

void TransactionEntryScreen::prepareNewRecord(const QVariant &proposedCode)
{
    Q_UNUSED(proposedCode);
    // A new line starts on the table of the line that was current, with one piece.
    if (!m_tableForNewLine.isEmpty())
        m_tableBox->setCurrentIndex(m_tableBox->findText(m_tableForNewLine));
    setFieldText(9, QStringLiteral("1"));
    m_tableBox->setFocus();
}

QWidget *TransactionEntryScreen::editFocusWidget() const
{
    return m_tableBox;
}

FieldInput TransactionEntryScreen::fieldInput(const BoundField &field, const QString &text) const
{
    if (field.column.compare(QLatin1String("qty"), Qt::CaseInsensitive) != 0)
        return RecordEditor::fieldInput(field, text);
    // The quantity rule of the order panel and of Bill Correction, and the value it reads.
    const std::optional<Money> quantity = OrderRanges::quantity().read(text);
    if (!quantity)
        return FieldInput::refused(OrderRanges::quantity().refusal(field.caption));
    return FieldInput::accepted(quantity->toDouble());
}

bool TransactionEntryScreen::roomTakesLines() const
{
    const QString table = m_tableBox->currentText();
    if (!StayraLink::isRoom(table))
        return true;
    const StayraLink::Lookup lookup = StayraLink::findGuest(table);
    if (lookup.status == StayraLink::Status::Found)
        return true;
    Dialogs::message(lookup.status == StayraLink::Status::NotFound
                         ? QStringLiteral("Cannot save Room not Checked-In..")
                         : StayraLink::failureMessage(lookup));
    return false;
}

bool TransactionEntryScreen::lineIsComplete() const
{
    return m_tableBox->currentIndex() >= 0 && m_itemBox->currentIndex() >= 0
           && OrderRanges::quantity().read(field(9)->text());
}

std::optional<qint64> TransactionEntryScreen::askPersons() const
{
    const OrderRanges::Range range = OrderRanges::persons();
    for (;;) {
        const std::optional<QString> answer = Dialogs::inputOrCancel(QStringLiteral("Persons ? "));
        if (!answer)
            return std::nullopt;
        if (const std::optional<Money> persons = range.read(*answer))
            return persons->roundedWhole();
        // No number (or 0) is asked again at once; a number out of range is explained first.
        if (Numbers::leadingWhole(*answer) != 0)
            Dialogs::message(range.refusal(QStringLiteral("Persons")));
    }
}

void TransactionEntryScreen::updateRecord()
{
    if (!roomTakesLines())
        return;
    const qint64 tableCode = m_tableBox->currentData().toLongLong();
    bool opensTable = false;
    // A line that the editor would refuse asks nothing: the editor says what is missing.
    if (isAdding() && lineIsComplete()
        && !Command::run([&] { opensTable = !OrderBook(m_db).isOccupied(tableCode); }))
        return;
    if (!opensTable) {
        RecordEditor::updateRecord();
        return;
    }
    // Asked before anything is written: Cancel leaves the line in the editor, unsaved.
    const std::optional<qint64> persons = askPersons();
    if (persons)
        saveFirstLine(*persons);
}

void TransactionEntryScreen::saveFirstLine(qint64 persons)
{
    // Opened with its first line in one step of the order book: a line the editor then refuses
    // or fails to write leaves the table as it was. Opened meanwhile at another counter, the
    // table keeps its own persons and time.
    m_lineWriter->setOpening(
        OrderBook::TableOpening{persons, Clock::time().toString(QStringLiteral("hh:mm AP"))});
    RecordEditor::updateRecord(); // reports its own refusal or failure, staying in add mode
    m_lineWriter->setOpening(std::nullopt);
}

void TransactionEntryScreen::afterWrite(bool added)
{
    Q_UNUSED(added);
    requeryTables();
    m_panel->refresh();
}

void TransactionEntryScreen::deleteRecord()
{
    RecordEditor::deleteRecord();
    m_panel->refresh();
}

void TransactionEntryScreen::refreshRecords()
{
    RecordEditor::refreshRecords();
    requeryTables();
    m_panel->refresh();
}

void TransactionEntryScreen::checkQuantity(const QString &text)
{
    if (text.trimmed().isEmpty())
        return;
    if (text.back().unicode() > u'9')
        Dialogs::message(QStringLiteral("Numbers only"));
}

bool TransactionEntryScreen::insidePanelOrList(QWidget *widget) const
{
    return widget
           && (widget == m_panel || m_panel->isAncestorOf(widget) || widget == m_tables
               || m_tables->isAncestorOf(widget));
}

bool TransactionEntryScreen::movementKeysApply(QWidget *target) const
{
    return !insidePanelOrList(target);
}

bool TransactionEntryScreen::screenKey(QKeyEvent *event)
{
    // F9 is where the cashier is after changing a quantity: the cell being typed counts.
    if (event->key() == Qt::Key_F9 && event->modifiers() == Qt::NoModifier && m_panel->isOpen()
        && isBrowsing()) {
        if (m_panel->grid()->finishEdit())
            m_panel->sendToKitchen();
        return true;
    }
    // The lines grid and its editors have the keyboard to themselves while they hold it.
    if (m_panel->grid()->ownsKeyboard())
        return false;
    const bool ctrlAlone = (event->modifiers()
                            & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier
                               | Qt::MetaModifier))
                           == Qt::ControlModifier;
    if (event->key() == Qt::Key_F10) {
        if (!ExternalPrograms::showCalculator())
            Dialogs::message(QStringLiteral("No calculator program was found on this computer."));
        return true;
    }
    if (event->key() == Qt::Key_B && ctrlAlone && isBrowsing()) {
        m_tables->setFocus();
        return true;
    }
    auto *target = qobject_cast<QWidget *>(QApplication::focusWidget());
    if (event->key() == Qt::Key_Escape && m_panel->isOpen() && insidePanelOrList(target)) {
        m_panel->closePanel();
        return true;
    }
    return false;
}

bool TransactionEntryScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_tables && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            openSelectedTable();
            return true;
        }
    }
    // An order line needs an item: the item list keeps the focus while it is empty.
    if (watched == m_itemBox && event->type() == QEvent::FocusOut && !isBrowsing()
        && m_itemBox->currentIndex() < 0) {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason)
            QTimer::singleShot(0, m_itemBox, [this] { m_itemBox->setFocus(); });
    }
    return RecordEditor::eventFilter(watched, event);
}
