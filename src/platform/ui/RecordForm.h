#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <functional>

class QComboBox;
class QFormLayout;
class QHBoxLayout;
class QLineEdit;
class QVBoxLayout;
class QWidget;
class RecordCursor;

// A drop-down list's rows: it shows displayColumn and stores valueColumn.
struct RecordLookupList
{
    QSqlDatabase db;
    QString table;
    QString valueColumn;
    QString displayColumn;
    QString orderBy;
    bool opensOnFocus = true; // the list drops open when the focus reaches it
    // When valid, a blank first row that stores this value: for a record that may name no row.
    // A record that holds nothing shows it too.
    QVariant noneValue = QVariant();
};

// A box (txtFields(index)) or a drop-down list bound to a column of the record set.
struct RecordField
{
    int index = -1; // txtFields(index); -1 for a drop-down list
    QString column;
    QString caption; // names the box in messages
    QLineEdit *box = nullptr;
    QComboBox *list = nullptr;
    RecordLookupList lookup;
    bool touched = false; // typed into (or picked) since the record was shown

    QWidget *widget() const;
};

// The form of a browse-and-edit screen: the heading and the code box at the top, the boxes and
// lists bound to the record set's columns, and which of them take input in which mode. It shows
// a record and says what was typed; what the commands do with it is the editor's business.
class RecordForm : public QObject
{
    Q_OBJECT
public:
    using TextOf = std::function<QString(const RecordField &field, const QVariant &value)>;

    // Lays the heading row and the body into the screen's root layout.
    RecordForm(QWidget *screen, const QString &caption, QVBoxLayout *root);

    QHBoxLayout *topRow() const { return m_top; }
    QHBoxLayout *body() const { return m_body; }
    QFormLayout *formLayout() const { return m_form; }

    // --- building
    QLineEdit *addField(int index,
                        const QString &column,
                        const QString &label,
                        const QString &caption);
    QLineEdit *addCodeField(int index,
                            const QString &column,
                            const QString &label,
                            const QString &caption);
    QLineEdit *createField(int index, const QString &column, const QString &caption);
    QComboBox *addListField(const QString &objectName,
                            const QString &column,
                            const QString &label,
                            const RecordLookupList &list);
    void bindList(QComboBox *list,
                  const QString &column,
                  const QString &caption,
                  const RecordLookupList &lookup);
    void setEditModeOnly(QWidget *widget);
    void setLockedInBrowse(QWidget *widget);
    void setBrowseModeOnly(QWidget *widget);
    void setAlwaysLocked(QLineEdit *box);

    // Locks and shows the fields for browse mode or for an add or edit.
    void applyMode(bool browse);

    // --- the record
    // Each box takes at most what its column holds.
    void setMaxLengths(const RecordCursor &cursor);
    // Reads the rows of every list; throws DbError.
    void loadLists();
    void show(const RecordCursor &cursor, const TextOf &textOf);
    // Puts text into a box as if it had been typed.
    void setFieldText(int index, const QString &text);

    const QList<RecordField> &fields() const { return m_fields; }
    QLineEdit *field(int index) const;
    QWidget *widgetOf(const QString &column) const;
    // The field's caption, or the column's name when no field gives one.
    QString captionOf(const QString &column) const;
    QList<QWidget *> tabChain() const;

signals:
    // A list was picked from by the user (not by showing a record).
    void listPicked(const RecordField &field);

private:
    RecordField &bind(QLineEdit *box, int index, const QString &column, const QString &caption);

    QWidget *m_screen;
    QList<RecordField> m_fields;
    QList<QWidget *> m_editModeOnly;
    QList<QWidget *> m_lockedInBrowse;
    QList<QWidget *> m_browseModeOnly;
    QList<QLineEdit *> m_alwaysLocked;
    bool m_browse = true;
    bool m_showing = false;

    QHBoxLayout *m_top = nullptr;
    QHBoxLayout *m_codeArea = nullptr;
    QHBoxLayout *m_body = nullptr;
    QFormLayout *m_form = nullptr;
};
