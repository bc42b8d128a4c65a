#include "InstalledProgram.h"

#include "ProgramPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

InstalledProgram::InstalledProgram(bool xdgVariables)
{
    const QDir root(m_root.path());
    for (const char *folder : {"prefix/bin", "prefix/share/orvan", "home"})
        root.mkpath(QLatin1String(folder));
    setVariable("HOME", path(QStringLiteral("home")));
    if (xdgVariables) {
        setVariable("XDG_CONFIG_HOME", path(QStringLiteral("config")));
        setVariable("XDG_DATA_HOME", path(QStringLiteral("data")));
    } else {
        unsetVariable("XDG_CONFIG_HOME");
        unsetVariable("XDG_DATA_HOME");
    }
    ProgramPaths::setProgramFolder(path(QStringLiteral("prefix/bin")));
}

InstalledProgram::~InstalledProgram()
{
    ProgramPaths::setProgramFolder(QString());
    for (const Variable &variable : m_saved) {
        if (variable.wasSet)
            qputenv(variable.name.constData(), variable.value);
        else
            qunsetenv(variable.name.constData());
    }
}

QString InstalledProgram::path(const QString &relative) const
{
    return QDir(m_root.path()).filePath(relative);
}

void InstalledProgram::write(const QString &relative, const QByteArray &content) const
{
    QDir().mkpath(QFileInfo(path(relative)).absolutePath());
    QFile file(path(relative));
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(content);
}

QByteArray InstalledProgram::read(const QString &relative) const
{
    QFile file(path(relative));
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

void InstalledProgram::markPortable() const
{
    write(QStringLiteral("prefix/bin/") + ProgramPaths::portableMarker(), QByteArray());
}

void InstalledProgram::setVariable(const char *name, const QString &value)
{
    m_saved.append({name, qEnvironmentVariableIsSet(name), qgetenv(name)});
    qputenv(name, QFile::encodeName(value));
}

void InstalledProgram::unsetVariable(const char *name)
{
    m_saved.append({name, qEnvironmentVariableIsSet(name), qgetenv(name)});
    qunsetenv(name);
}
