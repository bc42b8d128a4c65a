#include "ReportRequestScreen.h"

#include "AutoCompleteComboBox.h"
#include "Clock.h"
#include "Colours.h"
#include "Command.h"
#include "CommandButton.h"
#include "EmailKeys.h"
#include "EnterAsTab.h"
#include "ScreenKeys.h"
#include "ScreenPlacement.h"
#include "Settings.h"
#include "Sql.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

ReportRequestScreen::ReportRequestScreen(const ReportDefinition &report,
                                         const QSqlDatabase &db,
                                         QWidget *parent)
    : QWidget(parent)
    , m_report(report)
    , m_db(db)
{
    setObjectName(m_report.formName);
    setWindowTitle(m_report.caption);
    auto *root = new QVBoxLayout(this);
    root->addWidget(buildTitle());
    root->addWidget(buildPeriod());
    if (QWidget *choices = buildChoices())
        root->addWidget(choices);
    root->addWidget(buildMail());
    m_reuseRows = new QCheckBox(QStringLiteral("Print Previewd Report"), this);
    m_reuseRows->setObjectName(QStringLiteral("Check1"));
    m_reuseRows->setToolTip(QStringLiteral("Print, show or mail the rows of the last preview, "
                                           "sorted and filtered as they are there"));
    // Its room is kept from the start: shown after the first Preview, it must not squeeze the
    // boxes above it in a window sized without it.
    QSizePolicy keepsRoom = m_reuseRows->sizePolicy();
    keepsRoom.setRetainSizeWhenHidden(true);
    m_reuseRows->setSizePolicy(keepsRoom);
    m_reuseRows->hide();
    root->addWidget(m_reuseRows);
    root->addWidget(buildCommands());
    root->addStretch(1);
    new EnterAsTab(this);
    new ScreenKeys(this, [this](QKeyEvent *event, QWidget *) {
        return event->modifiers() == Qt::NoModifier && handleKey(event->key());
    });
    loadFilterList();
    fillStartingValues();
    m_from->setFocus();
    // A date typed at once replaces today's rather than running on after it.
    m_from->selectAll();
}

bool ReportRequestScreen::handleKey(int key)
{
    if (key != Qt::Key_Escape)
        return false;
    close();
    return true;
}

QLabel *ReportRequestScreen::buildTitle()
{
    auto *title = new QLabel(m_report.titleLine, this);
    title->setObjectName(QStringLiteral("lblTitle"));
    title->setAlignment(Qt::AlignCenter);
    QFont font = title->font();
    font.setPointSizeF(font.pointSizeF() * 1.6);
    font.setBold(true);
    title->setFont(font);
    return title;
}

QLineEdit *ReportRequestScreen::addBox(
    QGridLayout *layout, const QString &name, const QString &caption, int row, int column)
{
    auto *box = new QLineEdit(this);
    box->setObjectName(name);
    auto *label = new QLabel(caption, this);
    label->setBuddy(box);
    layout->addWidget(label, row, column * 2);
    layout->addWidget(box, row, column * 2 + 1);
    return box;
}

QWidget *ReportRequestScreen::buildPeriod()
{
    auto *group = new QGroupBox(QStringLiteral("Period"), this);
    auto *layout = new QGridLayout(group);
    // The boxes take the room; the captions keep theirs.
    layout->setColumnStretch(1, 1);
    layout->setColumnStretch(3, 1);
    m_from = addBox(layout, QStringLiteral("txtFields(4)"), QStringLiteral("Period From"), 0, 0);
    m_to = addBox(layout, QStringLiteral("txtFields(5)"), QStringLiteral("To"), 0, 1);
    m_from->setToolTip(QStringLiteral("dd/mm/yyyy"));
    m_to->setToolTip(QStringLiteral("dd/mm/yyyy"));
    const ReportInputs &inputs = m_report.inputs;
    if (inputs.timeWindow) {
        m_timeFrom = addBox(layout,
                            QStringLiteral("txtFields(7)"),
                            QStringLiteral("T&ime From"),
                            1,
                            0);
        m_timeTo = addBox(layout, QStringLiteral("txtFields(6)"), QStringLiteral("To"), 1, 1);
        m_timeFrom->setToolTip(QStringLiteral("hh:mm:ss; empty for whole days"));
    }
    if (inputs.minCopies)
        m_minCopies = addBox(layout,
                             QStringLiteral("txtFields(6)"),
                             QStringLiteral("&Min Copies"),
                             1,
                             0);
    if (inputs.chartType)
        m_chartType = addBox(layout,
                             QStringLiteral("txtFields(8)"),
                             QStringLiteral("Chart &Type"),
                             2,
                             0);
    return group;
}

