/*
 * Gives each test its own new data file, set as the application-wide data connection with the
 * customer table emptied, and puts rows into or reads them back from master tables. The helpers
 * look up a screen's table and its code and name columns through MasterScreens::definition, so one
 * set of helpers serves every master screen. Screens from open() are kept in a list and deleted in
 * the destructor, before the connection is cleared and the file closed.
 */
#include "MasterFixture.h"

#include "AppState.h"
#include "DataFile.h"
#include "MasterScreens.h"
#include "Sql.h"

#include <QTest>
#include <QWidget>

MasterFixture::MasterFixture()
{
    m_db = DataFile::openExisting(m_folder.createDataFile(QStringLiteral("data.db")));
    AppState::instance().DataConnection = m_db;
    // Only the cash account is in a new data file; the tests make their own customers.
    Sql::exec(m_db, QStringLiteral("DELETE FROM customer"));
}

MasterFixture::~MasterFixture()
{
    // The screens are deleted first, while the connection they were opened under is still set;
    // only then is AppState's copy cleared and the file closed.
    qDeleteAll(m_screens);
    AppState::instance().DataConnection = QSqlDatabase();
    DataFile::close(m_db);
}

QString MasterFixture::nameFor(int code)
{
    // Letters run back from Y: code 1 gives "Item Y", 2 gives "Item X", 3 gives "Item W"; the
    // modulo wraps code 26 back to Y, so names repeat every 25 codes.
    return QStringLiteral("Item ") + QChar(u'Y' - (code - 1) % 25);
}

void MasterFixture::addRows(const QString &formName, const QList<int> &codes)
{
    const MasterDefinition screen = MasterScreens::definition(formName);
    for (int code : codes)
        Sql::exec(m_db,
                  QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, ?)")
                      .arg(screen.table, screen.options.codeColumn, screen.options.nameColumn),
                  {code, nameFor(code)});
}

QList<int> MasterFixture::codes(const QString &formName) const
{
    const MasterDefinition screen = MasterScreens::definition(formName);
    // Codes come back in ascending order, so tests compare them with sorted lists.
    QSqlQuery rows = Sql::exec(m_db,
                               QStringLiteral("SELECT %1 FROM %2 ORDER BY %1")
                                   .arg(screen.options.codeColumn, screen.table));
    QList<int> codes;
    while (rows.next())
        codes << rows.value(0).toInt();
    return codes;
}

QString MasterFixture::nameOf(const QString &formName, int code) const
{
    const MasterDefinition screen = MasterScreens::definition(formName);
    return Sql::scalar(m_db,
                       QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                           .arg(screen.options.nameColumn, screen.table, screen.options.codeColumn),
                       {code})
        .toString();
}

QWidget *MasterFixture::open(const QString &formName)
{
    QWidget *screen = MasterScreens::create(formName);
    m_screens << screen;
    screen->resize(800, 500);
    screen->show();
    // A screen that is never exposed only logs a warning; it is still returned and kept for
    // deletion.
    if (!QTest::qWaitForWindowExposed(screen))
        qWarning("MasterFixture: %s was not exposed", qPrintable(formName));
    return screen;
}
