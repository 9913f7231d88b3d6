#!/usr/bin/env bash
# F7 and the restore on a large screen without "Maximized Window": the 1024 x 768 scene
# in a window comes back exactly as it went (f7_restore.sh).
# e2e-screens: 1280x1024
. "$KELVARA_E2E_LIB"
. "$(dirname "$KELVARA_E2E_LIB")/f7_restore.sh"

E2E_MAX_WINDOW=False
f7_restore_test medium-window "$1"
