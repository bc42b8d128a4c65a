#pragma once

#include <QTableView>

#include <functional>

class RecordCursor;

// The lookup grid of Search (DataGrid1): every column of the record set under the captions of
// the screen's fields, the code column hidden and the name wide, the current record selected.
// Moving in the grid moves the record set; a double-click chooses the row.
class RecordLookupGrid : public QTableView
{
    Q_OBJECT
public:
    using HeadingOf = std::function<QString(const QString &column)>;

    explicit RecordLookupGrid(QWidget *screen);

    // Shows the grid over the record set, with room for a screenful of rows.
    void open(RecordCursor *cursor, const HeadingOf &headingOf);
    void dismiss();
    bool isOpen() const { return !isHidden(); }
    // Selects the record set's current record.
    void followCursor();

signals:
    // A row was double-clicked: it is the current record now.
    void rowChosen();

private:
    void makeRoom();

    RecordCursor *m_cursor = nullptr;
    bool m_following = false;
};
