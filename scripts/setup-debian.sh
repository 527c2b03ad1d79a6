#!/usr/bin/env bash
# Installs the Debian packages needed to build, run and test the program, and generates the
# locales the tests run under (Arabic-Indic digits, a decimal comma).
# Safe to run again: apt skips what is already installed, and present locales are left alone.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config ccache git dpkg-dev
  qtbase5-dev qtbase5-dev-tools libqt5serialport5-dev libqt5svg5-dev
  qttools5-dev qttools5-dev-tools
  libqwt-qt5-dev libqt5opengl5-dev libkissfft-dev
  clang libclang-rt-14-dev
  xvfb xauth python3 binutils locales
)
locales=(ar_EG.UTF-8 de_DE.UTF-8)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# locale -a lists "ar_EG.utf8" for "ar_EG.UTF-8".
missing_locales=()
for l in "${locales[@]}"; do
  locale -a 2>/dev/null | grep -qx "${l%.UTF-8}.utf8" || missing_locales+=("$l")
done
[ ${#missing[@]} -eq 0 ] && [ ${#missing_locales[@]} -eq 0 ] && exit 0

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then
    sudo_cmd=(sudo)
  else
    # A Debian installed with a root password has no sudo: ask for that password once.
    echo "Installing ${missing[*]} ${missing_locales[*]} as root (su asks for the root password)." >&2
    exec su root -c "$(printf '%q ' bash "$(realpath "$0")")"
  fi
fi
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
if [ ${#missing_locales[@]} -gt 0 ]; then
  for l in "${missing_locales[@]}"; do
    # Uncomment the locale's line in locale.gen, or add it when the file has none.
    if grep -q "^# *$l UTF-8\$" /etc/locale.gen 2>/dev/null; then
      "${sudo_cmd[@]}" sed -i "s/^# *$l UTF-8\$/$l UTF-8/" /etc/locale.gen
    elif ! grep -q "^$l UTF-8\$" /etc/locale.gen 2>/dev/null; then
      echo "$l UTF-8" | "${sudo_cmd[@]}" tee -a /etc/locale.gen >/dev/null
    fi
  done
  "${sudo_cmd[@]}" locale-gen
fi
