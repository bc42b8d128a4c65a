#include "IniFile.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace {

QString decoded(const QByteArray &line)
{
    QByteArray text = line;
    if (text.endsWith('\r'))
        text.chop(1);
    return QString::fromUtf8(text);
}

// The name of a [Section] line, or a null string when the line is no section header.
QString sectionName(const QString &line)
{
    const QString trimmed = line.trimmed();
    if (!trimmed.startsWith(u'['))
        return QString();
    const qsizetype close = trimmed.indexOf(u']');
    if (close < 0)
        return QString();
    return trimmed.mid(1, close - 1).trimmed();
}

bool isComment(const QString &line)
{
    return line.trimmed().startsWith(u';');
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString keyOf(const QString &line)
{
    const qsizetype equals = line.indexOf(u'=');
    return equals < 0 || isComment(line) ? QString() : line.left(equals).trimmed();
}

QString oneLine(QString value)
{
    value.replace(u'\r', u' ');
    value.replace(u'\n', u' ');
    return value;
}

} // namespace

IniFile::IniFile(const QString &folder)
    : m_path(QDir(folder).filePath(QStringLiteral("orvan.ini")))
{}

IniFile IniFile::atPath(const QString &filePath)
{
    IniFile file;
    file.m_path = filePath;
    return file;
}

QByteArrayList IniFile::readLines() const
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray content = file.readAll();
    if (content.endsWith('\n'))
        content.chop(1);
    if (content.isEmpty())
        return {};
    return content.split('\n');
}

IniFile::Location IniFile::locate(const QByteArrayList &lines,
                                  const QString &section,
                                  const QString &key)
{
    Location found;
    bool inSection = false;
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = decoded(lines[i]);
        const QString name = sectionName(line);
        if (!name.isNull()) {
            if (inSection)
                break; // the first section of that name is the one that counts
            inSection = sameName(name, section);
            if (inSection)
                found.sectionLine = found.lastLine = i;
            continue;
        }
        if (!inSection || line.trimmed().isEmpty())
            continue;
        found.lastLine = i;
        if (found.keyLine < 0 && sameName(keyOf(line), key) && !keyOf(line).isEmpty())
            found.keyLine = i;
    }
    return found;
}

QString IniFile::read(const QString &section, const QString &key) const
{
    const QByteArrayList lines = readLines();
    const Location found = locate(lines, section, key);
    if (found.keyLine < 0)
        return QString();
    const QString line = decoded(lines[found.keyLine]);
    const QString value = line.mid(line.indexOf(u'=') + 1).trimmed();
    return value.left(MaxValueLength).trimmed();
}

bool IniFile::write(const QString &section,
                    const QString &key,
                    const QString &value,
                    QString *error) const
{
    QByteArrayList lines = readLines();
    const bool crlf = !lines.isEmpty() && lines.constFirst().endsWith('\r');
    const QByteArray ending = crlf ? QByteArrayLiteral("\r") : QByteArray();
    const Location found = locate(lines, section, key);
    const QByteArray text = oneLine(value).toUtf8();

    if (found.keyLine >= 0) {
        const QString line = decoded(lines[found.keyLine]);
        const QByteArray keyText = line.left(line.indexOf(u'=')).toUtf8();
        lines[found.keyLine] = keyText + '=' + text + ending;
    } else if (found.sectionLine >= 0) {
        lines.insert(found.lastLine + 1, key.toUtf8() + '=' + text + ending);
    } else {
        lines.append('[' + section.toUtf8() + ']' + ending);
        lines.append(key.toUtf8() + '=' + text + ending);
    }

    // A new file is the owner's alone (a file that is there keeps its mode through the save):
    // it names the user who logs on and where the company's data lies.
    if (!QFile::exists(m_path)) {
        QFile made(m_path);
        if (made.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                      QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            made.close();
    }
    QSaveFile file(m_path);
    file.setDirectWriteFallback(true);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(lines.join('\n') + '\n');
        if (file.commit())
            return true;
    }
    if (error)
        *error = file.errorString();
    return false;
}
