#include "DocumentDesigner.h"

#include "DataFilesInUse.h"
#include "Dialogs.h"
#include "FillMainArea.h"
#include "ProgramPaths.h"
#include "Report.h"
#include "ReportError.h"
#include "ReportView.h"
#include "SampleRows.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

namespace {
constexpr int RefreshDelayMilliseconds = 400;
} // namespace

DocumentDesigner::DocumentDesigner(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmDesg"));
    setWindowTitle(QStringLiteral("Report"));
    auto *design = new QSplitter(Qt::Horizontal, this);
    design->setObjectName(QStringLiteral("Design"));
    m_editor = new QPlainTextEdit(design);
    m_editor->setObjectName(QStringLiteral("txtLayout"));
    m_editor->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_editor->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_preview = new ReportView(design);
    m_preview->setObjectName(QStringLiteral("Preview"));
    connect(m_preview, &ReportView::failed, this, [this](const DbError &error) {
        m_status->setText(error.text());
    });
    design->setStretchFactor(0, 1);
    design->setStretchFactor(1, 1);

    m_refresh = new QTimer(this);
    m_refresh->setSingleShot(true);
    m_refresh->setInterval(RefreshDelayMilliseconds);
    connect(m_refresh, &QTimer::timeout, this, &DocumentDesigner::refreshPreview);
    connect(m_editor, &QPlainTextEdit::textChanged, m_refresh, qOverload<>(&QTimer::start));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(design, 1);
    layout->addWidget(buildButtons());
}

DocumentDesigner::~DocumentDesigner() = default;

QWidget *DocumentDesigner::buildButtons()
{
    auto *strip = new QWidget(this);
    auto *row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    const auto addButton = [&](const QString &name, const QString &text, const QString &hint) {
        auto *button = new QPushButton(text, strip);
        button->setObjectName(name);
        button->setToolTip(hint);
        row->addWidget(button);
        return button;
    };
    connect(addButton(QStringLiteral("cmdOpen"),
                      QStringLiteral("&Open"),
                      QStringLiteral("Print Preview")),
            &QPushButton::clicked,
            this,
            &DocumentDesigner::openLayout);
    connect(addButton(QStringLiteral("cmdSave"), QStringLiteral("&Save"), QStringLiteral("Save")),
            &QPushButton::clicked,
            this,
            &DocumentDesigner::saveLayout);
    m_status = new QLabel(strip);
    m_status->setObjectName(QStringLiteral("lblStatus"));
    m_status->setWordWrap(true);
    row->addWidget(m_status, 1);
    connect(addButton(QStringLiteral("cmdExit"), QStringLiteral("&Close"), QStringLiteral("Close")),
            &QPushButton::clicked,
            this,
            &QWidget::close);
    return strip;
}

void DocumentDesigner::openLayout()
{
    const QString path = Dialogs::openFile(QStringLiteral("Open"),
                                           QStringLiteral("Report layouts (*.rpt)"),
                                           QStringLiteral("*.rpt"));
    if (path.isEmpty())
        return; // Cancel leaves everything as it was
    if (!keepChanges())
        return;
    openFile(path);
}

bool DocumentDesigner::openFile(const QString &path)
{
    QString text;
    try {
        text = ReportLayout::readText(path);
    } catch (const ReportError &error) {
        Dialogs::message(error.text());
        return false;
    }
    m_fileName = path;
    m_editor->setPlainText(text);
    m_editor->document()->setModified(false);
    setWindowTitle(QStringLiteral("Report - %1").arg(QFileInfo(path).fileName()));
    refreshPreview();
    return true;
}

bool DocumentDesigner::saveLayout()
{
    if (m_fileName.isEmpty())
        return false;
    // A shipped layout of an installed program cannot be written: the user's own copy is, and
    // is printed from then on.
    const QString target = ProgramPaths::savePathFor(m_fileName);
    if (DataFilesInUse::holds(target)) {
        Dialogs::message(DataFilesInUse::refusal(target));
        return false;
    }
    QSaveFile file(target);
    const QByteArray text = m_editor->toPlainText().toUtf8();
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text) || file.write(text) != text.size()
        || !file.commit()) {
        Dialogs::message(ReportError(ReportError::FileNotWritable,
                                     QStringLiteral("Cannot save the report layout %1: %2")
                                         .arg(QDir::toNativeSeparators(target), file.errorString()))
                             .text());
        return false;
    }
    m_fileName = target;
    m_editor->document()->setModified(false);
    return true;
}

bool DocumentDesigner::keepChanges()
{
    if (m_fileName.isEmpty() || !m_editor->document()->isModified())
        return true;
    if (!Dialogs::question(
            QStringLiteral("Save the changes to %1 ?").arg(QFileInfo(m_fileName).fileName())))
        return true;
    return saveLayout();
}

// A layout and its preview side by side need the room of the whole main window.
void DocumentDesigner::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_placed) {
        m_placed = true;
        QTimer::singleShot(0, this, [this] { fillMainArea(this); });
    }
}

void DocumentDesigner::closeEvent(QCloseEvent *event)
{
    if (keepChanges())
        event->accept();
    else
        event->ignore();
}

void DocumentDesigner::refreshPreview()
{
    m_refresh->stop();
    if (m_fileName.isEmpty())
        return;
    try {
        auto report = Report::fromText(m_editor->toPlainText(), QFileInfo(m_fileName).fileName());
        report->setData(SampleRows::forLayout(report->layout()));
        m_status->clear();
        m_preview->setReport(report);
    } catch (const DbError &error) {
        // While the user types, a half-written line is no reason for a message box.
        m_status->setText(error.text());
    }
}
