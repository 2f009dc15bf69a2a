#!/usr/bin/env bash
# Names every test case that skipped itself in the last CTest run of the build tree $1
# (default build/debug), with the reason it gave, including the cases skipped inside a test
# whose other cases passed, whose output CTest shows only when it fails. Read from CTest's
# log of the run (Testing/Temporary/LastTest.log). Prints nothing when no case skipped.
# Always exits 0.
set -uo pipefail
log="${1:-build/debug}/Testing/Temporary/LastTest.log"
[ -f "$log" ] || exit 0
awk '
  # gtest prints "<file>:<line>: Skipped", the reason (possibly empty), then the case line.
  / Skipped$/ { reason = ""; want = 1; next }
  want && /^\[  SKIPPED \] / { want = 0 }
  want { if ($0 != "" && reason == "") reason = $0; next }
  /^\[  SKIPPED \] [A-Za-z0-9_\/]+\.[A-Za-z0-9_\/]+ \(/ {
    name = $4
    if (!(name in seen)) { seen[name] = 1; order[++n] = name; why[name] = reason }
    reason = ""
  }
  END {
    if (n == 0) exit
    print "Cases that skipped themselves (" n "):"
    for (i = 1; i <= n; ++i) print "  " order[i] (why[order[i]] != "" ? ": " why[order[i]] : "")
  }
' "$log"
exit 0