QWidget *ReportRequestScreen::buildChoices()
{
    const ReportInputs &inputs = m_report.inputs;
    const bool any = inputs.filter || inputs.payment
                     || inputs.onlyDiscount != ReportInputs::OnlyDiscount::None || inputs.printAll
                     || inputs.deletedModified;
    if (!any)
        return nullptr;
    auto *group = new QGroupBox(QStringLiteral("Select"), this);
    auto *layout = new QGridLayout(group);
    int row = 0;
    if (inputs.filter) {
        // Typed ahead: the first letters find the entry; an empty box chooses nothing.
        m_filter = new AutoCompleteComboBox(this);
        m_filter->setObjectName(inputs.filter->objectName);
        m_filter->setMinimumContentsLength(24);
        auto *label = new QLabel(inputs.filter->label, this);
        label->setBuddy(m_filter);
        layout->addWidget(label, row, 0);
        layout->addWidget(m_filter, row++, 1, 1, 3);
    }
    const auto addOption = [&](const QString &name, const QString &caption, int column) {
        auto *option = new QRadioButton(caption, this);
        option->setObjectName(name);
        layout->addWidget(option, row, column);
        return option;
    };
    if (inputs.payment) {
        m_payment = new QButtonGroup(this);
        m_payment->addButton(addOption(QStringLiteral("Op1"), QStringLiteral("&All"), 0),
                             int(ReportRequest::Payment::All));
        m_payment->addButton(addOption(QStringLiteral("Op2"), QStringLiteral("&Cash"), 1),
                             int(ReportRequest::Payment::Cash));
        m_payment->addButton(addOption(QStringLiteral("Op3"), QStringLiteral("Cre&dit"), 2),
                             int(ReportRequest::Payment::Credit));
        ++row;
    }
    if (inputs.deletedModified) {
        m_deleted = addOption(QStringLiteral("opDeleted"), QStringLiteral("&Deleted"), 0);
        auto *modified = addOption(QStringLiteral("opModify"), QStringLiteral("&Modified"), 1);
        auto *choice = new QButtonGroup(this);
        choice->addButton(m_deleted);
        choice->addButton(modified);
        ++row;
    }
    if (inputs.onlyDiscount != ReportInputs::OnlyDiscount::None) {
        m_onlyDiscount = new QCheckBox(QStringLiteral("&Only Discount"), this);
        m_onlyDiscount->setObjectName(QStringLiteral("chkDisc"));
        m_onlyDiscount->setVisible(inputs.onlyDiscount == ReportInputs::OnlyDiscount::Shown);
        layout->addWidget(m_onlyDiscount, row++, 0, 1, 2);
    }
    if (inputs.printAll) {
        m_printAll = new QCheckBox(QStringLiteral("Print All &Bills"), this);
        m_printAll->setObjectName(QStringLiteral("chkPrintAll"));
        layout->addWidget(m_printAll, row++, 0, 1, 2);
    }
    return group;
}

QWidget *ReportRequestScreen::buildMail()
{
    auto *group = new QGroupBox(QStringLiteral("Email"), this);
    auto *layout = new QGridLayout(group);
    m_mailTo = addBox(layout,
                      QStringLiteral("txtFields(0)"),
                      QStringLiteral("Email Addresses"),
                      0,
                      0);
    m_mailCc = addBox(layout, QStringLiteral("txtFields(1)"), QStringLiteral("CC To."), 1, 0);
    m_mailSubject = addBox(layout, QStringLiteral("txtFields(2)"), QStringLiteral("Subject"), 2, 0);
    m_mailMessage = addBox(layout, QStringLiteral("txtFields(3)"), QStringLiteral("Message"), 3, 0);
    return group;
}

QPushButton *ReportRequestScreen::addCommand(const QString &name,
                                             const QString &caption,
                                             const QString &hint)
{
    return commandButton(caption, name, hint, this);
}

