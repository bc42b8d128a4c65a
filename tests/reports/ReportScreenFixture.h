#pragma once

#include "ReportsFixture.h"

#include <QList>
#include <QWidget>

#include <memory>

class MainWindow;
class QLineEdit;
class ReportPreviewWindow;
class ReportRequestScreen;

// A screen standing in for Bill Correction: it takes the drill-down's bill number as it opens.
class BillCorrectionStandIn : public QWidget
{
    Q_OBJECT
public:
    BillCorrectionStandIn();
    static inline QList<qint64> openedOn;
};

// The reports fixture in the real main window (1024 × 768), with every report screen and the
// stand-in Bill Correction in the screen registry.
class ReportScreenFixture : public ReportsFixture
{
public:
    ReportScreenFixture();
    ~ReportScreenFixture();

    std::unique_ptr<MainWindow> window;

    // The screen as the Reports menu opens it.
    ReportRequestScreen *open(const QString &formName) const;
    QList<ReportPreviewWindow *> previews() const;
    ReportPreviewWindow *lastPreview() const;

    static QLineEdit *box(QWidget *screen, const QString &name);
    // Puts the focus on the box and types over its text.
    static void typeInto(QWidget *screen, const QString &name, const QString &text);
    static void click(QWidget *screen, const QString &name);
    // Deleted windows gone, as after a turn of the event loop.
    static void settle();
};
