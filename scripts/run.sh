#!/usr/bin/env bash
# Builds the program and starts it from build/bin (its program folder).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
exec build/bin/orvan "$@"
