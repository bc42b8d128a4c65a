#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTemporaryDir>

// The program as a package installs it, inside a temporary folder: prefix/bin for the program,
// prefix/share/orvan for its layouts and skins, and a user whose home is home/ (empty), with
// XDG_CONFIG_HOME at config/ and XDG_DATA_HOME at data/ (neither made yet) or, without
// xdgVariables, neither variable set. Everything comes back as it was when the object goes.
class InstalledProgram
{
public:
    explicit InstalledProgram(bool xdgVariables = true);
    ~InstalledProgram();

    // A path inside the temporary folder ("prefix/bin", "data/orvan/Bill.rpt").
    QString path(const QString &relative) const;
    // Writes a file at the relative path, making its folders.
    void write(const QString &relative, const QByteArray &content) const;
    QByteArray read(const QString &relative) const;
    // Puts the portable marker beside the program.
    void markPortable() const;

private:
    struct Variable
    {
        QByteArray name;
        bool wasSet;
        QByteArray value;
    };

    void setVariable(const char *name, const QString &value);
    void unsetVariable(const char *name);

    QTemporaryDir m_root;
    QList<Variable> m_saved;
};
