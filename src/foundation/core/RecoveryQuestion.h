#pragma once

#include "DataFileBackup.h"
#include "DbError.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// What the logon knows when a company's data file cannot be opened.
struct RecoveryFacts
{
    DbError error;
    QString companyName;
    QString dataFile; // the file that failed; empty when the company names none
    QString defaultDataFile;
    std::optional<DataFileBackup::Copy> newestBackup;
    QString backupFolder;
};

// The question the logon asks then: choose another data file ("Yes"), fall back to the default
// data file ("No"), put back a backup, or change nothing ("Cancel", the way out). "No" is not
// offered when the default data file is the one that failed (it would only fail again), nor a
// backup when there is none or the file is merely read-only.
struct RecoveryQuestion
{
    enum class Answer { SelectFile, DefaultFile, RestoreBackup, Cancel };

    QString text;
    QStringList buttons;   // captions, the way out last
    QList<Answer> answers; // what each button means

    static RecoveryQuestion build(const RecoveryFacts &facts);
    Answer answerAt(int index) const;
};
