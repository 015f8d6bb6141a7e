#!/usr/bin/env bash
# Installs the Debian packages that the build and the tests need. Idempotent:
# apt-get runs only when a package is missing.
set -euo pipefail

packages=(
  cmake ninja-build g++ ccache pkg-config lld
  libgtest-dev libgmock-dev libbenchmark-dev
  zlib1g-dev libbz2-dev libdeflate-dev
  qt6-base-dev qt6-base-dev-tools libgl-dev fonts-dejavu-core
  libjpeg62-turbo-dev
  tzdata
  python3-aiosmtpd
  libxml2-utils
  shared-mime-info
  libmagic-dev
  libcurl4-openssl-dev
  libzip-dev
  libssl-dev
  python3-pyftpdlib
  unixodbc-dev odbc-mariadb tdsodbc mariadb-server
  libnss-wrapper
  # Directory users: the LDAP client library, and a server and its tools
  # that the tests start on the loopback address.
  libldap-dev slapd ldap-utils
  # The report viewer: its registration with the desktop and a real browser
  # for its tests (chromium, about 122 MB to download, 395 MB installed);
  # xdg-open with no desktop running names a file's type through mimetype.
  desktop-file-utils xdg-utils libfile-mimeinfo-perl chromium
  # Word reports are converted by LibreOffice through its Python bridge
  # (about 86 MB to download once).
  libreoffice-writer-nogui python3-uno
)
# The fuzz build (scripts/fuzz.sh) alone takes clang and its libFuzzer.
if [ "${TALLADOR_FUZZ:-OFF}" = ON ]; then
  packages+=(clang-14 libclang-rt-14-dev)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
