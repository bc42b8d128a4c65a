#!/usr/bin/env bash
# Builds the program and runs every test through CTest.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
# The printing test prints a bill to a CUPS-PDF queue when one can be set up here.
while IFS='=' read -r name value; do
    [ -n "$name" ] && export "$name=$value"
done < <(bash scripts/cups-pdf.sh 2>/dev/null)
cd build
ctest --output-on-failure --timeout 600 "$@"
