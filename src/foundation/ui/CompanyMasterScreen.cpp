/*
 * A RecordEditor over the DRCOMP rows of the company directory file, keyed and listed by code,
 * with fields for a company's name, address, phone, accounting period and data file. The
 * constructor opens the directory file and then the records. If opening throws, it shows the
 * error, disables the record commands and leaves m_directory invalid; the destructor and
 * unloadRecords check that before closing. The Create button works only in edit mode and lets the
 * user pick or create a data file whose path goes into the DIRNAME field. The directory file
 * itself, or any file holding DRCOMP, is refused.
 */
#include "CompanyMasterScreen.h"

#include "Command.h"
#include "CompanyOpening.h"
#include "DataFile.h"
#include "Dialogs.h"
#include "TableExists.h"

#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// codeColumn and nameColumn match the field names given to addCodeField and addField in
// buildFields.
RecordEditor::Options companyOptions()
{
    RecordEditor::Options options;
    options.codeColumn = QStringLiteral("code");
    options.nameColumn = QStringLiteral("NAME");
    options.showsPosition = false;
    return options;
}

} // namespace

CompanyMasterScreen::CompanyMasterScreen(const QString &directoryPath, QWidget *parent)
    : RecordEditor(QStringLiteral("frmCompany"),
                   QStringLiteral("Company Master"),
                   companyOptions(),
                   parent)
    , m_directoryPath(directoryPath)
{
    // Fields are built before setRequired names two of them, and before any record is loaded.
    buildFields();
    // A company without its accounting period cannot be opened at logon.
    setRequired(QStringLiteral("St_Date"));
    setRequired(QStringLiteral("Ed_Date"));
    try {
        m_directory = DataFile::openExisting(directoryPath);
    } catch (const DbError &error) {
        showFailure(error);
        // Returning here leaves m_directory invalid and no records open, so the destructor closes
        // nothing.
        setRecordCommandsEnabled(false);
        return;
    }
    RecordCursor::Query query;
    query.table = QStringLiteral("DRCOMP");
    query.key = QStringLiteral("code");
    // The first record is shown only when openRecords reports success.
    if (openRecords(m_directory, query))
        cursor()->moveFirst();
}

CompanyMasterScreen::~CompanyMasterScreen()
{
    // The cursor is closed before the connection it reads from, and only when the constructor
    // managed to open that connection.
    if (m_directory.isValid()) {
        cursor()->close();
        DataFile::close(m_directory);
    }
}

void CompanyMasterScreen::buildFields()
{
    addCodeField(0, QStringLiteral("code"), QStringLiteral("Company Code"));
    addField(1, QStringLiteral("NAME"), QStringLiteral("Company Name"));
    addField(2, QStringLiteral("ADD1"), QStringLiteral("Address"));
    addField(3, QStringLiteral("ADD2"), QString(), QStringLiteral("second Address line"));
    addField(4, QStringLiteral("ADD3"), QString(), QStringLiteral("third Address line"));
    addField(5, QStringLiteral("telephone"), QStringLiteral("Phone"));

    // Start and end dates share one form row as fields 6 and 7, with a "to" label between them.
    auto *period = new QHBoxLayout;
    period->addWidget(createField(6, QStringLiteral("St_Date"), QStringLiteral("A/c Period from")));
    period->addWidget(new QLabel(QStringLiteral("to"), this));
    period->addWidget(createField(7, QStringLiteral("Ed_Date"), QStringLiteral("A/c Period to")));
    formLayout()->addRow(QStringLiteral("A/c Period"), period);

    auto *source = new QHBoxLayout;
    // Stretch factor 1 gives the data-source field the row's spare width, so the button keeps its
    // own size.
    source->addWidget(createField(8, QStringLiteral("DIRNAME"), QStringLiteral("Data Source Name")),
                      1);
    auto *create = new QPushButton(QStringLiteral("Crea&te"), this);
    create->setObjectName(QStringLiteral("Create"));
    // Not auto-default, so pressing Enter in a field does not trigger Create.
    create->setAutoDefault(false);
    connect(create, &QPushButton::clicked, this, &CompanyMasterScreen::chooseDataFile);
    source->addWidget(create);
    formLayout()->addRow(QStringLiteral("Data Source Name"), source);
    setEditModeOnly(create);
}

void CompanyMasterScreen::searchRecords() {}

// The first test compares canonical paths, so another spelling of the directory file still matches
// it. canonicalFilePath is empty for a file that does not exist, so a new path never matches
// there. A missing file is also false below, because existence is checked before TableExists.
bool CompanyMasterScreen::isDirectory(const QString &path) const
{
    const QString chosen = QFileInfo(path).canonicalFilePath();
    if (!chosen.isEmpty() && chosen == QFileInfo(m_directoryPath).canonicalFilePath())
        return true;
    return QFileInfo::exists(path) && TableExists(path, QStringLiteral("DRCOMP"));
}

void CompanyMasterScreen::chooseDataFile()
{
    try {
        const QString path = Dialogs::openFile(QStringLiteral("Select Data File Name"),
                                               QStringLiteral("Orvan data files (*.db)"),
                                               QString(),
                                               true);
        if (path.isEmpty())
            return;
        // Checked before the existence test, so an existing file that holds DRCOMP is refused
        // rather than taken as a data file.
        if (isDirectory(path)) {
            Dialogs::message(QStringLiteral("Please select correct data file, Try Again later!"),
                             QString(),
                             Dialogs::Icon::Critical);
            return;
        }
        if (!QFileInfo::exists(path)) {
            // A second restaurant starts here: its data file is made on purpose, never later.
            if (!Dialogs::question(QStringLiteral("The data file %1 does not exist yet. Create it "
                                                  "now as a new, empty data file?")
                                       .arg(QDir::toNativeSeparators(path))))
                return;
            // If creating the file throws, the catch below shows the failure, and the field and
            // the success message are skipped.
            CompanyOpening::createDataFile(path, false);
        }
        Dialogs::message(QStringLiteral("Data File Selected Successfully"),
                         QStringLiteral("Data Selection"),
                         Dialogs::Icon::Information);
        // Field 8 is DIRNAME; the chosen path is stored with native separators.
        setFieldText(8, QDir::toNativeSeparators(path));
    } catch (const DbError &error) {
        Command::showFailure(error);
    }
}

void CompanyMasterScreen::unloadRecords()
{
    // The base class unloads first; the directory connection is closed afterwards, and only if it
    // was opened.
    RecordEditor::unloadRecords();
    if (m_directory.isValid())
        DataFile::close(m_directory);
}
