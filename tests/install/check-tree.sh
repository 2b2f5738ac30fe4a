#!/usr/bin/env bash
# Installs the build into a temporary prefix, as `cmake --install --prefix` does for a user, and
# checks the tree: the program, the sample data and icons byte for byte, and a launcher that
# starts the program in the installed data folder.
# Usage: check-tree.sh <build folder> <source folder> <1 when the program is built, else 0>
set -euo pipefail
build=$1 source=$2 with_program=$3
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/checks.sh"

prefix=$tmp/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null

check_tree "$prefix" "$prefix" "$source" "$with_program"
finish
