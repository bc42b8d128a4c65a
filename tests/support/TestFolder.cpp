#include "TestFolder.h"

#include "CompanyOpening.h"
#include "Dialogs.h"
#include "ProgramFolder.h"

#include <QFile>

TestFolder::TestFolder()
{
    ProgramFolder::setPath(m_dir.path());
    Dialogs::setScripted(true);
}

TestFolder::~TestFolder()
{
    Dialogs::setScripted(false);
    ProgramFolder::setPath(QString());
}

QString TestFolder::createDataFile(const QString &name, bool withDemo) const
{
    const QString path = filePath(name);
    CompanyOpening::createDataFile(path, withDemo);
    return path;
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
