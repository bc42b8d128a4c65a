#pragma once

#include <QWidget>

class QLineEdit;

// frmColor: chooses the skin file. Save stores it and dresses the main window at once;
// Cancel leaves the setting and the current skin as they were.
class ColourOptionsScreen : public QWidget
{
    Q_OBJECT
public:
    explicit ColourOptionsScreen(QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void loadSkin();
    void save();

    QLineEdit *m_path;
};
