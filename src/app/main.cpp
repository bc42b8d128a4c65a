#include "AppState.h"
#include "Command.h"
#include "DataFile.h"
#include "Dialogs.h"
#include "FirstRun.h"
#include "LogonScreen.h"
#include "MainWindow.h"
#include "OwnFiles.h"
#include "Screens.h"
#include "ServerPasswords.h"
#include "SettingsWriteNotice.h"

#include <QApplication>
#include <QIcon>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// Answered before the toolkit starts, so that it needs no display and touches no file.
bool askedForVersion(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0)
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    if (askedForVersion(argc, argv)) {
        std::printf("orvan %s\n", ORVAN_VERSION);
        return 0;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvan"));
    QApplication::setApplicationVersion(QStringLiteral(ORVAN_VERSION));
    // The program's own icon for every window, child windows included, instead of the toolkit's.
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/orvan.png")));

    SettingsWriteNotice::install();
    OwnFiles::tightenProgramFiles();
    // A server's password may also come from the keyring (libpq reads ~/.pgpass itself).
    ServerPasswords::install();

    // On a failure the logon screen still opens; its company list tells what is missing.
    Command::run(&FirstRun::ensure);

    Screens::registerAll();

    std::unique_ptr<MainWindow> mainWindow;
    auto *logon = new LogonScreen;
    QObject::connect(logon, &LogonScreen::signedIn, [&mainWindow] {
        mainWindow = std::make_unique<MainWindow>();
        mainWindow->showMaximized();
    });
    logon->show();

    const int exitCode = QApplication::exec();
    mainWindow.reset();
    AppState &state = AppState::instance();
    if (state.DataConnection.isValid())
        DataFile::close(state.DataConnection);
    return exitCode;
}
