#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>

// A program folder of the test's own: orvan.ini and data files live in a temporary folder,
// dialogs are answered from the queue, and nothing touches the machine's own files.
class TestFolder
{
public:
    TestFolder();
    ~TestFolder();

    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

    // A new company data file with the schema (and the sample restaurant when asked).
    QString createDataFile(const QString &name, bool withDemo = false) const;

    // Writes text as the file's whole content.
    void writeFile(const QString &name, const QByteArray &content) const;
    QByteArray readFile(const QString &name) const;

private:
    QTemporaryDir m_dir;
};
