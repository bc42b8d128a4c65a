#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;

// frmSyspara: shows the system parameters when it opens and writes all of them back when it
// closes, whichever way (Escape, Exit, its close box, the program's end); there is no separate
// save or cancel.
class SystemParametersScreen : public QWidget
{
    Q_OBJECT
public:
    explicit SystemParametersScreen(QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildControls();
    void load();

    QLineEdit *m_tax;
    QLineEdit *m_perPerson;
    QComboBox *m_emailFormat;
    QComboBox *m_billOutput;
    QCheckBox *m_taxOnAllItems;
    QCheckBox *m_refError;
    QLineEdit *m_slipPrinter;
    QComboBox *m_slipColumns;
    QCheckBox *m_openDrawer;
    QCheckBox *m_sendToKitchenOnUpdate;
};
