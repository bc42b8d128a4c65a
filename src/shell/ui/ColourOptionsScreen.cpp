#include "ColourOptionsScreen.h"

#include "Colours.h"
#include "Command.h"
#include "Dialogs.h"
#include "EnterAsTab.h"
#include "ScreenPlacement.h"
#include "Settings.h"
#include "SkinEngine.h"
#include "SkinKeys.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QPushButton *button(const QString &caption, const char *name)
{
    auto *command = new QPushButton(caption);
    command->setObjectName(QLatin1String(name));
    return command;
}

} // namespace

ColourOptionsScreen::ColourOptionsScreen(QWidget *parent)
    : QWidget(parent)
    , m_path(new QLineEdit)
{
    setObjectName(QStringLiteral("frmColor"));
    setWindowTitle(QStringLiteral("Colour Options"));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(224, 224, 224));
    setPalette(palette);
    setAutoFillBackground(true);

    auto *heading = new QLabel(QStringLiteral("Colour Setup"));
    heading->setObjectName(QStringLiteral("lblHeading"));
    QFont font(QStringLiteral("Verdana"));
    font.setPointSizeF(20.25);
    heading->setFont(font);
    m_path->setObjectName(QStringLiteral("Text1"));
    m_path->setMinimumWidth(360);
    QPushButton *load = button(QStringLiteral("Load Skin"), "Command1");
    QPushButton *save = button(QStringLiteral("&Save"), "cmdSave");
    QPushButton *cancel = button(QStringLiteral("&Cancel"), "cmdCancel");
    connect(load, &QPushButton::clicked, this, &ColourOptionsScreen::loadSkin);
    connect(save, &QPushButton::clicked, this, &ColourOptionsScreen::save);
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);

    auto *pathRow = new QHBoxLayout;
    pathRow->addWidget(m_path, 1);
    pathRow->addWidget(load);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addLayout(pathRow);
    layout->addLayout(buttons);

    new EnterAsTab(this);
    m_path->setText(ReadIniValue(SkinKeys::SkinFile));
}

void ColourOptionsScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    placeAtTopCentre(this);
}

void ColourOptionsScreen::loadSkin()
{
    const QString current = m_path->text().trimmed();
    const QString folder = current.isEmpty() ? QFileInfo(SkinEngine::shippedSkin(QString())).path()
                                             : QFileInfo(current).path();
    const QString chosen = Dialogs::openFile(QStringLiteral("Select Skin File Name"),
                                             QStringLiteral("Skin files (*.skn)"),
                                             folder);
    if (!chosen.isEmpty())
        m_path->setText(chosen);
}

void ColourOptionsScreen::save()
{
    const QString path = m_path->text().trimmed();
    // The skin is tried before it is stored, so a wrong file leaves the setting as it was.
    const bool loaded = Command::run([&path] {
        if (path.isEmpty())
            SkinEngine::instance().reset();
        else
            SkinEngine::instance().load(path);
    });
    if (!loaded)
        return;
    WriteIniValue(SkinKeys::SkinFile, path);
    close();
}
