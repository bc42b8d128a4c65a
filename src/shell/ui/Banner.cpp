#include "Banner.h"

#include "Colours.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr int bannerHeight = 49; // 735 twips
} // namespace

Banner::Banner(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("picBanner"));
    setFixedHeight(bannerHeight);
    setAutoFillBackground(true);
    auto *title = new QLabel(QStringLiteral("Orvan"), this);
    title->setObjectName(QStringLiteral("lblTitle"));
    title->setAlignment(Qt::AlignCenter);
    QFont font(QStringLiteral("Verdana"));
    font.setPointSizeF(20.25);
    title->setFont(font);
    QPalette palette = title->palette();
    palette.setColor(QPalette::WindowText, QColor(255, 128, 0));
    title->setPalette(palette);
    setKeepOwnColours(title);
    // The layout keeps the title as wide as the window, so it stays centred on every resize.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(title);
}

void Banner::setColours(const QColor &background, const QColor &text)
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::WindowText, text);
    setPalette(palette);
}
