#!/usr/bin/env bash
# Installs what is missing and builds the plug-ins.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/setup.sh"
bash "$top/scripts/build.sh" "$top/build"
echo "plug-ins built in $top/build/plugins" >&2
