#!/usr/bin/env bash
# The fuzz build as the README's "Fuzzing" gives it, with Debian's clang 14: every libFuzzer
# target must compile and link, and each must run clean over every input stored in its corpus
# folder (tests/fixtures/fuzz/<reader>). A target without a corpus folder, or a corpus folder
# without a target, fails the check too. The corpus files are only read; whatever a target
# leaves behind (a crash-<hash> file) goes to a temporary folder that is removed at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh clang-14 libclang-rt-14-dev libfuzzer-14-dev
JOBS=${JOBS:-$(nproc)}
FUZZ=build/fuzz
CC=clang-14 CXX=clang++-14 cmake -S . -B "$FUZZ" -G Ninja -DTW_FUZZ=ON -DTW_SANITIZE=ON \
  -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link >/dev/null
cmake --build "$FUZZ" --target fuzz_all -j"$JOBS"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
ran=0
targets=$(find "$FUZZ/tests/fuzz" -maxdepth 1 -type f -name 'fuzz_*' -perm -u+x -printf '%f\n' | sed 's/^fuzz_//' | sort)
corpora=$(find tests/fixtures/fuzz -mindepth 1 -maxdepth 1 -type d -printf '%f\n' | sort)
for name in $(comm -3 <(echo "$targets") <(echo "$corpora") | tr -d '\t'); do
  echo "FUZZ CHECK: fuzz_$name has no corpus folder, or tests/fixtures/fuzz/$name no target"
  failed=1
done
for name in $(comm -12 <(echo "$targets") <(echo "$corpora")); do
  mapfile -t inputs < <(find "$PWD/tests/fixtures/fuzz/$name" -type f | sort)
  [ ${#inputs[@]} -eq 0 ] && continue
  if ! (cd "$work" && "$OLDPWD/$FUZZ/tests/fuzz/fuzz_$name" "${inputs[@]}" >"$work/$name.log" 2>&1); then
    echo "FUZZ CHECK: fuzz_$name failed on its stored corpus:"
    tail -20 "$work/$name.log"
    failed=1
  fi
  ran=$((ran + 1))
done
echo "fuzz check: $ran targets built with clang 14 and run over their stored corpora"
exit $failed
