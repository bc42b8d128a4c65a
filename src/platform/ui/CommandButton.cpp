#include "CommandButton.h"

#include <QPushButton>

QPushButton *commandButton(const QString &caption,
                           const QString &objectName,
                           const QString &toolTip,
                           QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(objectName);
    button->setToolTip(toolTip);
    button->setAutoDefault(false);
    return button;
}
