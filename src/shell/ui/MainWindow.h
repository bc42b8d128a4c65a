#pragma once

#include <QMainWindow>

struct MenuEntry;
class Banner;
class MainMenus;
class MainStatusBar;
class QMdiArea;
class QMdiSubWindow;
class ScreenOpener;

// frmMenu: the frame that holds every screen as a child window, with the banner, the menus and
// the status bar. Menus and status bar follow the signed-in user at every activation.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    MainMenus *menus() const { return m_menus; }
    QMdiArea *workArea() const { return m_area; }

    // Menus, status bar and banner from AppState (what Activate does).
    void refreshForUser();

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildFrame();
    void load();
    void loadSkin();
    void dress();
    void choose(const MenuEntry &entry);
    void logout();
    QList<QMdiSubWindow *> arrangedFrames() const;
    void tile(bool horizontally);
    void cascade();
    // Asks, when an open screen holds work that closing it would drop, whether to go on.
    bool mayDropUnfinishedWork();

    Banner *m_banner = nullptr;
    QMdiArea *m_area = nullptr;
    MainMenus *m_menus = nullptr;
    MainStatusBar *m_status = nullptr;
    ScreenOpener *m_opener = nullptr;
};
