/*
 * Builds and drives the form of a browse-and-edit screen. The constructor lays a heading row, with
 * a code area at its right, and a body holding a form layout. The add and bind methods then create
 * boxes and lists and append a RecordField for each to m_fields. Each binding connects a user edit
 * to the field's touched flag through its position in m_fields, which holds only while fields are
 * appended and never removed. applyMode switches read-only, visibility and enabling across the
 * registered widget lists. loadLists and show fill the widgets with m_showing set, so that their
 * own index changes are not taken for user picks.
 */
#include "RecordForm.h"

#include "OpenListOnFocus.h"
#include "RecordCursor.h"
#include "Sql.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// Nulls match only nulls. When both values read as numbers they compare numerically, so an int 3
// matches the text "3.0"; otherwise the texts must be equal.
bool sameValue(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    bool aNumber = false;
    bool bNumber = false;
    const double x = a.toDouble(&aNumber);
    const double y = b.toDouble(&bNumber);
    if (aNumber && bNumber)
        return x == y;
    return a.toString() == b.toString();
}

// A line edit is made read-only and any other widget is disabled instead.
void lock(QWidget *widget, bool locked)
{
    if (auto *box = qobject_cast<QLineEdit *>(widget))
        box->setReadOnly(locked);
    else
        widget->setEnabled(!locked);
}

// Drops the mnemonic marks and the outer blanks, so "&Name " gives "Name".
QString plainCaption(const QString &label)
{
    QString caption = label;
    caption.remove(u'&');
    return caption.trimmed();
}

} // namespace

// A field holds either a box or a list; the box wins when both are set.
QWidget *RecordField::widget() const
{
    return box ? static_cast<QWidget *>(box) : list;
}

RecordForm::RecordForm(QWidget *screen, const QString &caption, QVBoxLayout *root)
    : QObject(screen)
    , m_screen(screen)
{
    // The heading takes stretch 1 and the code area none, so the spare width goes to the heading
    // and the code area sits at the right end.
    m_top = new QHBoxLayout;
    auto *heading = new QLabel(caption, screen);
    heading->setObjectName(QStringLiteral("lblHeading"));
    QFont headingFont = heading->font();
    headingFont.setBold(true);
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.4);
    heading->setFont(headingFont);
    m_top->addWidget(heading, 1);
    m_codeArea = new QHBoxLayout;
    m_top->addLayout(m_codeArea);
    root->addLayout(m_top);

    m_body = new QHBoxLayout;
    m_form = new QFormLayout;
    m_body->addLayout(m_form, 1);
    root->addLayout(m_body, 1);
}

// The lambda captures the field's position rather than a reference, because later appends may move
// the list's storage. textEdited fires only on user input, not on setText, so show does not mark
// fields touched. The returned reference holds only until the next append.
RecordField &RecordForm::bind(QLineEdit *box,
                              int index,
                              const QString &column,
                              const QString &caption)
{
    RecordField bound;
    bound.index = index;
    bound.column = column;
    bound.caption = caption;
    bound.box = box;
    m_fields.append(bound);
    const qsizetype position = m_fields.size() - 1;
    connect(box, &QLineEdit::textEdited, this, [this, position] {
        m_fields[position].touched = true;
    });
    // Takes the current mode, so a box added during an edit is writable at once.
    box->setReadOnly(m_browse);
    return m_fields.last();
}

QLineEdit *RecordForm::createField(int index, const QString &column, const QString &caption)
{
    auto *box = new QLineEdit(m_screen);
    // The object name carries the index, as in txtFields(3) for index 3.
    box->setObjectName(QStringLiteral("txtFields(%1)").arg(index));
    bind(box, index, column, caption);
    return box;
}

QLineEdit *RecordForm::addField(int index,
                                const QString &column,
                                const QString &label,
                                const QString &caption)
{
    // Without a caption, the label minus its mnemonic mark names the box in messages.
    QLineEdit *box = createField(index, column, caption.isEmpty() ? plainCaption(label) : caption);
    m_form->addRow(label, box);
    return box;
}

QLineEdit *RecordForm::addCodeField(int index,
                                    const QString &column,
                                    const QString &label,
                                    const QString &caption)
{
    QLineEdit *box = createField(index, column, caption.isEmpty() ? plainCaption(label) : caption);
    box->setMaximumWidth(120);
    if (!label.isEmpty())
        m_codeArea->addWidget(new QLabel(label, m_screen));
    m_codeArea->addWidget(box);
    return box;
}

QComboBox *RecordForm::addListField(const QString &objectName,
                                    const QString &column,
                                    const QString &label,
                                    const RecordLookupList &list)
{
    auto *box = new QComboBox(m_screen);
    box->setObjectName(objectName);
    bindList(box, column, plainCaption(label), list);
    m_form->addRow(label, box);
    return box;
}

void RecordForm::bindList(QComboBox *list,
                          const QString &column,
                          const QString &caption,
                          const RecordLookupList &lookup)
{
    RecordField bound;
    bound.column = column;
    bound.caption = caption;
    bound.list = list;
    bound.lookup = lookup;
    m_fields.append(bound);
    const qsizetype position = m_fields.size() - 1;
    if (lookup.opensOnFocus)
        new OpenListOnFocus(list);
    // currentIndexChanged also fires when clear, addItem or setCurrentIndex run from code, so
    // m_showing filters those out.
    connect(list, &QComboBox::currentIndexChanged, this, [this, position] {
        if (m_showing)
            return;
        m_fields[position].touched = true;
        emit listPicked(m_fields.at(position));
    });
}

