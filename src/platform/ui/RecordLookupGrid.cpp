#include "RecordLookupGrid.h"

#include "ChildWindow.h"
#include "RecordCursor.h"

#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QItemSelectionModel>
#include <QLayout>
#include <QMdiSubWindow>

namespace {

// 3500 twips at 96 dots an inch.
constexpr int nameWidth = 233;
// Enough rows to pick from without scrolling at every step.
constexpr int rowsShown = 10;

// The record set as it is, under the headings the screen gives its columns.
class HeadedRecords : public QIdentityProxyModel
{
public:
    HeadedRecords(RecordCursor *cursor, RecordLookupGrid::HeadingOf headingOf, QObject *parent)
        : QIdentityProxyModel(parent)
        , m_headingOf(std::move(headingOf))
    {
        setSourceModel(cursor);
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        const QVariant heading = QIdentityProxyModel::headerData(section, orientation, role);
        if (role != Qt::DisplayRole || orientation != Qt::Horizontal || !m_headingOf)
            return heading;
        return m_headingOf(heading.toString());
    }

private:
    RecordLookupGrid::HeadingOf m_headingOf;
};

} // namespace

RecordLookupGrid::RecordLookupGrid(QWidget *screen)
    : QTableView(screen)
{
    setObjectName(QStringLiteral("DataGrid1"));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->hide();
    horizontalHeader()->setStretchLastSection(true);
    setMinimumHeight(horizontalHeader()->sizeHint().height()
                     + verticalHeader()->defaultSectionSize() * rowsShown + 2 * frameWidth());
    hide();
    connect(this, &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.isValid() && m_cursor)
            m_cursor->moveTo(index.row());
        emit rowChosen();
    });
}

void RecordLookupGrid::open(RecordCursor *cursor, const HeadingOf &headingOf)
{
    m_cursor = cursor;
    setModel(new HeadedRecords(cursor, headingOf, this));
    connect(selectionModel(),
            &QItemSelectionModel::currentRowChanged,
            this,
            [this](const QModelIndex &current) {
                if (!m_following && current.isValid() && current.row() != m_cursor->currentRow())
                    m_cursor->moveTo(current.row());
            });
    setColumnHidden(0, true);
    setColumnWidth(1, nameWidth);
    show();
    makeRoom();
    followCursor();
    setFocus();
}

void RecordLookupGrid::dismiss()
{
    hide();
    QAbstractItemModel *records = model();
    QItemSelectionModel *selection = selectionModel();
    setModel(nullptr);
    delete selection;
    delete records;
    m_cursor = nullptr;
}

void RecordLookupGrid::followCursor()
{
    if (!isOpen() || m_following || !m_cursor || !m_cursor->hasCurrent())
        return;
    m_following = true;
    selectRow(m_cursor->currentRow());
    m_following = false;
}

void RecordLookupGrid::makeRoom()
{
    // A screen opens at the size of its form; it grows to show the grid's rows.
    QWidget *screen = parentWidget();
    if (screen->layout())
        screen->layout()->activate();
    const QSize missing = (screen->minimumSizeHint() - ChildWindow::visibleSize(screen))
                              .expandedTo(QSize(0, 0));
    if (missing.isNull())
        return;
    QMdiSubWindow *frame = ChildWindow::of(screen);
    if (!frame) {
        if (screen->isWindow())
            screen->resize(screen->size() + missing);
        return;
    }
    if (frame->isMaximized() || !frame->parentWidget())
        return;
    // Inside the work area, moved up or left where the larger frame would leave it.
    const QRect room = frame->parentWidget()->rect();
    QRect place(frame->pos(), (frame->size() + missing).boundedTo(room.size()));
    if (place.bottom() > room.bottom())
        place.moveBottom(room.bottom());
    if (place.right() > room.right())
        place.moveRight(room.right());
    frame->setGeometry(place);
}
