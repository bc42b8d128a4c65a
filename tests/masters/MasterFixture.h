#pragma once

#include "TestFolder.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

class QWidget;

// A company data file of the test's own as the signed-in company's data connection, with rows
// put into the masters as a test needs them.
class MasterFixture
{
public:
    MasterFixture();
    ~MasterFixture();

    QSqlDatabase db() const { return m_db; }
    // Rows with these codes; each named "Item " + a letter running backwards from Y, so that
    // name order is the reverse of code order.
    void addRows(const QString &formName, const QList<int> &codes);
    QList<int> codes(const QString &formName) const;
    QString nameOf(const QString &formName, int code) const;
    static QString nameFor(int code);

    // The screen, shown; deleted with the fixture.
    QWidget *open(const QString &formName);

private:
    TestFolder m_folder;
    QSqlDatabase m_db;
    QList<QWidget *> m_screens;
};
