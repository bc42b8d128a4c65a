#include "ReportPreviewWindow.h"

#include "ChildWindow.h"
#include "Colours.h"
#include "Command.h"
#include "Dialogs.h"
#include "DrillDownRequest.h"
#include "DrillDownTarget.h"
#include "Numbers.h"
#include "PreviewGridModel.h"
#include "ReportRequestScreen.h"
#include "ReportRowSet.h"
#include "RowCondition.h"
#include "ScreenKeys.h"
#include "ScreenRegistry.h"
#include "ScreenRights.h"
#include "WaitCursor.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString BillCorrection = QStringLiteral("frmBill");

bool isOpen(const QString &formName)
{
    for (QWidget *widget : QApplication::allWidgets()) {
        if (widget->objectName() == formName && widget->isVisible())
            return true;
    }
    return false;
}

} // namespace

ReportPreviewWindow::ReportPreviewWindow(const ReportDefinition &report,
                                         const QString &heading,
                                         std::shared_ptr<ReportRowSet> rows,
                                         QWidget *parent)
    : QWidget(parent)
    , m_report(report)
{
    setObjectName(report.rows == RowSetKind::Detail ? QStringLiteral("frmPrv")
                                                    : QStringLiteral("frmPrv1"));
    setWindowTitle(report.previewCaption);
    setAttribute(Qt::WA_DeleteOnClose);

    m_heading = new QLabel(heading, this);
    m_heading->setObjectName(QStringLiteral("lblHead"));
    QFont headingFont = m_heading->font();
    headingFont.setBold(true);
    m_heading->setFont(headingFont);
    // A summary's few columns make a narrow window: its heading wraps rather than being cut.
    m_heading->setWordWrap(true);

    m_model = new PreviewGridModel(report.rows,
                                   report.columns,
                                   report.previewTotals(),
                                   std::move(rows),
                                   this);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("Viewer"));
    m_grid->setModel(m_model);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setShowGrid(true);
    m_grid->setWordWrap(false);
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 6);
    // Tahoma where the desktop has it, else a face as narrow.
    QFont gridFont;
    gridFont.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans Condensed")});
    gridFont.setPointSizeF(9.75);
    m_grid->setFont(gridFont);
    m_grid->horizontalHeader()->setSectionsClickable(true);
    m_grid->horizontalHeader()->setHighlightSections(false);
    for (int column = 0; column < report.columns.size(); ++column)
        m_grid->setColumnHidden(column, !report.columns.at(column).visible);
    connect(m_grid->horizontalHeader(),
            &QHeaderView::sectionClicked,
            this,
            &ReportPreviewWindow::sortOnColumn);
    connect(m_grid, &QTableView::doubleClicked, this, &ReportPreviewWindow::drillDown);

    auto *exit = new QPushButton(QStringLiteral("&Close"), this);
    exit->setObjectName(QStringLiteral("cmdExit"));
    exit->setToolTip(QStringLiteral("Close"));
    exit->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    exit->setAutoDefault(false);
    connect(exit, &QPushButton::clicked, this, &QWidget::close);

    auto *top = new QHBoxLayout;
    top->addWidget(m_heading, 1);
    top->addWidget(exit);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_grid, 1);

    new ScreenKeys(this, [this](QKeyEvent *event, QWidget *target) {
        return event->modifiers() == Qt::NoModifier && handleKey(event->key(), target);
    });
    connect(m_model, &QAbstractItemModel::modelReset, this, &ReportPreviewWindow::fitColumns);
    m_model->FillPreviewGrid(report.previewTotals().firstFill);
    selectCell(0, 0);
}

// Each column at least as wide as the report asks, and wide enough for its heading, a date
// and the total under it.
void ReportPreviewWindow::fitColumns()
{
    const QFontMetrics cells(m_grid->font());
    QFont boldFont = m_grid->font();
    boldFont.setBold(true);
    const QFontMetrics totals(boldFont);
    const QFontMetrics headings(m_grid->horizontalHeader()->font());
    const int padding = 2 * cells.averageCharWidth() + 4;
    for (int column = 0; column < m_model->columnCount(); ++column) {
        const ReportColumn &definition = m_report.columns.at(column);
        int width = qMax(definition.width, headings.horizontalAdvance(definition.heading) + padding);
        if (definition.format == ReportColumn::Format::Date)
            width = qMax(width, cells.horizontalAdvance(QStringLiteral("00/00/0000")) + padding);
        const QString total = m_model->cellText(m_model->totalsRow(), column);
        width = qMax(width, totals.horizontalAdvance(total) + padding);
        m_grid->setColumnWidth(column, width);
    }
}

