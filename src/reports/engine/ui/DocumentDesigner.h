#pragma once

#include <QString>
#include <QWidget>

#include <memory>

class QLabel;
class QPlainTextEdit;
class QPrintPreviewWidget;
class QPrinter;
class QTimer;
class Report;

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
    void closeEvent(QCloseEvent *event) override;

private:
    void refreshPreview();
    void paintPreview(QPrinter *printer);
    bool keepChanges();
    QWidget *buildButtons();

    QPlainTextEdit *m_editor = nullptr;
    std::unique_ptr<QPrinter> m_previewPrinter;
    QPrintPreviewWidget *m_preview = nullptr;
    QLabel *m_status = nullptr;
    QTimer *m_refresh = nullptr;
    std::shared_ptr<Report> m_report;
    QString m_fileName;
};
