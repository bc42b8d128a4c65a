#pragma once

#include <QMetaType>
#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>

// What can be wrong with a data file, as the tests make it.
enum class DataFileFault {
    Missing,
    NotADatabase,
    Folder,
    Pipe,
    ReadOnlyFile,   // read-only to its owner; see Unprivileged for tests run as root
    ReadOnlyFolder, // the file may be written, its folder (where the journal goes) may not
    Damaged,        // a table's first page overwritten
    Truncated       // cut to half its length
};
Q_DECLARE_METATYPE(DataFileFault)

// A program folder of the test's own: orvan.ini and data files live in a temporary folder,
// dialogs are answered from the queue, and nothing touches the machine's own files.
class TestFolder
{
public:
    TestFolder();
    ~TestFolder();

    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

    // A new company data file with the schema (and the sample restaurant when asked); in a
    // suite that runs on both engines, a new database on the test server when on its turn.
    QString createDataFile(const QString &name, bool withDemo = false) const;

    // Overwrites the first page of a table (and so its structure) in a data file of the folder,
    // as a disk fault would; SQLite then calls the file malformed.
    void damageTable(const QString &name, const QString &table) const;

    // A company data file named name with the fault (in a read-only sub-folder for
    // ReadOnlyFolder); returns its path.
    QString makeFaulty(const QString &name, DataFileFault fault) const;

    // One of the build's programs copied into the folder with the marker that keeps it portable,
    // as a restaurant's own program folder is; returns the copy's path, empty when not copied.
    QString copyProgram(const QString &name) const;

    // Writes text as the file's whole content.
    void writeFile(const QString &name, const QByteArray &content) const;
    QByteArray readFile(const QString &name) const;

private:
    QTemporaryDir m_dir;
};
