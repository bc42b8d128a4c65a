#include "TallyExportScreen.h"

#include "BusyCursor.h"
#include "Command.h"
#include "CommandButton.h"
#include "Dialogs.h"
#include "EnterAsTab.h"
#include "PeriodBoxes.h"
#include "ScreenKeys.h"
#include "ScreenPlacement.h"
#include "TallyBillsModel.h"
#include "TallyExport.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <optional>

namespace {

bool isEnter(const QKeyEvent *event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

} // namespace

TallyExportScreen::TallyExportScreen(const QSqlDatabase &db, QWidget *parent)
    : QWidget(parent)
    , m_db(db)
    , m_bills(new TallyBillsModel(this))
{
    setObjectName(QStringLiteral("frmExportTally"));
    setWindowTitle(QStringLiteral("Export for Tally"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(buildFilter());
    layout->addWidget(buildGrid(), 1);
    layout->addWidget(buildCommands());
    new EnterAsTab(this);
    new ScreenKeys(this,
                   [this](QKeyEvent *event, QWidget *target) { return screenKey(event, target); });
    m_period->fromBox()->setFocus();
}

QWidget *TallyExportScreen::buildFilter()
{
    auto *filter = new QWidget(this);
    auto *row = new QHBoxLayout(filter);
    row->setContentsMargins(0, 0, 0, 0);
    m_period = new PeriodBoxes(filter);
    m_withPosted = new QCheckBox(QStringLiteral("With Posted"), filter);
    m_withPosted->setObjectName(QStringLiteral("chkWithPosted"));
    QPushButton *list = commandButton(QStringLiteral("&List Bills"),
                                      QStringLiteral("cmdUpdateBills"),
                                      QStringLiteral("Update"));
    connect(list, &QPushButton::clicked, this, &TallyExportScreen::listBills);
    row->addWidget(m_period);
    row->addSpacing(12);
    row->addWidget(m_withPosted);
    row->addStretch();
    row->addWidget(list);
    return filter;
}

QTableView *TallyExportScreen::buildGrid()
{
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("grdBills"));
    m_grid->setModel(m_bills);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setTabKeyNavigation(false);
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 6);
    for (int column = 0; column < TallyBillsModel::ColumnCount; ++column)
        m_grid->setColumnWidth(column,
                               TallyBillsModel::columnWidth(TallyBillsModel::Column(column)));
    EnterAsTab::setEnterKeyExempt(m_grid);
    connect(m_grid, &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        postBill(index.row());
    });
    return m_grid;
}

QWidget *TallyExportScreen::buildCommands()
{
    auto *strip = new QWidget(this);
    auto *row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    QPushButton *parties = commandButton(QStringLiteral("Export &Parties"),
                                         QStringLiteral("cmdUpdateParty"),
                                         QStringLiteral("Update"));
    QPushButton *exit = commandButton(QStringLiteral("E&xit"),
                                      QStringLiteral("cmdExit"),
                                      QStringLiteral("Close"));
    connect(parties, &QPushButton::clicked, this, &TallyExportScreen::exportParties);
    connect(exit, &QPushButton::clicked, this, &QWidget::close);
    row->addWidget(parties);
    row->addStretch();
    row->addWidget(exit);
    return strip;
}

void TallyExportScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    placeAtTopCentre(this);
}

bool TallyExportScreen::screenKey(QKeyEvent *event, QWidget *target)
{
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    if (event->key() == Qt::Key_Escape) {
        close();
        return true;
    }
    // Enter on the grid posts the chosen bill, as a double-click does.
    if (isEnter(event) && target == m_grid && m_grid->currentIndex().isValid()) {
        postBill(m_grid->currentIndex().row());
        return true;
    }
    return false;
}

std::shared_ptr<TallyExport> TallyExportScreen::run()
{
    if (!m_run)
        m_run = std::make_shared<TallyExport>(m_db);
    return m_run;
}

void TallyExportScreen::listBills()
{
    const std::optional<ExportPeriod> period = m_period->period();
    if (!period)
        return;
    m_run.reset();
    QList<TallyBill> bills;
    const bool listed = Command::run([&] {
        BusyCursor busy;
        bills = run()->listBills(*period, m_withPosted->isChecked());
    });
    if (!listed)
        return;
    if (bills.isEmpty()) {
        Dialogs::message(QStringLiteral("No records found..."));
        return;
    }
    m_bills->setBills(bills);
    m_grid->setFocus();
    m_grid->setCurrentIndex(m_bills->index(0, 0));
}

void TallyExportScreen::postBill(int row)
{
    if (row < 0 || row >= m_bills->rowCount())
        return;
    if (!Dialogs::question(QStringLiteral("Post this Bill in Tally ")))
        return;
    const TallyBill listed = m_bills->bill(row);
    // The answer is awaited with the screen's input held back; the screen may still be closed
    // from outside meanwhile.
    QPointer<TallyExportScreen> self(this);
    const std::shared_ptr<TallyExport> tally = run();
    std::optional<TallyPost> post;
    Command::run([&] {
        BusyCursor busy;
        post = tally->PostBillToTally(listed);
    });
    if (!post || !self)
        return;
    Dialogs::message(post->message);
    // A bill another export has posted meanwhile leaves the list of those not posted, too.
    const bool gone = post->accepted()
                      || (post->number == TallyErrors::PostedMeanwhile
                          && !m_withPosted->isChecked());
    if (gone && row < m_bills->rowCount() && m_bills->bill(row).billNo == listed.billNo)
        m_bills->removeBill(row);
}

void TallyExportScreen::exportParties()
{
    const std::shared_ptr<TallyExport> tally = run();
    TallyMessage parties;
    if (!Command::run([&] { parties = tally->writeParties(); }))
        return;
    if (!Dialogs::question(QStringLiteral("Update sucessfull in file ") + parties.path
                           + QStringLiteral(" Post Directly to Tally ? ")))
        return;
    QPointer<TallyExportScreen> self(this);
    TallyPost post;
    if (!Command::run([&] {
            BusyCursor busy;
            post = tally->postMessage(parties);
        }))
        return;
    if (self)
        Dialogs::message(post.message);
}
