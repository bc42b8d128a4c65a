#pragma once

#include "DbError.h"

#include <QDialog>

#include <memory>

class CompanyDirectory;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

// frmLogon: company, user id, password, work date and "&Save Password". The first screen of the
// program and the way back in after Logout. Cancel (or Escape) ends the program.
class LogonScreen : public QDialog
{
    Q_OBJECT
public:
    explicit LogonScreen(QWidget *parent = nullptr);
    ~LogonScreen() override;

signals:
    // Just before AppState is replaced by the new logon, while the old connection is open.
    void aboutToSignIn();
    // The new AppState is in place; the screen closes itself right after.
    void signedIn();

public slots:
    void reject() override; // Cancel, Escape

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void buildControls();
    void load();
    void fillSavedPassword();
    void buildCompanyList();
    void ok();

    QComboBox *m_company = nullptr;
    QLineEdit *m_userId = nullptr;
    QLineEdit *m_password = nullptr;
    QDateEdit *m_date = nullptr;
    QCheckBox *m_savePassword = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;

    QString m_directoryPath;
    std::unique_ptr<CompanyDirectory> m_directory;
    DbError m_directoryError;
    bool m_listBuilt = false;
    bool m_done = false;
};
