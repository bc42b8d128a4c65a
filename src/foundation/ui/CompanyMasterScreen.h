#pragma once

#include "RecordEditor.h"

#include <QSqlDatabase>

// frmCompany: the rows of DRCOMP in the company directory. Its Create button picks, or makes,
// the data file of the company being added or edited.
class CompanyMasterScreen : public RecordEditor
{
    Q_OBJECT
public:
    explicit CompanyMasterScreen(const QString &directoryPath, QWidget *parent = nullptr);
    ~CompanyMasterScreen() override;

    void searchRecords() override; // nothing to search on this screen
    void chooseDataFile();         // the Create button

protected:
    void unloadRecords() override;

private:
    void buildFields();
    bool isDirectory(const QString &path) const;

    QString m_directoryPath;
    QSqlDatabase m_directory;
};
