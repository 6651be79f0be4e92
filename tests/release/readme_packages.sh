#!/bin/sh
# Compares the README's package table with the built packages: every file of
# each package (dpkg -c, folders left out) is named by a pattern of its rows,
# every pattern names at least one of its files, each package of the table
# was built and each built package is in the table; and the README's line
# "`PACKAGE` recommends `A` ... `B`" names the package's Recommends, no more,
# no fewer. In the table, a row with an empty package cell belongs to the
# package above it, "each package" stands for all of them, and its last cell
# holds shell patterns in backticks.
# Usage: readme_packages.sh README.md PACKAGE.deb...
set -u
readme=$1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
passed=0
failed=0
fault() { failed=$((failed + 1)); printf 'FAILED: %s\n' "$1"; }

# "PACKAGE PATTERN" per line, from the table whose header starts with
# "| package | holds | files |".
awk '
    /^\| package \| holds \| files \|/ { table = 1; next }
    table && !/^\|/ { exit }
    table && /^\|---/ { next }
    table {
        n = split($0, cell, "|")
        name = cell[2]
        gsub(/[ `]/, "", name)
        # "each package": the same files in every package, PACKAGE in their
        # patterns standing for its name.
        if (name == "eachpackage") name = "*"
        if (name != "") package = name
        files = cell[n - 1]
        while (match(files, /`[^`]+`/)) {
            print package, substr(files, RSTART + 1, RLENGTH - 2)
            files = substr(files, RSTART + RLENGTH)
        }
    }
' "$readme" > "$work/table"
[ -s "$work/table" ] || { echo "FAILED: no package table in $readme"; exit 1; }

for deb in "$@"; do
    package=$(dpkg-deb -f "$deb" Package)
    before=$failed
    echo "$package" >> "$work/built"
    # Regular files and links, without the leading "." of the archive's names.
    dpkg -c "$deb" | awk '$1 !~ /^d/ { sub(/^\./, "", $6); print $6 }' > "$work/files"
    awk -v p="$package" '$1 == p || $1 == "*" { gsub(/PACKAGE/, p, $2); print $2 }' "$work/table" \
        > "$work/patterns"
    if [ ! -s "$work/patterns" ]; then
        fault "the README's package table has no row of $package"
        continue
    fi
    unnamed=""
    while read -r file; do
        named=no
        while read -r pattern; do
            # shellcheck disable=SC2254
            case "$file" in $pattern) named=yes; break ;; esac
        done < "$work/patterns"
        [ "$named" = yes ] || unnamed="$unnamed $file"
    done < "$work/files"
    [ -z "$unnamed" ] || fault "$package holds what the README's table does not name:$unnamed"
    while read -r pattern; do
        found=no
        while read -r file; do
            # shellcheck disable=SC2254
            case "$file" in $pattern) found=yes; break ;; esac
        done < "$work/files"
        [ "$found" = yes ] || fault "$package holds nothing that the README's $pattern names"
    done < "$work/patterns"

    # The names that Recommends gives, without versions, and those of the README.
    dpkg-deb -f "$deb" Recommends | tr ',|' '\n\n' | sed 's/(.*//; s/ //g' | grep . | sort -u \
        > "$work/recommends"
    grep "^\`$package\` recommends " "$readme" | sed "s/^\`$package\` recommends //" |
        grep -o '`[^`]*`' | tr -d '`' | sort -u > "$work/readme-recommends"
    cmp -s "$work/recommends" "$work/readme-recommends" ||
        fault "$package recommends $(tr '\n' ' ' < "$work/recommends")but the README says $(tr '\n' ' ' < "$work/readme-recommends")"
    [ "$failed" -gt "$before" ] || passed=$((passed + 1))
done
for package in $(awk '$1 != "*" { print $1 }' "$work/table" | sort -u); do
    grep -qx "$package" "$work/built" || fault "the README's table names $package, which was not built"
done
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
