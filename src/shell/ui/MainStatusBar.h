#pragma once

#include <QStatusBar>

class QLabel;

// The main window's status bar: CAPS, NUM, today's date, the company, "User : " + the user id.
class MainStatusBar : public QStatusBar
{
    Q_OBJECT
public:
    explicit MainStatusBar(QWidget *parent = nullptr);

    void showSignedIn(const QString &companyName, const QString &userId);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLabel *addPanel(const char *name, const QString &text);

    QLabel *m_caps;
    QLabel *m_num;
    QLabel *m_date;
    QLabel *m_company;
    QLabel *m_user;
};
