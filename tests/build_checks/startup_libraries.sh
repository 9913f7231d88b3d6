#!/usr/bin/env bash
# The program and the button library its first window loads are linked with none of
# the libraries it opens only when they are used: the sound libraries (at the first
# sound), Qt's network and printing libraries (at the first score sent or page
# printed). Linked, they are loaded, and linked against, before the first window shows.
set -euo pipefail
program=$1
dir=$(dirname "$program")
late='libSDL2|libvorbis|libQt6Network|libQt6PrintSupport'
status=0
for f in "$program" "$dir/libglimmerkey.so.1"; do
  [ -e "$f" ] || { echo "FAIL: $f is missing"; exit 1; }
  found=$(ldd "$f" | awk '{print $1}' | grep -E "^($late)" || true)
  if [ -n "$found" ]; then
    echo "FAIL: $f is linked with what it should load only when used:" $found
    status=1
  fi
done
# And those parts are there to be loaded.
for m in http print; do
  [ -f "$dir/libkelvara_$m.so" ] || { echo "FAIL: no libkelvara_$m.so beside the program"; status=1; }
done
[ $status -eq 0 ] && echo "the program starts without the sound, network and printing libraries"
exit $status
