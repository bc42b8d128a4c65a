#include "TestFolder.h"

#include "CompanyOpening.h"
#include "DataFile.h"
#include "Dialogs.h"
#include "ProgramPaths.h"
#include "Sql.h"
#include "TestBackend.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

TestFolder::TestFolder()
{
    ProgramPaths::setPortableFolder(m_dir.path());
    Dialogs::setScripted(true);
}

TestFolder::~TestFolder()
{
    Dialogs::setScripted(false);
    ProgramPaths::setPortableFolder(QString());
}

QString TestFolder::createDataFile(const QString &name, bool withDemo) const
{
    if (TestBackend::isServer()) {
        const QString uri = TestBackend::newDatabase();
        CompanyOpening::createDataFile(uri, withDemo);
        return uri;
    }
    const QString path = filePath(name);
    CompanyOpening::createDataFile(path, withDemo);
    return path;
}

void TestFolder::damageTable(const QString &name, const QString &table) const
{
    qint64 page = 0;
    qint64 pageSize = 0;
    {
        QSqlDatabase db = DataFile::openExisting(filePath(name));
        page = Sql::scalar(db, "SELECT rootpage FROM sqlite_master WHERE name = ?", {table})
                   .toLongLong();
        pageSize = Sql::scalar(db, "PRAGMA page_size").toLongLong();
        DataFile::close(db);
    }
    QFile file(filePath(name));
    file.open(QIODevice::ReadWrite);
    file.seek((page - 1) * pageSize);
    file.write(QByteArray(int(pageSize), '\x55'));
}

QString TestFolder::makeFaulty(const QString &name, DataFileFault fault) const
{
    const QString path = filePath(name);
    switch (fault) {
    case DataFileFault::Missing:
        break;
    case DataFileFault::NotADatabase:
        writeFile(name, QByteArray(4096, 'x'));
        break;
    case DataFileFault::Folder:
        QDir(m_dir.path()).mkdir(name);
        break;
    case DataFileFault::Pipe:
        mkfifo(QFile::encodeName(path).constData(), 0600);
        break;
    case DataFileFault::ReadOnlyFile:
        createDataFile(name);
        QFile::setPermissions(path, QFile::ReadOwner);
        break;
    case DataFileFault::ReadOnlyFolder: {
        QDir(m_dir.path()).mkdir(QStringLiteral("read-only"));
        const QString inside = filePath(QStringLiteral("read-only/") + name);
        CompanyOpening::createDataFile(inside, false);
        QFile::setPermissions(filePath(QStringLiteral("read-only")),
                              QFile::ReadOwner | QFile::ExeOwner);
        return inside;
    }
    case DataFileFault::Damaged:
        createDataFile(name);
        damageTable(name, QStringLiteral("tabmast"));
        break;
    case DataFileFault::Truncated: {
        createDataFile(name);
        QFile file(path);
        file.resize(file.size() / 2);
        break;
    }
    }
    return path;
}

QString TestFolder::copyProgram(const QString &name) const
{
    const QString program = filePath(name);
    if (!QFile::copy(QDir(qEnvironmentVariable("ORVAN_BIN_DIR")).filePath(name), program))
        return QString();
    writeFile(ProgramPaths::portableMarker(), QByteArray());
    return program;
}

void TestFolder::writeFile(const QString &name, const QByteArray &content) const
{
    QFile file(filePath(name));
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(content);
}

QByteArray TestFolder::readFile(const QString &name) const
{
    QFile file(filePath(name));
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}
