#include "CompanyDirectory.h"

#include "DataFile.h"
#include "PrivateFile.h"
#include "Schema.h"
#include "Sql.h"
#include "SqlDialect.h"

namespace {

// The companies in the order they were added, with the engine's key of each row.
QString selectCompanies(const QSqlDatabase &db, const QString &condition = QString())
{
    return QStringLiteral("SELECT %1, code, NAME, ADD1, ADD2, ADD3, telephone, GST_NO, St_Date, "
                          "Ed_Date, DIRNAME FROM DRCOMP %2 ORDER BY %1")
        .arg(SqlDialect::rowKey(db), condition);
}

CompanyRecord recordFrom(const QSqlQuery &query)
{
    CompanyRecord record;
    record.rowId = query.value(0).toLongLong();
    record.code = query.value(1).toLongLong();
    record.name = query.value(2).toString();
    record.address1 = query.value(3).toString();
    record.address2 = query.value(4).toString();
    record.address3 = query.value(5).toString();
    record.telephone = query.value(6).toString();
    record.gstNo = query.value(7).toString();
    record.startDate = query.value(8).toString();
    record.endDate = query.value(9).toString();
    record.dataFile = query.value(10).toString();
    return record;
}

} // namespace

namespace {

// A directory the user may not write (kept by whoever looks after the machine) still lists the
// companies; only pointing a company at another file then fails, and says why.
QSqlDatabase openDirectory(const QString &path)
{
    try {
        return DataFile::openExisting(path);
    } catch (const DbError &error) {
        if (!error.isReadOnly())
            throw;
    }
    return DataFile::openExisting(path, DataFile::Access::ReadOnly);
}

} // namespace

CompanyDirectory::CompanyDirectory(const QString &path)
    : m_path(path)
    , m_db(openDirectory(path))
{
    try {
        Schema::ensureDirectory(m_db);
    } catch (...) {
        DataFile::close(m_db);
        throw;
    }
}

CompanyDirectory::~CompanyDirectory()
{
    DataFile::close(m_db);
}

void CompanyDirectory::create(const QString &path)
{
    PrivateFile::createEmpty(path);
    QSqlDatabase db = DataFile::openOrCreate(path);
    try {
        Schema::ensureDirectory(db);
    } catch (...) {
        DataFile::close(db);
        throw;
    }
    DataFile::close(db);
}

QList<CompanyRecord> CompanyDirectory::companies() const
{
    QList<CompanyRecord> list;
    QSqlQuery query = Sql::exec(m_db, selectCompanies(m_db));
    while (query.next())
        list.append(recordFrom(query));
    return list;
}

std::optional<CompanyRecord> CompanyDirectory::findByName(const QString &name) const
{
    QSqlQuery query = Sql::exec(m_db,
                                selectCompanies(m_db, QStringLiteral("WHERE NAME = ?"))
                                    + QStringLiteral(" LIMIT 1"),
                                {name});
    if (!query.next())
        return std::nullopt;
    return recordFrom(query);
}

void CompanyDirectory::setDataFile(qint64 rowId, const QString &dataFile)
{
    Sql::exec(m_db,
              QStringLiteral("UPDATE DRCOMP SET DIRNAME = ? WHERE %1 = ?")
                  .arg(SqlDialect::rowKey(m_db)),
              {dataFile, rowId});
}

void CompanyDirectory::add(const CompanyRecord &company)
{
    Sql::exec(m_db,
              QStringLiteral("INSERT INTO DRCOMP (code, NAME, ADD1, ADD2, ADD3, telephone, GST_NO, "
                             "St_Date, Ed_Date, DIRNAME) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              {company.code,
               company.name,
               company.address1,
               company.address2,
               company.address3,
               company.telephone,
               company.gstNo,
               company.startDate,
               company.endDate,
               company.dataFile});
}
