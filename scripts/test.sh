#!/usr/bin/env bash
# Builds the program and runs every test through CTest; the suites that touch storage run on
# SQLite and on a throw-away PostgreSQL server that pg_virtualenv starts and removes.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
# The printing test prints a bill to a CUPS-PDF queue when one can be set up here.
while IFS='=' read -r name value; do
    [ -n "$name" ] && export "$name=$value"
done < <(bash scripts/cups-pdf.sh 2>/dev/null)
cd build
if command -v pg_virtualenv >/dev/null && [ -d /usr/lib/postgresql/15 ]; then
    # shellcheck disable=SC2016 # expanded inside the server's environment
    pg_virtualenv -t -v 15 -o max_connections=300 -o fsync=off bash -c \
        'export ORVAN_TEST_POSTGRESQL="postgresql://$PGUSER@$PGHOST:$PGPORT"; exec ctest --output-on-failure --timeout 600 "$@"' \
        ctest "$@"
else
    echo "PostgreSQL 15 is not installed: the suites run on SQLite only." >&2
    ctest --output-on-failure --timeout 600 "$@"
fi
