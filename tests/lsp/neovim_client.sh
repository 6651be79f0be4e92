#!/bin/sh
# Runs the Neovim client script headless: neovim_client.sh BRELVANE_LSP BRELVANE_CLI
set -eu
command -v nvim >/dev/null || { echo "nvim is not installed: skipped" >&2; exit 77; }
here="$(cd "$(dirname "$0")" && pwd)"
folder="$(mktemp -d)"
trap 'rm -rf "$folder"' EXIT
export BRELVANE_LSP="$1" BRELVANE_CLI="$2" TEST_FOLDER="$folder" HOME="$folder" XDG_STATE_HOME="$folder" \
    BRELVANE_README="$here/../../README.md"
timeout 300 nvim --headless --clean -n -i NONE -c "luafile $here/neovim_client.lua" </dev/null