QWidget *ReportRequestScreen::buildCommands()
{
    auto *strip = new QWidget(this);
    auto *row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    const QList<std::tuple<const char *, const char *, const char *, void (ReportRequestScreen::*)()>>
        commands = {
            {"cmdPreview", "&Preview", "Preview Report", &ReportRequestScreen::preview},
            {"cmdPrint", "Print Pre&view", "Print Preview", &ReportRequestScreen::printPreview},
            {"cmdDprint", "Pri&nt", "Print Report", &ReportRequestScreen::printReport},
            {"cmdPsetup", "Printer &Setup", "Printer Setup", &ReportRequestScreen::printerSetup},
            {"cmdEmail", "&Email", "Email Report", &ReportRequestScreen::emailReport},
        };
    for (const auto &[name, caption, hint, command] : commands) {
        QPushButton *button = addCommand(QLatin1String(name),
                                         QLatin1String(caption),
                                         QLatin1String(hint));
        connect(button, &QPushButton::clicked, this, command);
        row->addWidget(button);
    }
    QPushButton *exit = addCommand(QStringLiteral("cmdExit"),
                                   QStringLiteral("C&lose"),
                                   QStringLiteral("Close"));
    connect(exit, &QPushButton::clicked, this, &QWidget::close);
    row->addWidget(exit);
    return strip;
}

void ReportRequestScreen::loadFilterList()
{
    if (!m_filter)
        return;
    const FilterList &list = *m_report.inputs.filter;
    Command::run([&] {
        QSqlQuery rows = Sql::exec(m_db,
                                   QStringLiteral("SELECT %1, %2 FROM %3 ORDER BY %2, %1")
                                       .arg(list.codeColumn, list.nameColumn, list.table));
        while (rows.next())
            m_filter->addItem(rows.value(1).toString(), rows.value(0));
    });
    m_filter->setCurrentIndex(-1);
}

void ReportRequestScreen::fillStartingValues()
{
    const ReportRequest start = ReportRequest::startingValues(m_report.inputs, Clock::today());
    m_from->setText(start.fromText);
    m_to->setText(start.toText);
    if (m_timeFrom) {
        m_timeFrom->setText(start.timeFromText);
        m_timeTo->setText(start.timeToText);
    }
    if (m_minCopies)
        m_minCopies->setText(start.minCopiesText);
    if (m_chartType)
        m_chartType->setText(start.chartTypeText);
    if (m_payment)
        m_payment->button(int(ReportRequest::Payment::All))->setChecked(true);
    if (m_onlyDiscount)
        m_onlyDiscount->setChecked(start.onlyDiscount);
    if (m_deleted)
        m_deleted->setChecked(true);
    m_mailTo->setText(ReadIniValue(EmailKeys::To));
    m_mailCc->setText(ReadIniValue(EmailKeys::Cc));
    m_mailSubject->setText(ReadIniValue(EmailKeys::Subject));
    m_mailMessage->setText(ReadIniValue(EmailKeys::Message));
}

ReportRequest ReportRequestScreen::request() const
{
    ReportRequest request;
    request.fromText = m_from->text();
    request.toText = m_to->text();
    if (m_timeFrom) {
        request.timeFromText = m_timeFrom->text();
        request.timeToText = m_timeTo->text();
    }
    if (m_payment)
        request.payment = ReportRequest::Payment(m_payment->checkedId());
    request.onlyDiscount = m_onlyDiscount && m_onlyDiscount->isChecked();
    if (m_filter) {
        const QString chosen = m_filter->currentText().trimmed();
        const int index = chosen.isEmpty() ? -1 : m_filter->findText(chosen, Qt::MatchFixedString);
        request.filterCode = index < 0 ? 0 : m_filter->itemData(index).toLongLong();
    }
    request.printAll = m_printAll && m_printAll->isChecked();
    request.deleted = !m_deleted || m_deleted->isChecked();
    if (m_minCopies)
        request.minCopiesText = m_minCopies->text();
    if (m_chartType)
        request.chartTypeText = m_chartType->text();
    return request;
}

void ReportRequestScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_placed)
        return;
    m_placed = true;
    placeAtTopCentre(this);
}
