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

    local entry
    for entry in "$root"/share/applications/*.desktop; do
        desktop-file-validate "$entry" >&2 || fail "desktop-file-validate rejects $entry"
    done
    local desktop=$root/share/applications/org.example.tikvara.desktop
    if [[ ! -f $desktop ]]; then
        fail "share/applications/org.example.tikvara.desktop is missing"
        return
    fi
    expect_key "$desktop" Name "Тиквара"
    expect_key "$desktop" Exec "$prefix/libexec/tikvara/tikvara-start"
    expect_key "$desktop" Path ""
    expect_key "$desktop" Icon tikvara
    expect_key "$desktop" Categories "Education;Math;X-Kids;"
    [[ -n $(key_of "$desktop" Comment) ]] || fail "the launcher has no Comment"
    expect_key "$desktop" Exec "$prefix/bin/tikvara-teacher" "Desktop Action teacher"
    check_launcher "$root" "$prefix"
    check_teacher "$root" "$prefix" "$with_program" "$source"
}

# The teacher's window, its own desktop entry and its guides.
check_teacher() {
    local root=$1 prefix=$2 with_program=$3 source=$4
    if [[ $with_program == 1 && ! -x $root/bin/tikvara-teacher ]]; then
        fail "bin/tikvara-teacher is missing or not executable"
    elif [[ $with_program == 1 ]]; then
        check_first_use "$root"
    fi
    local desktop=$root/share/applications/org.example.tikvara-teacher.desktop
    desktop-file-validate "$desktop" >&2 || fail "desktop-file-validate rejects the teacher's entry"
    expect_key "$desktop" Name "Тиквара: задания"
    expect_key "$desktop" Exec "$prefix/bin/tikvara-teacher %f"
    expect_key "$desktop" MimeType "application/x-tikvara-pack;"
    expect_key "$desktop" Categories "Education;Math;"
    check_pack_type "$root"
    local guide
    for guide in teacher-guide.ru.md teacher-guide.en.md; do
        cmp "$source/doc/$guide" "$root/share/doc/tikvara/$guide" >&2 ||
            fail "share/doc/tikvara/$guide differs from doc/$guide"
    done
}

# The lesson packs' type, as the MIME database reads it: a zip, known by its name.
check_pack_type() {
    local root=$1 mime=$tmp/mime
    mkdir -p "$mime/packages"
    cp "$root/share/mime/packages/org.example.tikvara.xml" "$mime/packages/" ||
        fail "share/mime/packages/org.example.tikvara.xml is missing"
    local said
    # Run as the folders it searches hold it, so that it says nothing of the search path.
    said=$(XDG_DATA_HOME="$tmp" update-mime-database "$mime" 2>&1) ||
        fail "update-mime-database failed: $said"
    [[ -z $said ]] || fail "update-mime-database warns: $said"
    grep -q '<sub-class-of type="application/zip"/>' "$mime/application/x-tikvara-pack.xml" ||
        fail "the pack type is no zip to the MIME database"
    grep -qx 'application/x-tikvara-pack:\*\.tikvara\.zip' "$mime/globs" ||
        fail "the pack type has no glob *.tikvara.zip"
}

# The installed window, started as from the menu by a new user, makes the lessons folder from the
# installed samples, found from its own folder.
check_first_use() {
    local root=$1 home=$tmp/first-use
    mkdir -p "$home/run"
    chmod 700 "$home/run"
    env -i PATH=/usr/bin:/bin HOME="$home" XDG_RUNTIME_DIR="$home/run" QT_QPA_PLATFORM=offscreen \
        "$root/bin/tikvara-teacher" >/dev/null 2>&1 &
    local window=$! made=$home/.local/share/tikvara/ris
    for _ in $(seq 300); do
        diff -r "$root/share/tikvara/ris" "$made" >/dev/null 2>&1 && break
        sleep 0.1
    done
    kill "$window" 2>/dev/null || fail "the teacher's window ended by itself"
    wait "$window" 2>/dev/null || true
    diff -r "$root/share/tikvara/ris" "$made" >&2 ||
        fail "the teacher's window did not make the lessons folder from the installed samples"
}

# The launcher that starts the program in the user's lessons folder or in the sample folder.
check_launcher() {
    local root=$1 prefix=$2
    local launcher=$root/libexec/tikvara/tikvara-start
    [[ -x $launcher ]] || fail "libexec/tikvara/tikvara-start is missing or not executable"
    grep -qx "program='$prefix/bin/tikvara'" "$launcher" || fail "the launcher names no program"
    grep -qx "samples='$prefix/share/tikvara'" "$launcher" || fail "the launcher names no samples"
}

# key_of <file> <key> [<group>]: the key's value in the group, by default [Desktop Entry].
key_of() {
    local group=${3:-Desktop Entry}
    awk -v group="[$group]" -v key="$2=" '
        /^\[/ { inside = ($0 == group); next }
        inside && index($0, key) == 1 { print substr($0, length(key) + 1) }' "$1"
}

expect_key() {
    local actual
    actual=$(key_of "$1" "$2" "${4-}")
    [[ $actual == "$3" ]] || fail "$2= in ${4:-Desktop Entry} of $1 is '$actual', expected '$3'"
}

# package_file <package folder>: the one .deb that make-package.sh left there.
package_file() {
    local debs=("$1"/tikvara_*.deb)
    [[ -f ${debs[0]} && ${#debs[@]} == 1 ]] || { echo "FAIL: no package in $1" >&2; exit 1; }
    echo "${debs[0]}"
}

finish() {
    ((status == 0)) && echo "ok"
    exit "$status"
}
