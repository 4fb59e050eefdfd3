#!/usr/bin/env bash
# Builds the server's Debian package from this build into a temporary folder
# and checks what it holds.
#   server_package_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
source=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/starsquad-package.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$build"
cpack -G DEB -B "$work" -D CPACK_DEBIAN_SERVER_PACKAGE_SHLIBDEPS=OFF -D CPACK_STRIP_FILES=OFF \
  -D CPACK_DEBIAN_COMPRESSION_TYPE=none > "$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; exit 1; }
"$source/packaging/check-deb" "$work"/starsquad-server_*.deb
