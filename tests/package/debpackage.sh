#!/bin/sh
# Builds the Debian package of the build folder given as $1 into a scratch folder and checks its
# file list and dependencies, and that apt could install it.
set -eu
build=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
(cd "$build" && cpack -G DEB -B "$out" >"$out/cpack.log" 2>&1) || { cat "$out/cpack.log"; exit 1; }
package=$(ls "$out"/*.deb)
dpkg-deb -c "$package" | awk '{print $NF}' >"$out/files"
echo "$(basename "$package"):"
sed 's/^/  /' "$out/files"
status=0
for file in ./usr/bin/vx200-evm-gui ./usr/bin/vx-evm-sim ./usr/share/applications/vx200-evm-gui.desktop \
            ./usr/share/icons/hicolor/256x256/apps/vx200-evm-gui.png; do
  grep -qx "$file" "$out/files" || { echo "package lacks $file"; status=1; }
done
depends=$(dpkg-deb -f "$package" Depends)
echo "Depends: $depends"
for library in libqt5widgets5 libqt5serialport5 libqt5svg5 libqwt-qt5-6 libkissfft-float131; do
  echo "$depends" | grep -q "$library" || { echo "package does not depend on $library"; status=1; }
done
# Every dependency resolves on this system (a dry run: nothing is installed).
if command -v apt-get >/dev/null; then
  apt-get -s install "$package" >"$out/apt.log" 2>&1 || { cat "$out/apt.log"; echo "apt cannot install the package"; status=1; }
fi
exit $status
