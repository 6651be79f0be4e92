#!/bin/sh
# Runs the Vim with ALE client script in Vim's silent Ex mode: vim_ale_client.sh BRELVANE_LSP BRELVANE_CLI
set -eu
command -v vim >/dev/null || { echo "vim is not installed: skipped" >&2; exit 77; }
# Debian's vim-ale keeps the plugin in its own folder, outside Vim's runtime path.
ale_folder=/usr/share/vim-ale
[ -f "$ale_folder/plugin/ale.vim" ] || { echo "vim-ale is not installed: skipped" >&2; exit 77; }
here="$(cd "$(dirname "$0")" && pwd)"
folder="$(mktemp -d)"
trap 'rm -rf "$folder"' EXIT
export BRELVANE_LSP="$1" BRELVANE_CLI="$2" TEST_FOLDER="$folder" HOME="$folder" ALE_FOLDER="$ale_folder"
timeout ${VIM_TIMEOUT:-300} vim -N -u NONE -i NONE -n -es -S "$here/vim_ale_client.vim" </dev/null
