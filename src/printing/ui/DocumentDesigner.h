#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QTimer;
class ReportView;

// frmDesg, the document designer: a layout file (*.rpt) in a text editor beside a live preview
// filled with sample rows for the fields the layout reads; Save writes the file back.
class DocumentDesigner : public QWidget
{
    Q_OBJECT
public:
    explicit DocumentDesigner(QWidget *parent = nullptr);
    ~DocumentDesigner() override;

    QString fileName() const { return m_fileName; }
    // Opens the file straight away (the Open command after its dialog).
    bool openFile(const QString &path);

public slots:
    void openLayout();
    bool saveLayout();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void refreshPreview();
    bool keepChanges();
    QWidget *buildButtons();

    QPlainTextEdit *m_editor = nullptr;
    ReportView *m_preview = nullptr;
    QLabel *m_status = nullptr;
    QTimer *m_refresh = nullptr;
    QString m_fileName;
    bool m_placed = false;
};
