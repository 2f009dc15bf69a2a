#!/usr/bin/env bash
# Lays out the program folder `make run` starts in: the sample companies, TWSysInf.dat
# naming them, and indexdownload.ini. The sample data is copied on first use; when the
# repository's sample data changes later, the copy is refreshed only if nothing in it was
# changed since it was copied (a list of the copy's files and their checksums is kept
# beside it). A copy with changes of the user's is left as it is, and the message says how
# to take the new sample data.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
prog=${1:?usage: program-folder.sh PROGRAM_FOLDER}
mkdir -p "$prog"
prog=$(cd "$prog" && pwd)
copy="$prog/sample-data"
list="$prog/sample-data.sums"

sums() { (cd "$1" && find . -type f -print0 | LC_ALL=C sort -z | xargs -0 -r sha256sum); }

lay_out() {
  rm -rf "$copy"
  cp -r "$repo/sample-data" "$copy"
  sums "$copy" > "$list"
}

if [ ! -d "$copy" ]; then
  lay_out
elif [ "$(sums "$repo/sample-data")" != "$(cat "$list" 2>/dev/null)" ]; then
  if [ -f "$list" ] && [ "$(sums "$copy")" = "$(cat "$list")" ]; then
    lay_out
    echo "The sample companies in $copy were refreshed from the repository's new sample data."
  else
    echo "The repository's sample data changed, but $copy holds changes of its own (or was"
    echo "copied by an earlier version): it was left as it is. To take the new sample data, move"
    echo "that folder elsewhere and run 'make run' again."
  fi
fi

if [ ! -f "$prog/TWSysInf.dat" ]; then
  printf '010File named twsysinf.dat\r\n020Where Program files stored:%s\r\n030Where Data files stored:%s\r\n%s\r\n' \
    "$prog" "$copy" "$copy" > "$prog/TWSysInf.dat"
fi
[ -f "$prog/indexdownload.ini" ] || cp "$repo/app/indexdownload.ini" "$prog/indexdownload.ini"
