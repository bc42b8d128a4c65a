#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <utility>

// The program's tables, indexes and views written once, as data: the dialect turns each into the
// DDL of the engine the connection talks to, and the schema updater compares a database with
// them. Names are written as the rest of the program writes them in its statements.
struct ColumnDefinition
{
    enum class Type {
        Whole, // a whole number: codes, counts, marks
        Money, // four decimals, as Money keeps amounts, rates, quantities and percentages
        Text,  // at most size characters
        Date,  // ISO text (yyyy-MM-dd) in a file
        Time,  // HH:mm:ss in a file
    };
    enum class Key {
        None,
        Given,     // the primary key, a code the program gives
        Generated, // the primary key, numbered by the engine as rows are added
        Unique,    // never empty, never twice
    };

    QString name;
    Type type = Type::Whole;
    int size = 0;
    std::optional<int> byDefault;
    Key key = Key::None;

    static ColumnDefinition whole(const QString &name, std::optional<int> byDefault = {});
    static ColumnDefinition money(const QString &name, std::optional<int> byDefault = {});
    static ColumnDefinition text(const QString &name, int size);
    static ColumnDefinition date(const QString &name);
    static ColumnDefinition time(const QString &name);
    static ColumnDefinition givenKey(const QString &name);
    static ColumnDefinition generatedKey(const QString &name);
    static ColumnDefinition unique(const QString &name);
};

struct TableDefinition
{
    QString name;
    QList<ColumnDefinition> columns;
};

struct IndexDefinition
{
    QString name;
    QString table;
    QStringList columns;
};

// A view holds no data: its query is standard SQL that every engine runs as written.
struct ViewDefinition
{
    QString name;
    QString select;
};

// A row the program needs to work: added when no row holds its key (the first value).
struct RowDefinition
{
    QString table;
    QList<std::pair<QString, QVariant>> values;
};

// Carries the data of a database older than version across to it. Only a database that held
// the program's tables before it was opened has anything to carry: a new one is skipped.
struct UpgradeStep
{
    int version = 0;
    QString scriptResource; // statements separated by semicolons
};

struct SchemaDefinition
{
    int version = 0;
    QList<TableDefinition> tables;
    QList<IndexDefinition> indexes;
    QList<ViewDefinition> views; // in an order where a view follows those it reads
    QList<RowDefinition> rows;
    QList<UpgradeStep> upgrades;
};
