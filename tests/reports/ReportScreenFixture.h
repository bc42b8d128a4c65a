#pragma once

#include "DrillDownTarget.h"
#include "ReportsFixture.h"

#include <QList>
#include <QWidget>

#include <memory>

class MainWindow;
class QLineEdit;
class ReportPreviewWindow;
class ReportRequestScreen;

// A screen standing in for Bill Correction: it takes the drill-down's bill number as it opens,
// and the bills a drill-down asks for while it is open.
class BillCorrectionStandIn : public QWidget, public DrillDownTarget
{
    Q_OBJECT
    Q_INTERFACES(DrillDownTarget)
public:
    BillCorrectionStandIn();
    void showDrillDown(qint64 billNo) override { movedTo << billNo; }
    static inline QList<qint64> openedOn;
    static inline QList<qint64> movedTo;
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
