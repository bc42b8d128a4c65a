#include "Colours.h"

#include "SkinEngine.h"

#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>

namespace {

const char *keepProperty = "orvanKeepOwnColours";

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

// One control by its kind; kinds not listed keep their colours.
void dress(QWidget *control, const Colours &c)
{
    using P = QPalette;
    if (qobject_cast<QPushButton *>(control)) {
        paint(control, {{P::Button, c.background}}, false);
    } else if (qobject_cast<QLabel *>(control) || qobject_cast<QGroupBox *>(control)
               || qobject_cast<QCheckBox *>(control) || qobject_cast<QRadioButton *>(control)) {
        paint(control, {{P::WindowText, c.text}, {P::Window, c.background}}, true);
    } else if (qobject_cast<QComboBox *>(control)) {
        paint(control,
              {{P::Text, c.text},
               {P::Base, c.background},
               {P::ButtonText, c.text},
               {P::Button, c.background}},
              false);
    } else if (qobject_cast<QLineEdit *>(control) || qobject_cast<QDateTimeEdit *>(control)
               || qobject_cast<QAbstractScrollArea *>(control)) {
        paint(control, {{P::Text, c.text}, {P::Base, c.background}}, false);
    }
}

} // namespace

void ApplyColours(QWidget *screen)
{
    if (!screen)
        return;
    const SkinEngine &skin = SkinEngine::instance();
    const Colours colours{skin.background(), skin.text()};
    screen->setStyleSheet(skin.styleSheet());
    paint(screen, {{QPalette::Window, colours.background}}, true);
    for (QWidget *control : screen->findChildren<QWidget *>()) {
        if (!leftAlone(control, screen))
            dress(control, colours);
    }
}

void setKeepOwnColours(QWidget *control)
{
    control->setProperty(keepProperty, true);
}
