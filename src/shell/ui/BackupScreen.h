#pragma once

#include "DataFileBackup.h"

#include <QWidget>

class QLabel;
class QListWidget;
class QPushButton;

// frmBackup (House Keeping, "&Backup Data File"): the signed-in company's data file, where its
// backups go, the backups kept (newest first), and "&Back Up Now". Escape closes it.
class BackupScreen : public QWidget
{
    Q_OBJECT
public:
    explicit BackupScreen(const QString &dataFile, QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildControls();
    void fillList();
    void backUpNow();

    DataFileBackup m_backup;
    QLabel *m_where = nullptr;
    QListWidget *m_copies = nullptr;
    QLabel *m_status = nullptr;
    QPushButton *m_backUp = nullptr;
};
