#!/usr/bin/env bash
# Sets up, builds and starts ZEVKUL. The program folder (config.INI and the
# two database files) is build/bin unless ZEVKUL_HOME names another folder.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
exec build/bin/zevkul "$@"
