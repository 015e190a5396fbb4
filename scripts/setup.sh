#!/usr/bin/env bash
# Installs every Debian package the build and the test suite need.
# Usage: scripts/setup.sh [--tests]
set -euo pipefail

build_pkgs=(build-essential cmake ninja-build ccache pkg-config
            qt6-base-dev libgl-dev libgtest-dev libgmock-dev libbenchmark-dev
            fonts-liberation2 xdg-utils)
test_pkgs=(python3 python3-ezdxf python3-shapely libtiff-tools libtiff-dev netpbm imagemagick
           poppler-utils socat util-linux desktop-file-utils xvfb xdotool x11-apps
           cups-client cups-daemon clang locales strace crudini)
# window managers the display scripts run the program under, and the tools
# that read what the window manager was told
test_pkgs+=(openbox metacity x11-utils)
# keyboard layouts and key maps for typing letters outside ASCII
test_pkgs+=(x11-xkb-utils xkb-data)

want=("${build_pkgs[@]}")
if [ "${1:-}" = "--tests" ]; then want+=("${test_pkgs[@]}"); fi

missing=()
for p in "${want[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# The tests of numbers in a decimal-comma locale need one generated: the
# package brings the definitions, not the compiled locale.
if [ "${1:-}" = "--tests" ] && ! locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  if grep -q '^# *de_DE\.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null; then
    $SUDO sed -i 's/^# *\(de_DE\.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  elif ! grep -q '^de_DE\.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null; then
    echo 'de_DE.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
  fi
  $SUDO locale-gen
fi
