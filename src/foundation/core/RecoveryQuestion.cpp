#include "RecoveryQuestion.h"

#include "OpeningAdvice.h"
#include "ServerDatabase.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

bool sameFile(const QString &a, const QString &b)
{
    if (a.trimmed().isEmpty() || b.trimmed().isEmpty())
        return false;
    return QDir::cleanPath(QFileInfo(a).absoluteFilePath())
           == QDir::cleanPath(QFileInfo(b).absoluteFilePath());
}

QString companyLine(const RecoveryFacts &facts)
{
    if (facts.dataFile.trimmed().isEmpty())
        return QStringLiteral("The company \"%1\" names no data file (its \"Data Source Name\" in "
                              "the Company Master).")
            .arg(facts.companyName);
    return QStringLiteral("The company \"%1\" keeps its data in %2 (its \"Data Source Name\" in "
                          "the Company Master). ")
               .arg(facts.companyName, shown(facts.dataFile))
           + OpeningAdvice::cause(facts.error, facts.dataFile);
}

} // namespace

RecoveryQuestion RecoveryQuestion::build(const RecoveryFacts &facts)
{
    RecoveryQuestion question;
    QStringList lines;
    lines << QStringLiteral("\"Yes\": choose another data file for the company.");
    question.buttons << QStringLiteral("&Yes");
    question.answers << Answer::SelectFile;

    if (sameFile(facts.dataFile, facts.defaultDataFile)) {
        lines << QStringLiteral("\"No\" is not offered: the default data file is this very file.");
    } else {
        lines << QStringLiteral("\"No\": use the default data file %1 for the company from now on.")
                     .arg(shown(facts.defaultDataFile));
        question.buttons << QStringLiteral("&No");
        question.answers << Answer::DefaultFile;
    }

    if (facts.newestBackup && !facts.error.isReadOnly()) {
        const bool server = ServerDatabase::isUri(facts.dataFile);
        lines << QStringLiteral("\"Restore Backup\": put back a backup of the %1 (the newest "
                                "was made on %2; they are kept in %3). %4")
                     .arg(server ? QStringLiteral("database") : QStringLiteral("file"),
                          facts.newestBackup->madeAt.toString(QStringLiteral("dd/MM/yyyy HH:mm")),
                          shown(facts.backupFolder),
                          server ? QStringLiteral("What the database holds now is replaced.")
                                 : QStringLiteral("The file it replaces is kept beside it."));
        question.buttons << QStringLiteral("&Restore Backup");
        question.answers << Answer::RestoreBackup;
    }

    lines << QStringLiteral("\"Cancel\": change nothing.");
    question.buttons << QStringLiteral("Cancel");
    question.answers << Answer::Cancel;

    question.text = facts.error.text()
                    + QStringLiteral(";\n Click \"Yes\" if you like to select Data File or else "
                                     "Click \"No\" to continue with default Data ?\n\n")
                    + companyLine(facts) + QStringLiteral("\n\n") + lines.join(u'\n');
    return question;
}

RecoveryQuestion::Answer RecoveryQuestion::answerAt(int index) const
{
    return index >= 0 && index < answers.size() ? answers[index] : Answer::Cancel;
}
