#!/usr/bin/env bash
# Sets up, builds and starts ZEVKUL. Only the program is built, with the
# report layouts and the form file it reads beside itself; scripts/test.sh
# builds the tests and benchmarks. The program folder (config.INI and the two
# database files) is build/bin unless ZEVKUL_HOME names another folder.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh zevkul
exec build/bin/zevkul "$@"
