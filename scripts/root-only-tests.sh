#!/usr/bin/env bash
# Says which test suites have cases that act as another local user (a colleague in a shared
# office folder, another user's link or journal): they need root and skip themselves
# otherwise, so a run that is not root passes without them. Prints nothing when run as root.
# The suites are found in the test sources: those that take tests/support/other_user.h or
# skip themselves because the tests do not "run as root". Always exits 0.
set -uo pipefail
cd "$(dirname "$0")/.."
[ "$(id -u)" = 0 ] && exit 0
suites=$(grep -rlE --include='*_test.cpp' 'tests/support/other_user.h|run as root' tests | sort | while read -r file; do
  awk '
    match($0, /^(class|struct) [A-Za-z0-9_]+/) { split(substr($0, RSTART, RLENGTH), w, " "); owner = w[2] }
    match($0, /^TEST(_F|_P)?\([A-Za-z0-9_]+/) { s = substr($0, RSTART, RLENGTH); sub(/^TEST(_F|_P)?\(/, "", s); owner = s }
    /geteuid\(\)|kOtherUser|AsOtherUser/ { if (owner != "") print owner }
  ' "$file"
done | sort -u | paste -sd ' ' -)
[ -z "$suites" ] && exit 0
echo "NOT RUN: the tests run as uid $(id -u), not as root, so the cases that act as another"
echo "local user skip themselves in these suites: $suites"
echo "Run 'make test' as root to run them."
exit 0
