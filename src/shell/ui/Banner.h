#pragma once

#include <QWidget>

// The panel across the top of the main window with the product title, centred in orange.
class Banner : public QWidget
{
    Q_OBJECT
public:
    explicit Banner(QWidget *parent = nullptr);

    // The panel takes the skin's colours; the title keeps its own orange.
    void setColours(const QColor &background, const QColor &text);
};
