#!/bin/sh
# Runs the lsp-mode client script in Emacs batch mode: lsp_mode_client.sh BRELVANE_LSP BRELVANE_CLI
set -eu
command -v emacs >/dev/null || { echo "emacs is not installed: skipped" >&2; exit 77; }
here="$(cd "$(dirname "$0")" && pwd)"
folder="$(mktemp -d)"
trap 'rm -rf "$folder"' EXIT
export BRELVANE_LSP="$1" BRELVANE_CLI="$2" TEST_FOLDER="$folder" HOME="$folder"
timeout 300 emacs --batch -l "$here/lsp_mode_client.el" </dev/null
