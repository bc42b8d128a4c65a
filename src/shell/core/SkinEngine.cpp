#include "SkinEngine.h"

#include "DataFilesInUse.h"
#include "IniFile.h"
#include "ProgramPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPalette>

namespace {

constexpr int FileNotFound = 53;
constexpr int BadFileFormat = 321;

const QString section = QStringLiteral("Skin");

QColor colourOf(const IniFile &file, const QString &key)
{
    const QColor colour = QColor::fromString(file.read(section, key));
    if (!colour.isValid())
        throw DbError(BadFileFormat,
                      QStringLiteral("Invalid skin file %1: no colour in %2")
                          .arg(QDir::toNativeSeparators(file.path()), key));
    return colour;
}

QString styleSheetOf(const IniFile &file)
{
    const QString name = file.read(section, QStringLiteral("StyleSheet"));
    if (name.isEmpty())
        return QString();
    QFile sheet(QFileInfo(file.path()).dir().filePath(name));
    if (DataFilesInUse::holds(sheet.fileName()))
        throw DbError(FileNotFound, DataFilesInUse::refusal(sheet.fileName()));
    if (!sheet.open(QIODevice::ReadOnly | QIODevice::Text))
        throw DbError(FileNotFound,
                      QStringLiteral("Style sheet not found: %1")
                          .arg(QDir::toNativeSeparators(sheet.fileName())));
    return QString::fromUtf8(sheet.readAll());
}

} // namespace

SkinEngine &SkinEngine::instance()
{
    static SkinEngine engine;
    return engine;
}

SkinEngine::SkinEngine()
{
    reset();
}

void SkinEngine::reset()
{
    const QPalette desktop;
    m_path.clear();
    m_background = desktop.color(QPalette::Window);
    m_text = desktop.color(QPalette::WindowText);
    m_styleSheet.clear();
    emit changed();
}

void SkinEngine::load(const QString &path)
{
    const QFileInfo info(path);
    if (path.trimmed().isEmpty() || !info.isFile() || !info.isReadable())
        throw DbError(FileNotFound,
                      QStringLiteral("Skin file not found: %1").arg(QDir::toNativeSeparators(path)));
    if (DataFilesInUse::holds(path))
        throw DbError(FileNotFound, DataFilesInUse::refusal(path));
    const IniFile file = IniFile::atPath(info.absoluteFilePath());
    const QColor background = colourOf(file, QStringLiteral("Background"));
    const QColor text = colourOf(file, QStringLiteral("Text"));
    const QString styleSheet = styleSheetOf(file);
    m_path = info.absoluteFilePath();
    m_background = background;
    m_text = text;
    m_styleSheet = styleSheet;
    emit changed();
}

QString SkinEngine::shippedSkin(const QString &fileName)
{
    return ProgramPaths::resourceFile(QStringLiteral("skins/") + fileName);
}
