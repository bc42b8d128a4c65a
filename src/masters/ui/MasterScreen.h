#pragma once

#include "RecordEditor.h"

#include <QList>
#include <QSqlDatabase>

// One box (or drop-down list) of a master screen, top to bottom.
struct MasterField
{
    int index = -1; // txtFields(index); -1 for a drop-down list
    QString column;
    QString label;   // shown beside the box; may be empty
    QString caption; // names the box in messages when the label does not
    bool rightAligned = false;
    // A drop-down list: its object name and where its rows come from.
    QString listName;
    QString listTable;
    QString listValueColumn;
    QString listDisplayColumn;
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
};

// A master screen built from its definition on the company's data connection.
class MasterScreen : public RecordEditor
{
    Q_OBJECT
public:
    MasterScreen(const MasterDefinition &definition,
                 const QSqlDatabase &db,
                 QWidget *parent = nullptr);
};
