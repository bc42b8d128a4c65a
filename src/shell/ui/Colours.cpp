#include "Colours.h"

#include "SkinEngine.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>

namespace {

const char *keepProperty = "orvanKeepOwnColours";
const char *dressedProperty = "orvanDressed";

struct Colours
{
    QColor background;
    QColor text;
};

bool leftAlone(const QWidget *control, const QWidget *screen)
{
    for (const QWidget *w = control; w && w != screen; w = w->parentWidget()) {
        if (w->property(keepProperty).toBool() || qobject_cast<const QStatusBar *>(w)
            || qobject_cast<const QMenuBar *>(w) || qobject_cast<const QMdiArea *>(w))
            return true;
    }
    return false;
}

void paint(QWidget *control,
           std::initializer_list<std::pair<QPalette::ColorRole, QColor>> roles,
           bool fillBackground)
{
    QPalette palette = control->palette();
    for (const auto &[role, colour] : roles)
        palette.setColor(role, colour);
    control->setPalette(palette);
    if (fillBackground)
        control->setAutoFillBackground(true);
}

// A button's picture (the navigation arrows, the close cross) drawn in the skin's text colour,
// so that a dark skin does not leave dark arrows on dark buttons. The picture as the style drew
// it is kept, so that a later skin starts from it again.
void tintIcon(QAbstractButton *button, const QColor &colour)
{
    const char *originalProperty = "orvanOriginalIcon";
    if (!button->property(originalProperty).isValid()) {
        if (button->icon().isNull())
            return;
        button->setProperty(originalProperty, QVariant::fromValue(button->icon()));
    }
    const QIcon original = button->property(originalProperty).value<QIcon>();
    const QSize size = button->iconSize();
    QIcon tinted;
    for (const qreal scale : {1.0, 2.0}) {
        QPixmap pixmap = original.pixmap(size, scale);
        QPainter painter(&pixmap);
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(pixmap.rect(), colour);
        painter.end();
        tinted.addPixmap(pixmap);
    }
    button->setIcon(tinted);
}

// One control by its kind; kinds not listed keep their colours.
void dress(QWidget *control, const Colours &c)
{
    using P = QPalette;
    if (auto *button = qobject_cast<QPushButton *>(control)) {
        paint(control, {{P::Button, c.background}}, false);
        tintIcon(button, c.text);
    } else if (qobject_cast<QLabel *>(control) || qobject_cast<QGroupBox *>(control)
               || qobject_cast<QCheckBox *>(control) || qobject_cast<QRadioButton *>(control)) {
        // A check box or option button fills its background with the button colour.
        paint(control,
              {{P::WindowText, c.text}, {P::Window, c.background}, {P::Button, c.background}},
              true);
    } else if (qobject_cast<QComboBox *>(control)) {
        paint(control,
              {{P::Text, c.text},
               {P::Base, c.background},
               {P::ButtonText, c.text},
               {P::Button, c.background}},
              false);
    } else if (qobject_cast<QLineEdit *>(control) || qobject_cast<QDateTimeEdit *>(control)) {
        paint(control, {{P::Text, c.text}, {P::Base, c.background}}, false);
    } else if (auto *area = qobject_cast<QAbstractScrollArea *>(control)) {
        // The viewport too: a skin's style sheet leaves colours of its own there, which stay
        // when the next skin has no sheet.
        for (QWidget *part : {control, area->viewport()})
            paint(part, {{P::Text, c.text}, {P::Base, c.background}}, false);
    }
}

} // namespace

void ApplyColours(QWidget *screen)
{
    if (!screen)
        return;
    const SkinEngine &skin = SkinEngine::instance();
    const Colours colours{skin.background(), skin.text()};
    screen->setProperty(dressedProperty, true);
    screen->setStyleSheet(skin.styleSheet());
    paint(screen, {{QPalette::Window, colours.background}}, true);
    for (QWidget *control : screen->findChildren<QWidget *>()) {
        if (!leftAlone(control, screen))
            dress(control, colours);
    }
    // The status bar keeps the desktop's own colours, like the menu bar: it must not show the
    // skin's background behind its default text, nor lose the dimmed look of CAPS and NUM off.
    for (QStatusBar *status : screen->findChildren<QStatusBar *>()) {
        status->setPalette(QApplication::palette(status));
        status->setAutoFillBackground(true);
    }
}

void ApplyColoursAgain(QWidget *window)
{
    for (QWidget *screen : window->findChildren<QWidget *>()) {
        if (screen->property(dressedProperty).toBool())
            ApplyColours(screen);
    }
}

void setKeepOwnColours(QWidget *control)
{
    control->setProperty(keepProperty, true);
}
