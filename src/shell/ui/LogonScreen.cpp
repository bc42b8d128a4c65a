#include "LogonScreen.h"

#include "Clock.h"
#include "Command.h"
#include "CompanyDirectory.h"
#include "CompanyList.h"
#include "DatabaseKeys.h"
#include "Dialogs.h"
#include "EnterAsTab.h"
#include "LogonCommand.h"
#include "OpeningAdvice.h"
#include "PasswordStore.h"
#include "ProgramEnd.h"
#include "Settings.h"
#include "SystemKeys.h"
#include "UserKeys.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

template<typename Widget>
Widget *named(Widget *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

} // namespace

LogonScreen::LogonScreen(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmLogon"));
    setWindowTitle(QStringLiteral("Logon"));
    setAttribute(Qt::WA_DeleteOnClose);
    buildControls();
    new EnterAsTab(this);
    m_company->setFocus();
    load();
}

LogonScreen::~LogonScreen() = default;

void LogonScreen::buildControls()
{
    auto *heading = named(new QLabel(QStringLiteral("Login")), "lblHeading");
    QFont font = heading->font();
    font.setPointSizeF(font.pointSizeF() * 1.6);
    font.setBold(true);
    heading->setFont(font);
    heading->setAlignment(Qt::AlignCenter);

    m_company = named(new QComboBox, "cboDSNList");
    m_company->setEditable(false);
    m_userId = named(new QLineEdit, "txtUID");
    m_password = named(new QLineEdit, "txtPWD");
    m_password->setEchoMode(QLineEdit::Password);
    m_date = named(new QDateEdit, "DTPicker1");
    m_date->setCalendarPopup(true);
    m_date->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    m_savePassword = named(new QCheckBox(QStringLiteral("&Save Password")), "Check1");
    m_ok = named(new QPushButton(QStringLiteral("&OK")), "cmdOK");
    m_cancel = named(new QPushButton(QStringLiteral("Cancel")), "cmdCancel");
    for (QPushButton *button : {m_ok, m_cancel})
        button->setAutoDefault(false);

    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("Company "), m_company);
    fields->addRow(QStringLiteral("User ID"), m_userId);
    fields->addRow(QStringLiteral("Password"), m_password);
    fields->addRow(QStringLiteral("Date"), m_date);
    fields->addRow(QString(), m_savePassword);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_ok, &QPushButton::clicked, this, &LogonScreen::ok);
    connect(m_cancel, &QPushButton::clicked, this, &LogonScreen::reject);
}

void LogonScreen::load()
{
    m_directoryPath = ReadIniValue(SystemKeys::DirectoryPath);
    m_userId->setText(ReadIniValue(UserKeys::UserId));
    // An older settings file may still hold the password itself; it is used once and blanked
    // at the next logon.
    m_password->setText(ReadIniValue(UserKeys::Password));
    m_date->setDate(Clock::today());
    m_savePassword->setChecked(!m_userId->text().isEmpty());
    if (m_savePassword->isChecked() && m_password->text().isEmpty())
        fillSavedPassword();
}

void LogonScreen::fillSavedPassword()
{
    QPointer<QLineEdit> box = m_password;
    PasswordStore::instance().load([box](const QString &password) {
        // Only into a box the user has not started typing into.
        if (box && box->text().isEmpty())
            box->setText(password);
    });
}

void LogonScreen::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!parentWidget() && screen())
        move(screen()->availableGeometry().center() - rect().center());
    if (!m_listBuilt)
        buildCompanyList();
}

void LogonScreen::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // Worked from the keyboard from the first key: the focus mark shows as soon as the window
    // is active, not only after the first Tab.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        setAttribute(Qt::WA_KeyboardFocusChange);
        if (QWidget *focus = focusWidget())
            focus->update();
    }
}

void LogonScreen::buildCompanyList()
{
    m_listBuilt = true;
    m_company->clear();
    try {
        m_directory = std::make_unique<CompanyDirectory>(m_directoryPath);
        QStringList names;
        for (const CompanyRecord &company : m_directory->companies())
            names << company.name;
        const CompanyList list = CompanyList::build(names, ReadIniValue(DatabaseKeys::Company));
        m_company->addItems(list.names);
        m_company->setCurrentIndex(list.selected);
    } catch (const DbError &error) {
        m_directory.reset();
        m_directoryError = error;
        Dialogs::message(Command::failureText(error) + QStringLiteral("\n\n")
                         + OpeningAdvice::forDirectory(error, m_directoryPath));
    }
}

void LogonScreen::ok()
{
    if (m_done)
        return;
    LogonRequest request;
    request.directoryPath = m_directoryPath;
    request.companyName = m_company->currentText();
    request.companyPosition = m_company->currentIndex();
    request.userId = m_userId->text();
    request.password = m_password->text();
    request.workDate = m_date->date();
    request.savePassword = m_savePassword->isChecked();

    LogonCommand command(m_directory.get(), m_directoryError);
    command.setBeforeSignIn([this] { emit aboutToSignIn(); });
    switch (command.run(request)) {
    case LogonCommand::Outcome::SignedIn:
        m_done = true;
        m_directory.reset();
        emit signedIn();
        accept();
        close();
        return;
    case LogonCommand::Outcome::WrongPassword:
        m_password->setFocus();
        return;
    case LogonCommand::Outcome::Stay:
        return;
    case LogonCommand::Outcome::EndProgram:
        m_done = true;
        ProgramEnd::request(1);
        return;
    }
}

void LogonScreen::reject()
{
    if (m_done) {
        QDialog::reject();
        return;
    }
    // Cancel ends the program, whether at start or after Logout; nothing is saved.
    m_done = true;
    QDialog::reject();
    ProgramEnd::request(0);
}
