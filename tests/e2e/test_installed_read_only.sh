#!/usr/bin/env bash
# `cmake --install` into a prefix gives a program a player runs from a folder they
# cannot write to: it starts, and its score tables go to the player's data folder.
. "$KELVARA_E2E_LIB"
[ -n "${KELVARA_BUILD_DIR:-}" ] || e2e_fail "KELVARA_BUILD_DIR is not set"

prefix="$E2E_TMP/prefix"
cmake --install "$KELVARA_BUILD_DIR" --prefix "$prefix" >"$E2E_TMP/install.log" 2>&1 \
  || e2e_fail "install failed: $(cat "$E2E_TMP/install.log")"
[ -x "$prefix/bin/kelvara" ] || e2e_fail "no bin/kelvara in the prefix"
[ -f "$prefix/lib/kelvara/QuickStart.rtf" ] || e2e_fail "the data is not beside the program"
[ -f "$prefix/lib/kelvara/libglimmerkey.so.1" ] || e2e_fail "the button library is not beside the program"
chmod -R a-w "$prefix"

e2e_display
# Root may write anywhere: the player is an ordinary user.
run=()
if [ "$(id -u)" -eq 0 ]; then
  chmod 755 "$E2E_TMP"
  chown -R 65534:65534 "$E2E_TMP/config" "$E2E_TMP/data" "$E2E_TMP/run"
  run=(setpriv --reuid=65534 --regid=65534 --clear-groups env HOME="$E2E_TMP/data")
fi
"${run[@]}" "$prefix/bin/kelvara" >"$E2E_TMP/app.log" 2>&1 &
E2E_APP_PID=$!
e2e_play >/dev/null
e2e_shot installed >/dev/null

[ ! -e "$prefix/lib/kelvara/scores" ] || e2e_fail "scores were made in the installation"
for n in 1 2 3 4; do
  [ "$(stat -c %s "$XDG_DATA_HOME/kelvara/scores/scores$n.dat")" -eq 880 ] \
    || e2e_fail "scores$n.dat is missing from the player's data folder"
done
chmod -R u+w "$prefix"
echo "e2e: the installed program runs from a read-only folder"
