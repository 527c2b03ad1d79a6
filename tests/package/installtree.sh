#!/bin/sh
# Installs the build folder given as $1 into a scratch prefix and checks what lands there:
# the programs, the menu entry and the icon in every hicolor size; the installed program starts,
# finds its built-in virtual board and streams from it.
set -eu
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
status=0
for file in bin/vx200-evm-gui bin/vx200-evm bin/vx-evm-sim share/applications/vx200-evm-gui.desktop; do
  [ -f "$prefix/$file" ] || { echo "missing $file"; status=1; }
done
for size in 16 24 32 48 64 128 256; do
  [ -f "$prefix/share/icons/hicolor/${size}x${size}/apps/vx200-evm-gui.png" ] || { echo "missing ${size}px icon"; status=1; }
done
grep -qx 'Exec=vx200-evm-gui' "$prefix/share/applications/vx200-evm-gui.desktop" || { echo "menu entry runs something else"; status=1; }
grep -qx 'Icon=vx200-evm-gui' "$prefix/share/applications/vx200-evm-gui.desktop" || { echo "menu entry names another icon"; status=1; }
version=$(env -u DISPLAY -u QT_QPA_PLATFORM "$prefix/bin/vx200-evm-gui" --version) || { echo "installed program fails"; status=1; }
[ "$version" = "VX200 EVM GUI 1.0.4.1" ] || { echo "installed program says: $version"; status=1; }
info=$(env -u DISPLAY XDG_CONFIG_HOME=$prefix/config "$prefix/bin/vx200-evm" info --simulate) || { echo "installed command line fails"; status=1; }
case $info in *VX200*0x0300*) ;; *) echo "installed command line says: $info"; status=1 ;; esac
log=$prefix/run.log
QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME=$prefix/config "$prefix/bin/vx200-evm-gui" --simulate --verbose >"$log" 2>&1 &
pid=$!
# Up to a minute on a loaded machine; ends as soon as the line is there or the program has gone.
for _ in $(seq 600); do
  grep -q 'streaming started' "$log" && break
  kill -0 $pid 2>/dev/null || break
  sleep 0.1
done
kill $pid 2>/dev/null || true
wait $pid 2>/dev/null || true
grep -q 'streaming started' "$log" || { echo "installed program did not stream:"; tail -n 20 "$log"; status=1; }
[ $status -eq 0 ] && echo "install tree complete"
exit $status
