#include "LedgraAttachment.h"

#include "Sql.h"

#include <QFileInfo>
#include <QSqlQuery>
#include <QUrl>

namespace {

// mode=rw: a file that is not there is an error, never a new empty file.
QString readWriteUri(const QString &path)
{
    return QStringLiteral("file:") + QString::fromLatin1(QUrl::toPercentEncoding(path, "/"))
           + QStringLiteral("?mode=rw");
}

bool keepsRollbackJournal(const QString &mode)
{
    return mode == QLatin1String("delete") || mode == QLatin1String("truncate")
           || mode == QLatin1String("persist");
}

} // namespace

LedgraAttachment::LedgraAttachment(const QSqlDatabase &db, const QString &path)
    : m_db(db)
{
    if (path.trimmed().isEmpty()) {
        m_refusal = QStringLiteral("No Ledgra data file is set: put its full path in "
                                   "LedgraDataFile of the [Ledgra] section of orvan.ini.");
        return;
    }
    const QFileInfo file(path);
    if (!file.exists() || !file.isFile()) {
        m_refusal = QStringLiteral("The Ledgra data file %1 was not found.").arg(path);
        return;
    }
    m_refusal = journalRefusal(QStringLiteral("main"), QStringLiteral("The company data file"));
    if (!m_refusal.isEmpty())
        return;
    detach(); // one left over from an export that could not let go of it
    Sql::exec(m_db,
              QStringLiteral("ATTACH DATABASE ? AS %1").arg(QLatin1String(Schema)),
              {readWriteUri(path)});
    try {
        m_refusal = journalRefusal(QLatin1String(Schema),
                                   QStringLiteral("The Ledgra data file %1").arg(path));
    } catch (const DbError &) {
        detach(); // the destructor does not run for an object never finished
        throw;
    }
}

LedgraAttachment::~LedgraAttachment()
{
    detach();
}

void LedgraAttachment::detach() const
{
    // Failures are no news here: the file is attached or it is not.
    QSqlQuery statement(m_db);
    statement.exec(QStringLiteral("DETACH DATABASE %1").arg(QLatin1String(Schema)));
}

QString LedgraAttachment::journalRefusal(const QString &schema, const QString &fileName) const
{
    // Reading the catalogue first makes SQLite look at the file, and so know its journal.
    Sql::scalar(m_db, QStringLiteral("SELECT count(*) FROM %1.sqlite_master").arg(schema));
    const QString mode = Sql::scalar(m_db, QStringLiteral("PRAGMA %1.journal_mode").arg(schema))
                             .toString()
                             .toLower();
    if (keepsRollbackJournal(mode))
        return {};
    return QStringLiteral("%1 keeps its journal in %2 mode. The export writes the company file "
                          "and the Ledgra file in one transaction, which is all-or-nothing only "
                          "with a rollback journal: switch the file to journal mode DELETE "
                          "(PRAGMA journal_mode=DELETE) and export again.")
        .arg(fileName, mode.toUpper());
}
