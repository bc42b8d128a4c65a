#pragma once

#include "RecordEditor.h"
#include "RecordUsage.h"

#include <QList>
#include <QSqlDatabase>

#include <functional>

// One box (or drop-down list) of a master screen, top to bottom.
struct MasterField
{
    // Why a value read from a box may not be stored, naming the field and what to type; the
    // empty text when it may.
    using Check = std::function<QString(const QVariant &value)>;

    int index = -1; // txtFields(index); -1 for a drop-down list
    QString column;
    QString label;   // shown beside the box; may be empty
    QString caption; // names the box in messages when the label does not
    bool rightAligned = false;
    Check check; // a box's own rule, after its text has read as a value of its column
    // A drop-down list: its object name and where its rows come from.
    QString listName;
    QString listTable;
    QString listValueColumn;
    QString listDisplayColumn;
    QVariant listNoneValue; // when valid, a blank first choice storing it
};

// What makes one master screen: its names, its table and what it does differently.
struct MasterDefinition
{
    QString formName;
    QString caption;
    QString table; // its key is the code column (options.codeColumn)
    RecordEditor::Options options;
    QString codeLabel; // beside the code box at the top right; may be empty
    QString codeCaption;
    QList<MasterField> fields;
    // Tables that name the records by code: a record they name keeps its code and is not
    // deleted. recordNoun names a record in those refusals ("Station").
    QList<RecordUse> usedBy;
    QString recordNoun;
};

// A master screen built from its definition on the company's data connection.
class MasterScreen : public RecordEditor
{
    Q_OBJECT
public:
    MasterScreen(const MasterDefinition &definition,
                 const QSqlDatabase &db,
                 QWidget *parent = nullptr);

protected:
    FieldInput fieldInput(const BoundField &field, const QString &text) const override;
    bool beforeWrite() override;
    bool beforeDelete() override;

private:
    // Whether a row elsewhere names the current record, which is then refused with a message
    // ("Station Grill is used by item group Starters" and the ending); a failed look-up is
    // shown and refuses too.
    bool refusedAsUsed(const QString &ending) const;
    bool codeChanged() const;

    MasterDefinition m_definition;
    QSqlDatabase m_db;
};
