#!/usr/bin/env bash
# scripts/skips, which fails a test run on a test that did not run, read against the
# endings CTest writes: it passes a run whose skips are all allowed and fails any other.
set -euo pipefail
skips=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
status=0

# ending NAME "SUMMARY" [NOT-RUN-LINE...]: a log as CTest ends it.
ending() {
  local log="$tmp/$1" summary=$2; shift 2
  {
    echo "345/345 Test #12: Board.Walls ...................   Passed    0.02 sec"
    echo
    echo "$summary"
    echo
    echo "Total Test time (real) = 212.34 sec"
    if [ $# -gt 0 ]; then
      echo
      echo "The following tests did not run:"
      printf '\t%s\n' "$@"
    fi
  } >"$log"
}
passed="100% tests passed, 0 tests failed out of 345"
heap1=Heap.LargeBlocksAreGivenBackOneByOneEvenAfterALargerOneWasFreed
heap2=Heap.FreedBlocksBetweenBlocksInUseAreGivenBackWhenAsked
ending none "$passed"
ending allowed "$passed" "101 - $heap1 (Skipped)" "102 - $heap2 (Skipped)"
ending other "$passed" "101 - $heap1 (Skipped)" "250 - Scores.AsAPlayer (Skipped)"
ending e2e "$passed" " 40 - e2e.test_minimise.800x600 (Skipped)"
ending disabled "$passed" "  7 - Board.Later (Disabled)"
ending notrun "99% tests passed, 1 tests failed out of 345" "  8 - build.StartupLibraries (Not Run)"
ending unknown "$passed" "  9 - Board.Walls (Timeout)"
echo "Test project /tmp" >"$tmp/cut"  # ended before its summary

expect() {  # WANTED-STATUS LOG ALLOWED...
  local want=$1 log=$2 got=0; shift 2
  "$skips" "$tmp/$log" "$@" >"$tmp/out" 2>&1 || got=$?
  if [ "$got" -ne "$want" ]; then
    echo "FAIL: skips on the log '$log' (allowing: ${*:-nothing}) ended with $got, not $want:"
    sed 's/^/  /' "$tmp/out"
    status=1
  fi
}
expect 0 none
expect 0 none "$heap1" "$heap2"
expect 0 allowed "$heap1" "$heap2"
expect 1 allowed               # the same skips where none is allowed
expect 1 allowed "$heap1"      # one of them
expect 1 other "$heap1" "$heap2"
expect 1 e2e "$heap1" "$heap2"
expect 1 disabled
expect 1 notrun
expect 1 unknown
expect 1 cut
[ $status -eq 0 ] && echo "a run passes with its allowed skips only"
exit $status
