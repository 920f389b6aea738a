#!/usr/bin/env bash
# Installs, with apt-get, every Debian package the build, the tests, the
# package check and the run command need, when it is missing. Safe to run
# again. (ccache: the package build takes the objects of the test build;
# dpkg-dev, debhelper and file: building the Debian packages;
# lintian, appstream, desktop-file-utils, shared-mime-info and man-db:
# checks of the packages, their AppStream data, desktop entry, file type and
# manual pages.)
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ clang libclang-rt-14-dev pkg-config ccache
  qt6-base-dev libgl-dev
  qt6-translations-l10n
  libgtest-dev googletest libbenchmark-dev
  libosmium2-dev libprotozero-dev libexpat1-dev zlib1g-dev libbz2-dev
  xvfb xauth x11-apps x11-utils imagemagick fonts-dejavu-core
  dpkg-dev debhelper file desktop-file-utils shared-mime-info
  lintian appstream man-db
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" != 0 ]; then SUDO="sudo"; fi
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
  echo "setup: all packages present"
fi