void RecordForm::setEditModeOnly(QWidget *widget)
{
    m_editModeOnly.append(widget);
    widget->setVisible(!m_browse);
}

void RecordForm::setLockedInBrowse(QWidget *widget)
{
    m_lockedInBrowse.append(widget);
    lock(widget, m_browse);
}

void RecordForm::setBrowseModeOnly(QWidget *widget)
{
    m_browseModeOnly.append(widget);
    widget->setEnabled(m_browse);
}

void RecordForm::setAlwaysLocked(QLineEdit *box)
{
    m_alwaysLocked.append(box);
    box->setReadOnly(true);
}

void RecordForm::applyMode(bool browse)
{
    m_browse = browse;
    // A box in m_alwaysLocked stays read-only even in edit mode.
    for (const RecordField &bound : std::as_const(m_fields)) {
        if (bound.box)
            bound.box->setReadOnly(browse || m_alwaysLocked.contains(bound.box));
    }
    for (QWidget *widget : std::as_const(m_editModeOnly))
        widget->setVisible(!browse);
    for (QWidget *widget : std::as_const(m_lockedInBrowse))
        lock(widget, browse);
    for (QWidget *widget : std::as_const(m_browseModeOnly))
        widget->setEnabled(browse);
}

void RecordForm::setMaxLengths(const RecordCursor &cursor)
{
    for (const RecordField &bound : std::as_const(m_fields)) {
        // A column the cursor lacks gives a negative index and is skipped. A column reporting no
        // length gets 32767, QLineEdit's own default.
        const int index = cursor.columnIndex(bound.column);
        if (bound.box && index >= 0) {
            const int length = cursor.column(index).maxLength();
            bound.box->setMaxLength(length > 0 ? length : 32767);
        }
    }
}

void RecordForm::loadLists()
{
    for (RecordField &bound : m_fields) {
        if (!bound.list)
            continue;
        const RecordLookupList &lookup = bound.lookup;
        // The names are the program's own, never typed text.
        QSqlQuery rows = Sql::exec(lookup.db,
                                   QStringLiteral("SELECT \"%1\", \"%2\" FROM \"%3\" ORDER BY %4")
                                       .arg(lookup.valueColumn,
                                            lookup.displayColumn,
                                            lookup.table,
                                            lookup.orderBy.isEmpty() ? lookup.displayColumn
                                                                     : lookup.orderBy));
        // Set only after the query has run; clearing and refilling move the current index, which
        // would otherwise emit listPicked.
        m_showing = true;
        bound.list->clear();
        // The blank row is added first, so it is always row 0.
        if (lookup.noneValue.isValid())
            bound.list->addItem(QString(), lookup.noneValue);
        while (rows.next())
            bound.list->addItem(rows.value(1).toString(), rows.value(0));
        m_showing = false;
    }
}

void RecordForm::show(const RecordCursor &cursor, const TextOf &textOf)
{
    m_showing = true;
    for (RecordField &bound : m_fields) {
        const QVariant value = cursor.value(bound.column);
        if (bound.box) {
            bound.box->setText(textOf(bound, value));
            bound.box->setCursorPosition(0);
        } else {
            // Takes the first row whose stored value matches.
            int found = -1;
            for (int i = 0; i < bound.list->count() && found < 0; ++i) {
                if (sameValue(bound.list->itemData(i), value))
                    found = i;
            }
            // A null with no matching row falls to the blank none row at 0; otherwise found stays
            // -1 and the list shows no selection.
            if (found < 0 && value.isNull() && bound.lookup.noneValue.isValid())
                found = 0;
            bound.list->setCurrentIndex(found);
        }
        // Clears touched for boxes and lists alike, since nothing the user typed remains on
        // screen.
        bound.touched = false;
    }
    m_showing = false;
}

// Every box with this index gets the text. touched is set by hand because setText does not emit
// textEdited.
void RecordForm::setFieldText(int index, const QString &text)
{
    for (RecordField &bound : m_fields) {
        if (bound.index == index && bound.box) {
            bound.box->setText(text);
            bound.touched = true;
        }
    }
}

QLineEdit *RecordForm::field(int index) const
{
    for (const RecordField &bound : m_fields) {
        if (bound.index == index)
            return bound.box;
    }
    return nullptr;
}

QWidget *RecordForm::widgetOf(const QString &column) const
{
    for (const RecordField &bound : m_fields) {
        // Matches regardless of case and returns the first field bound to the column.
        if (bound.column.compare(column, Qt::CaseInsensitive) == 0)
            return bound.widget();
    }
    return nullptr;
}

QString RecordForm::captionOf(const QString &column) const
{
    for (const RecordField &bound : m_fields) {
        // Skips fields with an empty caption, so a later field bound to the same column can still
        // supply one.
        if (bound.column.compare(column, Qt::CaseInsensitive) == 0 && !bound.caption.isEmpty())
            return bound.caption;
    }
    return column;
}

QList<QWidget *> RecordForm::tabChain() const
{
    QList<QWidget *> chain;
    // Follows binding order and mixes boxes and lists.
    for (const RecordField &bound : m_fields)
        chain << bound.widget();
    return chain;
}
