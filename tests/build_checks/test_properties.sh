#!/usr/bin/env bash
# What CTest will apply to each test of a build, as it reads them itself: every test has
# a time-out, so none can stall a run for good; every GoogleTest test counts its
# "[  SKIPPED ]" as a skip (or a skip would pass), runs on the offscreen platform with
# the silent audio driver, and has a name that says its case and is the same at every
# run.
set -euo pipefail
# BUILD is a build folder, or what `ctest --show-only=json-v1` wrote for one.
build=$1 ctest=${2:-ctest}
if [ -f "$build" ]; then json=$(cat "$build"); else json=$("$ctest" --test-dir "$build" --show-only=json-v1); fi
status=0
fail() { echo "FAIL: $1:"; sed 's/^/  /'; status=1; }

names() { jq -r ".tests[] | select($1) | .name" <<<"$json"; }
prop() { echo "((.properties // []) | map(select(.name == \"$1\")) | first | .value)"; }

[ "$(jq '.tests | length' <<<"$json")" -gt 100 ] || { echo "FAIL: too few tests: $json" | head -c 2000; exit 1; }

untimed=$(names "($(prop TIMEOUT) // 0) <= 0")
[ -z "$untimed" ] || fail "tests without a time-out" <<<"$untimed"

gtest='(.command | any(startswith("--gtest_filter=")))'
[ -n "$(names "$gtest")" ] || { echo "FAIL: no GoogleTest tests"; exit 1; }
blind=$(names "$gtest and ($(prop SKIP_REGULAR_EXPRESSION) // [] | index(\"\\\\[  SKIPPED \\\\]\") | not)")
[ -z "$blind" ] || fail "GoogleTest tests whose skip would pass" <<<"$blind"
for var in QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy; do
  loud=$(names "$gtest and (($(prop ENVIRONMENT) // []) + ($(prop ENVIRONMENT_MODIFICATION) // [])
                  | map(sub(\"=set:\"; \"=\")) | index(\"$var\") | not)")
  [ -z "$loud" ] || fail "GoogleTest tests without $var" <<<"$loud"
done
unnamed=$(names '.name | test("GetParam|byte object")')
[ -z "$unnamed" ] || fail "tests named by their parameter's bytes" <<<"$unnamed"

[ $status -eq 0 ] && echo "every test has a time-out, and each GoogleTest test its skip mark and environment"
exit $status
