#!/usr/bin/env bash
# Starts ovilia. Without a graphical display, runs it on a virtual one (Xvfb) for a few
# seconds, saves a screenshot of its main window and prints where it is.
set -euo pipefail
build_dir=${1:-build}
bin="$build_dir/bin/ovilia"

if [ -n "${DEMO:-}" ]; then
    # A demo parish in a folder of its own, generated on the first run only: `demo` refuses a
    # folder that already holds members, and that refusal is expected on later runs.
    export OVILIA_ROOT=${OVILIA_ROOT:-$PWD/$build_dir/demo-root}
    mkdir -p "$OVILIA_ROOT"
    "$build_dir/bin/ovilia-cli" init >/dev/null
    members=()
    if [ "$DEMO" -gt 1 ] 2>/dev/null; then members=(--members "$DEMO"); fi
    "$build_dir/bin/ovilia-cli" demo "${members[@]}" 2>/dev/null || true
fi

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    exec "$bin"
fi

shot="$PWD/$build_dir/ovilia-screenshot.png"
rm -f "$shot"
echo "Pas d'affichage graphique : OVILIA démarre sur un écran virtuel (Xvfb) le temps d'une capture."
OVILIA_SCREENSHOT="$shot" timeout 60 xvfb-run -a -s "-screen 0 1600x1000x24" "$bin"
if [ -f "$shot" ]; then
    echo "Capture de la fenêtre principale : $shot"
else
    echo "La capture n'a pas pu être enregistrée." >&2
    exit 1
fi
