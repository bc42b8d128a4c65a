#pragma once

#include <QProcessEnvironment>

// What the programs this one starts are given of its environment: what each needs, and never a
// secret of ours (ORVAN_PASSWORD, a keyring password, a token of the desktop's) that it does not
// need, since any program can read its own environment and pass it on further.
namespace ChildEnvironment {

// What every program needs: PATH, HOME, the user's name, the language (LANG, LANGUAGE, LC_*),
// the time zone and the folder for temporary files.
QProcessEnvironment basic();

// The print system's client (lp): the basic set and the CUPS_* variables that name the server.
QProcessEnvironment forPrinting();

// pg_dump and pg_restore: the basic set and libpq's PG* variables of from (the program's own
// environment with what the Data Source Name adds); PGPASSWORD only when from holds it.
QProcessEnvironment forServerTools(const QProcessEnvironment &from);

// A program of the desktop (calculator, mail program) needs the session: the display, the
// session bus, the desktop's XDG_* folders. It gets the whole environment but the variables
// of ours, of libpq and any whose name says it holds a secret.
QProcessEnvironment forDesktop();

// Whether a variable's name says it holds a secret (…PASSWORD…, …TOKEN…, …SECRET…).
bool isSecret(const QString &name);

} // namespace ChildEnvironment
