#pragma once

#include <QSqlDatabase>
#include <QStatusBar>

class QLabel;
class ServerWatch;

// The main window's status bar: CAPS, NUM, today's date, the company, "User : " + the user id,
// and, while the company's server connection is lost, a panel saying so until it is back.
class MainStatusBar : public QStatusBar
{
    Q_OBJECT
public:
    explicit MainStatusBar(QWidget *parent = nullptr);

    // How long "answers again" stays before the panel goes.
    static constexpr int BackShownMs = 5000;

    void showSignedIn(const QString &companyName, const QString &userId);
    // Follows the signed-in company's connection (a file's needs nothing).
    void watchServer(const QSqlDatabase &db);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLabel *addPanel(const char *name, const QString &text);
    void showServer(const QString &text);

    QLabel *m_server;
    ServerWatch *m_watch = nullptr;
    QLabel *m_caps;
    QLabel *m_num;
    QLabel *m_date;
    QLabel *m_company;
    QLabel *m_user;
};
