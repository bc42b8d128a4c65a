#pragma once

#include "CompanyRecord.h"

#include <QList>
#include <QSqlDatabase>
#include <QStringList>

#include <optional>

// The directory database (table DRCOMP) that lists the companies and their data files.
// Every method throws DbError on failure.
class CompanyDirectory
{
public:
    // Opens an existing directory; a missing file is an error, never created here. One that
    // cannot be written is opened for reading.
    explicit CompanyDirectory(const QString &path);
    ~CompanyDirectory();
    CompanyDirectory(const CompanyDirectory &) = delete;
    CompanyDirectory &operator=(const CompanyDirectory &) = delete;

    // A new, empty directory database at path.
    static void create(const QString &path);

    QString path() const { return m_path; }
    QSqlDatabase database() const { return m_db; }

    QList<CompanyRecord> companies() const; // in table order
    std::optional<CompanyRecord> findByName(const QString &name) const;
    void setDataFile(qint64 rowId, const QString &dataFile);
    void add(const CompanyRecord &company);

private:
    QString m_path;
    QSqlDatabase m_db;
};
