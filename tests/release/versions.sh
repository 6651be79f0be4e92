#!/bin/sh
# Every file that names the version agrees with the last entry of
# debian/changelog, from which CMake takes it: the AppStream file lists each
# release of the changelog with its date, newest first, each man page says
# the version, and the example consumer asks for it. Run as: versions.sh SOURCE_DIR CMAKE_VERSION
source_dir="$1"
cmake_version="$2"
passed=0
failed=0
check() {
    if [ "$2" = "$3" ]; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        echo "FAILED: $1: '$2', expected '$3'"
    fi
}

# "VERSION DATE" for each entry of the changelog, newest first.
releases=$(awk '
    /^brelvane \(/ { sub(/^brelvane \(/, ""); sub(/\).*/, ""); version = $0 }
    /^ -- / { sub(/.*>  /, ""); print version, $0 }' "$source_dir/debian/changelog" |
    while read -r version date; do echo "$version $(date -u -d "$date" +%Y-%m-%d)"; done)
last=$(echo "$releases" | head -1 | cut -d' ' -f1)
check "the version CMake built" "$cmake_version" "$last"

metainfo="$source_dir/packaging/org.brelvane.brelvane.metainfo.xml"
listed=$(sed -n 's/.*<release version="\([^"]*\)" date="\([^"]*\)".*/\1 \2/p' "$metainfo")
check "the releases of the AppStream file" "$(echo "$listed" | tr '\n' ';')" "$(echo "$releases" | tr '\n' ';')"

# The example consumer asks for the version's own minor release, the
# compatibility the CMake package gives.
asked=$(sed -n 's/^find_package(Brelvane \([0-9.]*\) REQUIRED)$/\1/p' "$source_dir/examples/consumer/CMakeLists.txt")
check "the version examples/consumer asks for" "$asked" "${last%.*}"

for page in "$source_dir"/packaging/en/*.[15] "$source_dir"/packaging/fr/*.[15]; do
    said=$(sed -n '1s/^\.TH [^ ]* [15] [^ ]* "brelvane \([^"]*\)".*/\1/p' "$page")
    check "the version in $page" "$said" "$last"
done
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
