#!/usr/bin/env bash
# Installing as a packager does: `cmake --install` staged under DESTDIR, with the
# program, its data, its command, a valid desktop entry and the icon at every size,
# each file once and listed in the manifest; the development link apart;
# the staged tree then moved to its prefix (the package manager's part) and made
# read-only. The player starts `kelvara` from the PATH: it runs, and its score tables
# go to the player's data folder. The desktop entry starts that same program.
. "$KELVARA_E2E_LIB"
[ -n "${KELVARA_BUILD_DIR:-}" ] || e2e_fail "KELVARA_BUILD_DIR is not set"
command -v desktop-file-validate >/dev/null || e2e_fail "desktop-file-validate is missing (scripts/setup installs it)"

stage="$E2E_TMP/stage"
prefix="$E2E_TMP/prefix"
DESTDIR="$stage" cmake --install "$KELVARA_BUILD_DIR" --prefix "$prefix" >"$E2E_TMP/install.log" 2>&1 \
  || e2e_fail "install failed: $(cat "$E2E_TMP/install.log")"
[ ! -e "$prefix" ] || e2e_fail "installing with DESTDIR wrote outside the stage"
staged="$stage$prefix"
[ -x "$staged/bin/kelvara" ] || e2e_fail "no bin/kelvara in the prefix"
[ -f "$staged/lib/kelvara/QuickStart.rtf" ] || e2e_fail "the data is not beside the program"
[ -f "$staged/lib/kelvara/libglimmerkey.so.1" ] || e2e_fail "the button library is not beside the program"
for m in http print; do
  [ -f "$staged/lib/kelvara/libkelvara_$m.so" ] || e2e_fail "the $m library is not beside the program"
done

# install_manifest.txt names each installed file once, where it will be (the prefix,
# without the stage), and names them all; each is installed once.
manifest="$KELVARA_BUILD_DIR/install_manifest.txt"
[ -s "$manifest" ] || e2e_fail "no install_manifest.txt"
staged_in=$(grep -F "$stage" "$manifest" || true)
[ -z "$staged_in" ] || e2e_fail "the manifest names files in the stage: $staged_in"
outside=$(grep -v "^$prefix/" "$manifest" || true)
[ -z "$outside" ] || e2e_fail "the manifest names files outside the prefix: $outside"
twice=$(sort "$manifest" | uniq -d)
[ -z "$twice" ] || e2e_fail "the manifest names files twice: $twice"
on_disk=$(cd "$stage" && find . ! -type d | sed 's/^\.//' | sort)
[ "$on_disk" = "$(sort "$manifest")" ] || e2e_fail "the manifest and the installed files differ: $(
  diff <(sort "$manifest") - <<<"$on_disk")"
written=$(sed -n 's/^-- \(Installing\|Up-to-date\): //p' "$E2E_TMP/install.log" | sort | uniq -d)
[ -z "$written" ] || e2e_fail "installed twice: $written"
# The development link is for a program built against the button library, not the
# game's: it comes with its own component only, alone.
[ ! -e "$staged/lib/kelvara/libglimmerkey.so" ] || e2e_fail "the game's install has the development link libglimmerkey.so"
dev="$E2E_TMP/dev"
DESTDIR="$dev" cmake --install "$KELVARA_BUILD_DIR" --prefix "$prefix" --component glimmerkey-dev \
  >"$E2E_TMP/install-dev.log" 2>&1 || e2e_fail "installing the development link failed: $(cat "$E2E_TMP/install-dev.log")"
[ "$(cd "$dev" && find . ! -type d)" = "./${prefix#/}/lib/kelvara/libglimmerkey.so" ] \
  || e2e_fail "the development component is not the link alone: $(cd "$dev" && find . ! -type d)"
[ "$(readlink "$dev$prefix/lib/kelvara/libglimmerkey.so")" = libglimmerkey.so.1 ] \
  || e2e_fail "the development link points to '$(readlink "$dev$prefix/lib/kelvara/libglimmerkey.so")'"
[ "$(cat "$KELVARA_BUILD_DIR/install_manifest_glimmerkey-dev.txt")" = "$prefix/lib/kelvara/libglimmerkey.so" ] \
  || e2e_fail "the development component's manifest: $(cat "$KELVARA_BUILD_DIR/install_manifest_glimmerkey-dev.txt")"

# The desktop entry: valid, with what a menu shows and starts.
entry="$staged/share/applications/kelvara.desktop"
[ -f "$entry" ] || e2e_fail "no desktop entry under share/applications"
desktop-file-validate "$entry" >"$E2E_TMP/validate.log" 2>&1 \
  || e2e_fail "the desktop entry is not valid: $(cat "$E2E_TMP/validate.log")"
[ ! -s "$E2E_TMP/validate.log" ] || e2e_fail "the desktop entry has warnings: $(cat "$E2E_TMP/validate.log")"
value() { sed -n "s/^$1=//p" "$entry"; }
[ "$(value Name)" = Kelvara ] || e2e_fail "Name is '$(value Name)'"
[ -n "$(value Comment)" ] || e2e_fail "the entry has no Comment"
[ "$(value Icon)" = kelvara ] || e2e_fail "Icon is '$(value Icon)'"
[ "$(value Categories)" = "Game;BlocksGame;" ] || e2e_fail "Categories is '$(value Categories)'"
[ "$(value Exec)" = "\"$prefix/bin/kelvara\"" ] || e2e_fail "Exec is '$(value Exec)', not the installed command"
# The icon in the hicolor theme at each size, each picture as large as its folder says.
for size in 16 24 32 48 64 128 256; do
  icon="$staged/share/icons/hicolor/${size}x$size/apps/kelvara.png"
  [ -f "$icon" ] || e2e_fail "no ${size}x$size icon"
  [ "$(identify -format '%wx%h' "$icon")" = "${size}x$size" ] || e2e_fail "the ${size}x$size icon is $(identify -format '%wx%h' "$icon")"
done

# The package manager's part: the staged tree goes to its prefix, where nobody writes.
mv "$staged" "$prefix"
chmod -R a-w "$prefix"

e2e_display
# Root may write anywhere: the player is an ordinary user.
run=()
if [ "$(id -u)" -eq 0 ]; then
  chmod 755 "$E2E_TMP"
  chown -R 65534:65534 "$E2E_TMP/config" "$E2E_TMP/data" "$E2E_TMP/run"
  run=(setpriv --reuid=65534 --regid=65534 --clear-groups env HOME="$E2E_TMP/data")
fi
"${run[@]}" env PATH="$prefix/bin:$PATH" kelvara >"$E2E_TMP/app.log" 2>&1 &
E2E_APP_PID=$!
e2e_play >/dev/null
e2e_shot installed >/dev/null

[ ! -e "$prefix/lib/kelvara/scores" ] || e2e_fail "scores were made in the installation"
for n in 1 2 3 4; do
  [ "$(stat -c %s "$XDG_DATA_HOME/kelvara/scores/scores$n.dat")" -eq 880 ] \
    || e2e_fail "scores$n.dat is missing from the player's data folder"
done
chmod -R u+w "$prefix"
echo "e2e: the staged installation is complete and valid, and the installed program runs from a read-only folder"
