# Checks shared by the install and package tests; sourced, not run.

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
status=0

fail() {
    echo "FAIL: $*" >&2
    status=1
}

# check_tree <folder the files are in> <prefix the launcher must name> <source> <with program>
check_tree() {
    local root=$1 prefix=$2 source=$3 with_program=$4
    if [[ $with_program == 1 && ! -x $root/bin/tikvara ]]; then
        fail "bin/tikvara is missing or not executable"
    fi
    diff -r "$source/data/ris" "$root/share/tikvara/ris" >&2 ||
        fail "share/tikvara/ris differs from data/ris"
    diff -r "$source/data/icons/hicolor" "$root/share/icons/hicolor" >&2 ||
        fail "share/icons/hicolor differs from data/icons/hicolor"

    local desktop=$root/share/applications/tikvara.desktop
    if [[ ! -f $desktop ]]; then
        fail "share/applications/tikvara.desktop is missing"
        return
    fi
    desktop-file-validate "$desktop" >&2 || fail "desktop-file-validate rejects the launcher"
    expect_key "$desktop" Name "Тиквара"
    expect_key "$desktop" Exec tikvara
    expect_key "$desktop" Path "$prefix/share/tikvara"
    expect_key "$desktop" Icon tikvara
    expect_key "$desktop" Categories "Education;Math;X-Kids;"
    [[ -n $(key_of "$desktop" Comment) ]] || fail "the launcher has no Comment"
}

key_of() { sed -n "s/^$2=//p" "$1"; }

expect_key() {
    local actual
    actual=$(key_of "$1" "$2")
    [[ $actual == "$3" ]] || fail "$2= is '$actual', expected '$3'"
}

finish() {
    ((status == 0)) && echo "ok"
    exit "$status"
}
