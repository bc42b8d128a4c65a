#!/usr/bin/env bash
# Builds the .deb from a build folder and checks it as an installed copy meets its user: every
# file where the desktop, man and the program look for it, the programs running from /usr/bin
# with an empty home, nothing written beside them, and lintian without an error.
#   bash scripts/package-check.sh [BUILD_FOLDER]        (default: build)
# Exit status 0 passed, 1 failed, 77 skipped (dpkg-deb or lintian is not installed). CTest runs it
# as the test package_check; it leaves nothing behind, the package included.
set -euo pipefail
source=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$source/build}" && pwd)

for tool in cpack dpkg-deb lintian; do
    if ! command -v "$tool" >/dev/null; then
        echo "package-check: skipped, $tool is not installed (scripts/packages.txt lists it)."
        exit 77
    fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "package-check: $*" >&2
    failures=$((failures + 1))
}

# cpack's staging area and the package go to a folder of ours, so the build folder stays as it
# was; its record of installed files too, unless someone's own install left one there before.
manifest=$build/install_manifest.txt
[ -e "$manifest" ] || trap 'rm -rf "$work" "$manifest"' EXIT
if ! cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1; then
    cat "$work/cpack.log" >&2
    echo "package-check: cpack failed." >&2
    exit 1
fi
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
deb=$work/out/orvan_${version}_$(dpkg --print-architecture).deb
if [ ! -f "$deb" ]; then
    echo "package-check: cpack made no $(basename "$deb"):" >&2
    ls "$work/out" >&2
    exit 1
fi
echo "package-check: $(basename "$deb"), $(du -k "$deb" | cut -f1) KiB"

root=$work/root
dpkg-deb -x "$deb" "$root"

# Where the desktop, the icon theme, AppStream and man look, and where the program looks for its
# layouts and skins (../share/orvan from its own folder).
app=org.orvan.Orvan
expected=(
    "usr/share/applications/$app.desktop"
    "usr/share/metainfo/$app.metainfo.xml"
    "usr/share/icons/hicolor/scalable/apps/$app.svg"
    usr/share/doc/orvan/copyright
    usr/share/doc/orvan/changelog.gz
    usr/share/doc/orvan/examples/orvan-nightly.service
    usr/share/doc/orvan/examples/orvan-nightly.timer
)
for size in 16 22 24 32 48 64 128 256; do
    expected+=("usr/share/icons/hicolor/${size}x$size/apps/$app.png")
done
for program in orvan orvan-report orvan-export orvan-migrate orvan-print orvan-backup; do
    expected+=("usr/bin/$program")
done
for layout in "$source"/resources/layouts/*.rpt; do
    expected+=("usr/share/orvan/$(basename "$layout")")
done
for skin in "$source"/resources/skins/*; do
    expected+=("usr/share/orvan/skins/$(basename "$skin")")
done
# Every program, the ones added after this list was written included, has its manual page.
for program in "$root"/usr/bin/*; do
    expected+=("usr/share/man/man1/$(basename "$program").1.gz")
done
for file in "${expected[@]}"; do
    [ -f "$root/$file" ] || fail "the package has no /$file"
done

grep -q "<release version=\"$version\"" "$root/usr/share/metainfo/$app.metainfo.xml" \
    || fail "the metainfo has no release $version (resources/desktop/$app.metainfo.xml)"
zcat "$root/usr/share/doc/orvan/changelog.gz" | head -1 | grep -q "^orvan ($version)" \
    || fail "the changelog's first entry is not $version (resources/debian/changelog)"
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$root/usr/share/applications/$app.desktop" \
        || fail "desktop-file-validate refuses the desktop entry"
fi
if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net --no-color "$root/usr/share/metainfo/$app.metainfo.xml" \
        >"$work/appstream.log" 2>&1 || {
        cat "$work/appstream.log" >&2
        fail "appstreamcli refuses the metainfo"
    }
fi

# The programs as a user with a new account starts them: an empty home, no XDG folders named.
mkdir "$work/home"
snapshot() { (cd "$root" && find . -printf '%p %y %m %s %T@\n' | sort); }
snapshot >"$work/before"
run() {
    (
        cd "$work/home"
        for name in ${!XDG_@}; do
            unset "$name"
        done
        HOME=$work/home QT_QPA_PLATFORM=offscreen "$@"
    )
}
if ! out=$(run "$root/usr/bin/orvan" --version 2>&1); then
    fail "orvan --version failed: $out"
elif [[ "$out" != *"$version"* ]]; then
    fail "orvan --version says \"$out\", not $version"
fi
if ! out=$(run "$root/usr/bin/orvan-report" --list 2>&1); then
    fail "orvan-report --list failed: $out"
elif ! grep -q '^daily-sale' <<<"$out"; then
    fail "orvan-report --list lists no daily-sale: $out"
fi
[ -z "$(ls -A "$work/home")" ] || fail "--version and --list wrote into the home folder"
# The first start makes the settings and the demo company in the user's own folders, from the
# shipped layouts; the program then waits at its logon screen and is stopped after a while.
run timeout 6 "$root/usr/bin/orvan" >/dev/null 2>&1 || true
for file in .config/orvan/orvan.ini .local/share/orvan/OrvanDirectory.db \
    .local/share/orvan/OrvanData.db; do
    [ -f "$work/home/$file" ] || fail "the first start made no ~/$file"
done
[ "$(stat -c %a "$work/home/.local/share/orvan")" = 700 ] \
    || fail "~/.local/share/orvan is not the user's alone"
snapshot >"$work/after"
diff "$work/before" "$work/after" >&2 || fail "running the programs changed the unpacked package"

echo "package-check: lintian"
lintian --fail-on error --tag-display-limit 0 "$deb" || fail "lintian reports an error"

if [ "$failures" -gt 0 ]; then
    echo "package-check: $failures failures." >&2
    exit 1
fi
echo "package-check: passed."
