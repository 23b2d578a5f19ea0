#!/usr/bin/env bash
# The Debian package: what `make deb` builds holds exactly what `make install` installs below /usr
# plus the Debian documents, depends on the shared libraries the program links, applies its udev rule
# when installed, and lintian reports no error in it.
#
#   tests/packaging/deb_test.sh BUILD_DIR SOURCE_DIR       (ctest runs it so)
set -uo pipefail

build=$(cd "$1" && pwd)
source_dir=$(cd "$2" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/tastrel-deb-test.XXXXXX")
trap 'rm -rf "$work"' EXIT

source "$(dirname "$0")/checks.sh"

if ! package=$("$source_dir/scripts/make-deb" "$build" "$work/out"); then
  echo "FAILED: scripts/make-deb" >&2
  exit 1
fi

# The files of the package against the files of an install below /usr.
DESTDIR="$work/install" cmake --install "$build" --prefix /usr >/dev/null
installed=$( (cd "$work/install" && find . ! -type d | sed 's|^\./|/|'; \
  printf '%s\n' /usr/share/doc/tastrel/copyright /usr/share/doc/tastrel/changelog.gz) | LC_ALL=C sort)
packaged=$(dpkg-deb --fsys-tarfile "$package" | tar -t | grep -v '/$' | sed 's|^\./|/|' | LC_ALL=C sort)
check "the package holds the install and the Debian documents, nothing else" same "$packaged" "$installed"

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
check "the package has the project's version" same "$(dpkg-deb -f "$package" Version)" "$version"
depends=$(dpkg-deb -f "$package" Depends)
check "dependencies come from the linked libraries" contains "$depends" "libsdl2-2.0-0"
check "the private UI library is no dependency" same "$(grep -c quorviui <<<"$depends")" "0"
dpkg-deb -e "$package" "$work/control"
check "installing reloads udev and applies the rule to plugged keyboards" \
  contains "$(cat "$work/control/postinst")" "udevadm trigger --subsystem-match=hidraw"
check "the binaries are stripped" same "$(dpkg-deb -x "$package" "$work/x" && file -b "$work/x/usr/bin/tastrel" "$work/x/usr/bin/tastrelctl" | grep -c 'not stripped')" "0"

lintian --fail-on error --display-level '>=warning' "$package" >"$work/lintian" 2>&1
lintian_status=$?
cat "$work/lintian"
check "lintian reports no error" same "$lintian_status" "0"

finish deb_test
