#!/usr/bin/env bash
# Proves the Debian package: installs it with apt (which brings its dependencies), checks where
# the files went, sets up a computer and a data folder with the installed ovilia-cli, starts the
# installed ovilia on a virtual display long enough for a screenshot of its main window, then
# removes the package again. Run as root on a Debian 12 machine after `make package`.
set -euo pipefail
build_dir=${1:-build}
deb=$(ls -t "$build_dir"/ovilia_*.deb | head -1)
echo "Paquet : $deb"
export DEBIAN_FRONTEND=noninteractive
apt-get install -y -qq "./$deb" >/dev/null
trap 'apt-get remove -y -qq ovilia >/dev/null' EXIT

for f in /usr/bin/ovilia /usr/bin/ovilia-cli /usr/bin/MarisMails /usr/share/ovilia/Messages.OVL \
    /usr/share/ovilia/Messages.OV2 /usr/share/ovilia/Messages.HP3 /usr/share/applications/ovilia.desktop \
    /usr/share/applications/marismails.desktop /usr/share/icons/hicolor/scalable/apps/ovilia.svg; do
    test -f "$f" || { echo "missing: $f" >&2; exit 1; }
done
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate /usr/share/applications/ovilia.desktop /usr/share/applications/marismails.desktop
fi

root=$(mktemp -d)
OVILIA_ROOT=$root /usr/bin/ovilia-cli init >/dev/null
OVILIA_ROOT=$root /usr/bin/ovilia-cli check >/dev/null
shot=$root/screenshot.png
(cd "$root" && OVILIA_ROOT=$root OVILIA_SCREENSHOT=$shot timeout 60 \
    xvfb-run -a -s "-screen 0 1600x1000x24" /usr/bin/ovilia >/dev/null 2>&1) || true
test -s "$shot" || { echo "the installed ovilia did not show its main window" >&2; exit 1; }
echo "Le paquet s'installe et ovilia démarre : $shot"
