#!/usr/bin/env bash
# Installs the Debian packages the project needs, and those named as arguments (the fuzz
# check's compiler); does nothing when they are all present.
set -euo pipefail
# lld: the sanitized builds (tests, fuzz targets) link with it; they link with the system's
# default linker where it is missing.
# fonts-liberation2: the workbooks and message boxes ask for Arial; tests measure text in
# its metric-compatible stand-in, not in whatever wider font the machine falls back to.
pkgs=(build-essential cmake ninja-build pkg-config qt6-base-dev libxlsxwriter-dev libzip-dev
      zlib1g-dev libpugixml-dev libfreexl-dev libcurl4-openssl-dev xvfb
      libgtest-dev libgmock-dev libbenchmark-dev poppler-utils python3-openpyxl python3-pyftpdlib
      fonts-liberation2 lld "$@")
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq >/dev/null
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
