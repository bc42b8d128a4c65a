/*
 * Shows a red line of text about the tickets not yet printed, with a Retry button whose click is
 * passed on as retryRequested. The bar starts hidden, shows on a non-empty list and hides again on
 * an empty one.
 */
#include "KitchenBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

KitchenBar::KitchenBar(QWidget *parent)
    : QFrame(parent)
    , m_text(new QLabel(this))
    , m_retry(new QPushButton(QStringLiteral("Retry"), this))
{
    setObjectName(QStringLiteral("fraKitchen"));
    setFrameShape(QFrame::StyledPanel);
    m_text->setObjectName(QStringLiteral("lblKitchen"));
    m_text->setWordWrap(true);
    m_text->setStyleSheet(QStringLiteral("color: #a40000"));
    m_retry->setObjectName(QStringLiteral("cmdKitchenRetry"));
    // Not auto-default, so pressing Enter elsewhere in the dialog does not trigger Retry.
    m_retry->setAutoDefault(false);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(6, 3, 6, 3);
    row->addWidget(m_text, 1);
    row->addWidget(m_retry);
    connect(m_retry, &QPushButton::clicked, this, &KitchenBar::retryRequested);
    hide();
}

void KitchenBar::showWaiting(const QList<KitchenTicket> &waiting)
{
    if (waiting.isEmpty()) {
        m_text->clear();
        hide();
        return;
    }
    QString reason;
    // The last ticket in the list that has an error supplies the reason. For example, errors on
    // the first and third tickets show the third ticket's error.
    for (const KitchenTicket &ticket : waiting) {
        if (!ticket.error.isEmpty())
            reason = ticket.error;
    }
    const QString count
        = waiting.size() == 1
              ? QStringLiteral("KOT %1 has not printed yet").arg(waiting.constFirst().number)
              : QStringLiteral("%1 kitchen tickets have not printed yet").arg(waiting.size());
    // With no error the tickets are still being tried, as in "KOT 12 has not printed yet:
    // sending.". With an error the reason follows, as in "3 kitchen tickets have not printed yet.
    // " and then the reason.
    m_text->setText(reason.isEmpty() ? count + QStringLiteral(": sending.")
                                     : count + QStringLiteral(". ") + reason);
    show();
}

QString KitchenBar::text() const
{
    return m_text->text();
}