ReportPreviewWindow *ReportPreviewWindow::open(const ReportDefinition &report,
                                               const QString &heading,
                                               std::shared_ptr<ReportRowSet> rows,
                                               QWidget *anchor)
{
    auto *window = new ReportPreviewWindow(report, heading, std::move(rows));
    ApplyColours(window);
    QMdiSubWindow *anchorFrame = ChildWindow::of(anchor);
    QMdiArea *area = anchorFrame ? anchorFrame->mdiArea() : nullptr;
    if (!area) {
        window->resize(window->preferredWidth(), 600);
        window->show();
        return window;
    }
    QMdiSubWindow *frame = area->addSubWindow(window);
    frame->setAttribute(Qt::WA_DeleteOnClose);
    // The window closes itself (Escape, Close): its frame goes with it.
    connect(window, &QObject::destroyed, frame, [frame = QPointer<QMdiSubWindow>(frame)] {
        if (frame)
            frame->deleteLater();
    });
    const QSize room = area->viewport()->size();
    frame->resize(qMin(room.width(), window->preferredWidth()), qMax(200, room.height()));
    frame->move(0, 0);
    frame->show();
    area->setActiveSubWindow(frame);
    window->m_grid->setFocus();
    return window;
}

int ReportPreviewWindow::preferredWidth() const
{
    int width = 60;
    for (int column = 0; column < m_model->columnCount(); ++column) {
        if (!m_grid->isColumnHidden(column))
            width += m_grid->columnWidth(column);
    }
    // Wide enough for the heading on one line where the columns leave room for less.
    const int heading = m_heading->fontMetrics().horizontalAdvance(m_heading->text()) + 40;
    return qMax(width, qMin(heading, 900));
}

bool ReportPreviewWindow::handleKey(int key, QWidget *target)
{
    const bool inGrid = target == m_grid || m_grid->isAncestorOf(target);
    switch (key) {
    case Qt::Key_Escape:
        close();
        return true;
    case Qt::Key_F5:
        askCondition();
        return true;
    case Qt::Key_F6:
        refresh();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!inGrid)
            return false;
        drillDown();
        return true;
    default:
        return false;
    }
}

void ReportPreviewWindow::selectCell(int row, int column)
{
    const QModelIndex index = m_model->index(row, column);
    if (!index.isValid())
        return;
    m_grid->setCurrentIndex(index);
    m_grid->scrollTo(index);
}

void ReportPreviewWindow::sortOnColumn(int column)
{
    // The clicked heading's column becomes the selected one, and the sort is on it.
    m_model->sortOnColumn(column);
    selectCell(0, column);
}

void ReportPreviewWindow::askCondition()
{
    const int column = qMax(0, m_grid->currentIndex().column());
    const QString typed = Dialogs::input(QStringLiteral("Condition ? "));
    if (typed.trimmed().isEmpty())
        return;
    try {
        m_model->filterOnColumn(column, typed);
    } catch (const ConditionError &error) {
        Dialogs::message(error.message());
        return;
    }
    selectCell(0, column);
}

void ReportPreviewWindow::refresh()
{
    const int column = qMax(0, m_grid->currentIndex().column());
    WaitCursor wait;
    if (Command::run([this] { m_model->refresh(); }))
        selectCell(0, column);
}

void ReportPreviewWindow::drillDown()
{
    const DrillDown target = m_report.drillDown();
    if (target == DrillDown::None)
        return;
    const int row = m_grid->currentIndex().row();
    const QString first = m_model->isDataRow(row) ? m_model->cellText(row, 0) : QString();
    if (target == DrillDown::DailySale) {
        const QDate day = ReportRequest::readDate(first);
        if (!day.isValid()) {
            Dialogs::message(QStringLiteral("Record Not Available"));
            return;
        }
        openDetailReport(PreviewRules::targetFormName(target), 0, day);
        return;
    }
    const qint64 code = Numbers::leadingWhole(first);
    if (code == 0) {
        Dialogs::message(QStringLiteral("Record Not Available"));
        return;
    }
    if (target == DrillDown::BillCorrection)
        openBillCorrection(code);
    else
        openDetailReport(PreviewRules::targetFormName(target), code, QDate());
}

void ReportPreviewWindow::openBillCorrection(qint64 billNo)
{
    if (!MayOpenScreen(BillCorrection)) {
        Dialogs::message(QStringLiteral("Your rights do not include Bill Corrections."));
        return;
    }
    DrillDownRequest &drill = DrillDownRequest::instance();
    // An open Bill Correction comes to the front and is asked to move to the bill; it takes no
    // code then, and another screen must not act on it later.
    const bool alreadyOpen = isOpen(BillCorrection);
    drill.code = billNo;
    drill.pending = false;
    QWidget *screen = ScreenRegistry::instance().open(BillCorrection);
    if (alreadyOpen || !screen)
        drill.code = 0;
    if (!screen) {
        Dialogs::message(QStringLiteral("Bill Correction cannot be opened here."));
        return;
    }
    if (auto *target = qobject_cast<DrillDownTarget *>(screen); alreadyOpen && target)
        target->showDrillDown(billNo);
}

void ReportPreviewWindow::openDetailReport(const QString &formName, qint64 code, const QDate &day)
{
    DrillDownRequest &drill = DrillDownRequest::instance();
    drill.code = code;
    if (day.isValid()) {
        drill.firstDate = day;
        drill.lastDate = day;
    }
    drill.pending = true;
    ReportRequestScreen::previewForDrillDown(formName, this);
}

void ReportPreviewWindow::closeEvent(QCloseEvent *event)
{
    DrillDownRequest::instance().code = 0;
    QWidget::closeEvent(event);
}
