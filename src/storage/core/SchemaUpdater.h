#pragma once

#include <QSqlDatabase>
#include <QString>

// Compares a file with a script of CREATE statements and adds what the file lacks: the script
// is built once in memory and its catalogue is the reference.
class SchemaUpdater
{
public:
    SchemaUpdater(QString definitionsResource, QString rowsResource, int version);

    // Throws DbError; everything happens in one transaction.
    void bringUpToDate(const QSqlDatabase &db) const;

private:
    static void addMissingColumns(const QSqlDatabase &db,
                                  const QSqlDatabase &reference,
                                  const QString &table);
    static void replaceChangedView(const QSqlDatabase &db,
                                   const QString &name,
                                   const QString &definition);

    QString m_definitions;
    QString m_rows;
    int m_version;
};

QString readResourceText(const QString &resource);
