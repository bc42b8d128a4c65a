#pragma once

#include <QString>
#include <QWidget>

#include <memory>

class QComboBox;
class QLabel;
class QSpinBox;
class Report;
class ReportView;

// frmPrint, the report window: one report at a time in a paged viewer with zoom, page numbers
// to go to, a print and an export button. One instance serves every caller: each sets its
// caption, its report and its tag text, the report's identity. Every print from here is
// announced with that tag (printed()), so that the bill side can log the prints of bills
// ("Invoice - n", "Invoice1- n") without the window knowing about bills; any other report
// carries an empty tag.
class ReportWindow : public QWidget
{
    Q_OBJECT
public:
    explicit ReportWindow(QWidget *parent = nullptr);
    ~ReportWindow() override;

    // The shared window: the main window's (through the program's ScreenSource) when it has one,
    // else a window of its own.
    static ReportWindow *shared();
    // Puts the report in the shared window and brings the window to the front, filling the
    // main window's area.
    static ReportWindow *showReport(const QString &caption,
                                    std::shared_ptr<Report> report,
                                    const QString &tag = QString());

    void setReport(std::shared_ptr<Report> report, const QString &tag = QString());
    std::shared_ptr<Report> report() const { return m_report; }
    QString tag() const { return m_tag; }
    // A percentage; 0 fits the page's width to the window, -1 the whole page.
    void setZoomPercent(int percent);
    ReportView *view() const { return m_view; }

public slots:
    void printReport();
    void exportReport();

signals:
    // The report went out to its printer; tag is the report's identity as set with it.
    void printed(const QString &tag);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QWidget *buildButtons();
    void bringToFront();
    void showCount(int count, bool complete);

    ReportView *m_view = nullptr;
    QComboBox *m_zoom = nullptr;
    QSpinBox *m_page = nullptr;
    QLabel *m_pages = nullptr;
    std::shared_ptr<Report> m_report;
    QString m_tag;
};
