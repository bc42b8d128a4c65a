#pragma once

#include <QWidget>

// frmAbout: the product title, its version and the way to the system information program.
class AboutBox : public QWidget
{
    Q_OBJECT
public:
    explicit AboutBox(QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void systemInfo();
};
