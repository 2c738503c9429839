#!/usr/bin/env bash
# Installs the Debian packages Kovrin needs to build, run and test.
# Packages already present are left alone; nothing is fetched when all are.
set -euo pipefail

packages=(
  # build
  cmake make g++ qt6-base-dev libgl-dev firebird-dev
  # run: the embedded engine, Qt's platform plugins, Cyrillic fonts,
  # Russian texts of Qt's own dialogs
  libfbclient2 firebird3.0-server-core qt6-qpa-plugins fonts-dejavu-core qt6-translations-l10n
  # the tests' own database server (tests/server/kovrin-test-server.sh); its
  # system service is not needed and not used
  firebird3.0-server firebird3.0-utils
  # reading and writing spreadsheets
  libfreexl-dev libzip-dev libxlsxwriter-dev
  # QR codes on labels, and reading them back in the tests
  libqrencode-dev zbar-tools
  # remembered server passwords: the desktop's secret store through libsecret;
  # the tests run a private keyring on a private session bus
  libsecret-1-dev pkg-config gnome-keyring dbus-daemon
  # looking at the program under a virtual display
  xvfb xauth x11-utils
  # the Debian package: dpkg-shlibdeps (which CPack calls for the
  # dependencies), the validators of its menu entry and AppStream file, and
  # the shared MIME database its file type goes into
  dpkg-dev desktop-file-utils appstream shared-mime-info
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
