#include "SystemParametersScreen.h"

#include "Colours.h"
#include "Dialogs.h"
#include "EnterAsTab.h"
#include "ScreenKeys.h"
#include "ScreenPlacement.h"
#include "SystemParameters.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

template<typename Widget>
Widget *named(Widget *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

QComboBox *choiceList(const char *name, const QStringList &entries)
{
    auto *list = named(new QComboBox, name);
    list->setEditable(true); // typed text is accepted, and is no entry
    list->setInsertPolicy(QComboBox::NoInsert);
    list->addItems(entries);
    return list;
}

void select(QComboBox *list, int position)
{
    list->setCurrentIndex(position >= 0 && position < list->count() ? position : -1);
}

// The entry the text names, or -1 for a word that is none of them.
int chosenPosition(const QComboBox *list)
{
    return list->findText(list->currentText().trimmed(), Qt::MatchFixedString);
}

} // namespace

SystemParametersScreen::SystemParametersScreen(QWidget *parent)
    : QWidget(parent)
    , m_tax(named(new QLineEdit, "Text1"))
    , m_perPerson(named(new QLineEdit, "Text2"))
    , m_emailFormat(choiceList("Combo1", {QStringLiteral("RTF"), QStringLiteral("PDF")}))
    , m_billOutput(choiceList("Combo2", {QStringLiteral("SCREEN"), QStringLiteral("PRINTER")}))
    , m_taxOnAllItems(named(new QCheckBox(QStringLiteral("Tax On All Items")), "chkTaxOnAllItems"))
    , m_refError(named(new QCheckBox(QStringLiteral("Show Refrance error")), "chkRefError"))
    , m_slipPrinter(named(new QLineEdit, "txtSlipPrinter"))
    , m_slipColumns(named(new QComboBox, "cboSlipColumns"))
    , m_openDrawer(named(new QCheckBox(QStringLiteral("Open the cash drawer after a cash bill")),
                         "chkOpenDrawer"))
    , m_sendToKitchenOnUpdate(
          named(new QCheckBox(QStringLiteral("Send to kitchen on Update")), "chkKitchenOnUpdate"))
{
    setObjectName(QStringLiteral("frmSyspara"));
    setWindowTitle(QStringLiteral("System Parameters"));
    buildControls();
    new EnterAsTab(this);
    // Escape leaves the screen as its close box does, and so writes what it shows: the values
    // would otherwise stay on the screen looking saved.
    new ScreenKeys(this, [this](QKeyEvent *event, QWidget *) {
        if (event->key() != Qt::Key_Escape || event->modifiers() != Qt::NoModifier)
            return false;
        close();
        return true;
    });
    load();
}

void SystemParametersScreen::buildControls()
{
    auto *heading = named(new QLabel(QStringLiteral("System Parameters")), "lblHeading");
    QFont font = heading->font();
    font.setPointSizeF(font.pointSizeF() * 1.5);
    font.setBold(true);
    heading->setFont(font);
    QPalette palette = heading->palette();
    palette.setColor(QPalette::WindowText, Qt::red);
    heading->setPalette(palette);
    setKeepOwnColours(heading);

    auto *exit = named(new QPushButton, "cmdExit");
    exit->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    exit->setToolTip(QStringLiteral("Exit"));
    exit->setAccessibleName(QStringLiteral("Exit"));
    connect(exit, &QPushButton::clicked, this, &QWidget::close);

    m_slipPrinter->setPlaceholderText(QStringLiteral("empty: bills and receipts as pages"));
    m_slipPrinter->setToolTip(
        QStringLiteral("The counter's receipt printer for bills and receipts: 192.168.1.50:9100, "
                       "a device file such as /dev/usb/lp0, or cups:QUEUE for a raw CUPS queue. "
                       "Left empty, they are printed as pages."));
    // Only the widths receipt printers have: any other would lay every line out wrongly.
    for (const int columns : {32, 42, 48})
        m_slipColumns->addItem(QString::number(columns), columns);

    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("Tax %"), m_tax);
    fields->addRow(QStringLiteral("Amount per Person"), m_perPerson);
    fields->addRow(QStringLiteral("Email Format"), m_emailFormat);
    fields->addRow(QStringLiteral("Bill Output"), m_billOutput);
    fields->addRow(QString(), m_taxOnAllItems);
    fields->addRow(QString(), m_refError);
    fields->addRow(QStringLiteral("Receipt Printer"), m_slipPrinter);
    fields->addRow(QStringLiteral("Receipt Columns"), m_slipColumns);
    fields->addRow(QString(), m_openDrawer);
    fields->addRow(QString(), m_sendToKitchenOnUpdate);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(exit);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addLayout(fields);
    layout->addLayout(bottom);
}

void SystemParametersScreen::load()
{
    const SystemParameters parameters = SystemParameters::load();
    m_tax->setText(parameters.tax);
    m_perPerson->setText(parameters.perPerson);
    select(m_emailFormat, parameters.emailFormat);
    select(m_billOutput, parameters.billOutput);
    m_taxOnAllItems->setChecked(parameters.taxOnAllItems);
    m_refError->setChecked(parameters.refError);
    m_slipPrinter->setText(parameters.slipPrinter);
    m_slipColumns->setCurrentIndex(m_slipColumns->findData(parameters.slipColumns));
    m_openDrawer->setChecked(parameters.openDrawer);
    m_sendToKitchenOnUpdate->setChecked(parameters.sendToKitchenOnUpdate);
}

void SystemParametersScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    placeAtTopCentre(this);
}

void SystemParametersScreen::closeEvent(QCloseEvent *event)
{
    SystemParameters parameters;
    parameters.tax = m_tax->text();
    parameters.perPerson = m_perPerson->text();
    parameters.emailFormat = chosenPosition(m_emailFormat);
    parameters.billOutput = chosenPosition(m_billOutput);
    parameters.taxOnAllItems = m_taxOnAllItems->isChecked();
    parameters.refError = m_refError->isChecked();
    parameters.slipPrinter = m_slipPrinter->text();
    parameters.slipColumns = m_slipColumns->currentData().toInt();
    parameters.openDrawer = m_openDrawer->isChecked();
    parameters.sendToKitchenOnUpdate = m_sendToKitchenOnUpdate->isChecked();
    // Nothing is written while a value cannot be kept: the screen stays, on the field to mend.
    if (const QString refused = parameters.refusal(); !refused.isEmpty()) {
        Dialogs::message(refused, QString(), Dialogs::Icon::Warning);
        m_slipPrinter->setFocus();
        event->ignore();
        return;
    }
    parameters.save();
    event->accept();
}
