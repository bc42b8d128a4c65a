#pragma once

#include <QSqlDatabase>
#include <QString>

// The Ledgra data file attached to the company connection under the name "ledgra" for as long
// as this object lives, so that one transaction covers both files. The file must exist (it is
// never created) and both files must keep a rollback journal: only then does SQLite commit a
// transaction over two files all at once. Throws DbError when the file cannot be attached;
// refusal() names what stands in the way of an atomic export.
class LedgraAttachment
{
public:
    static constexpr const char *Schema = "ledgra";

    LedgraAttachment(const QSqlDatabase &db, const QString &path);
    ~LedgraAttachment();
    LedgraAttachment(const LedgraAttachment &) = delete;
    LedgraAttachment &operator=(const LedgraAttachment &) = delete;

    // Empty when the export may go ahead.
    QString refusal() const { return m_refusal; }

private:
    QString journalRefusal(const QString &schema, const QString &fileName) const;
    void detach() const;

    QSqlDatabase m_db;
    QString m_refusal;
};
