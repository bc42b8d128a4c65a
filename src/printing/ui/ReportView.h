#pragma once

#include "DbError.h"

#include <QAbstractScrollArea>
#include <QCache>
#include <QPixmap>

#include <memory>

class QTimer;
class Report;
class ReportPages;

// The pages of a report on screen, one under the other. The report is laid out once; only the
// pages in view are drawn, the first as soon as it is known while the rest are counted a slice
// at a time, and a zoom only scales what is laid out. Keys: Page Up and Down scroll by a
// screen, Home and End go to the first and last page.
class ReportView : public QAbstractScrollArea
{
    Q_OBJECT
public:
    enum class Fit { None, Width, Page };

    explicit ReportView(QWidget *parent = nullptr);
    ~ReportView() override;

    // Lays the report out anew (nothing shown for nullptr). Throws ReportError when the layout
    // cannot be laid out at all; later failures while counting are announced by failed().
    void setReport(std::shared_ptr<const Report> report);

    // 1 shows a page at its printed size.
    void setZoom(qreal zoom);
    qreal zoom() const { return m_zoom; }
    void setFit(Fit fit);
    Fit fit() const { return m_fit; }

    int pageCount() const;
    bool isCounted() const;
    // The page at the top of the view, counted from 0.
    int currentPage() const;
    void showPage(int page);

signals:
    void pagesCounted(int count, bool complete);
    void currentPageChanged(int page);
    void failed(const DbError &error);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void countSome();
    void applyFit();
    void updateScrollBars();
    qreal pixelsPerUnit() const; // layout units to screen pixels at the zoom
    QSize pagePixels(int page) const;
    int pageTop(int page) const;
    QPixmap pagePicture(int page);
    void fail(const DbError &error);

    std::unique_ptr<ReportPages> m_pages;
    QTimer *m_counting = nullptr;
    QCache<int, QPixmap> m_drawn;
    qreal m_zoom = 1;
    Fit m_fit = Fit::Width;
    int m_shownPage = -1;
};
