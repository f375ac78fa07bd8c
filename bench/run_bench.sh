#!/bin/sh
# Times whole processes side by side in one run on a generated hub configuration:
#   the batch mode   tallivar +RO <link> * -va
#   load + save      load_save (both files, no edit)
#   the floor        sed -e 's/ -x/ -x/' squish.cfg > out
# and prints the fastest and the median wall time, the peak memory, and the ratios against sed
# and against the size of the two files.
#
#   bench/run_bench.sh BUILD_DIR [AREAS LINKS PER_AREA]
set -eu
BUILD=${1:?usage: run_bench.sh BUILD_DIR [AREAS LINKS PER_AREA]}
AREAS=${2:-20000}
LINKS=${3:-500}
PER=${4:-50}
RUNS=${RUNS:-7}
BUILD=$(cd "$BUILD" && pwd)
WORK=$(mktemp -d /tmp/tallivar-bench-XXXXXX)
trap 'rm -rf "$WORK"' EXIT

mkdir -p "$WORK/pristine"
"$BUILD/bench/gen_config" "$WORK/pristine" --areas "$AREAS" --links "$LINKS" --per-area "$PER"
# A link that is subscribed somewhere: the batch run has real work to do.
LINK=$(sed -n 's/^EchoArea [^ ]* [^ ]* .* \(2:[0-9]*\/[0-9]*\.[0-9]*\).*/\1/p' \
  "$WORK/pristine/squish.cfg" | head -1)
SIZE=$(($(stat -c %s "$WORK/pristine/squish.cfg") + $(stat -c %s "$WORK/pristine/sqafix.cfg")))
# A node's settings file is complete after its first run (which writes the missing keys back);
# the timed runs start from that, as a run from cron does. The mask matches no area: nothing
# is saved.
cp "$BUILD/src/tallivar" "$WORK/pristine/tallivar"
(cd "$WORK/pristine" && ./tallivar +RO "$LINK" NO-SUCH-AREA -va >/dev/null)
rm "$WORK/pristine/tallivar"

# A node that has saved before has its .bak copies: replacing them is part of every save.
cp "$WORK/pristine/squish.cfg" "$WORK/pristine/squish.bak"
cp "$WORK/pristine/sqafix.cfg" "$WORK/pristine/sqafix.bak"

# Runs "$@" in a fresh copy of the files; appends "<milliseconds> <peak KiB>" to the file $1.
run_once() {
  out=$1
  shift
  rm -rf "$WORK/run"
  cp -r "$WORK/pristine" "$WORK/run"
  sed -i "s#$WORK/pristine#$WORK/run#g" "$WORK/run/tallivar.ini" "$WORK/run/sqafix.cfg"
  cp "$BUILD/src/tallivar" "$WORK/run/tallivar"
  # The copies go to disk first, so that their write-back does not run into the timed run.
  sync
  cd "$WORK/run"
  start=$(date +%s%N)
  /usr/bin/time -f "%M" -o "$WORK/mem" "$@" >/dev/null 2>"$WORK/err" || {
    echo "failed: $*" >&2; cat "$WORK/err" >&2; exit 1; }
  end=$(date +%s%N)
  cd "$WORK"
  echo "$(( (end - start) / 1000 )) $(cat "$WORK/mem")" >>"$out"
}

# The three runs take turns, so that a change in the machine's speed meets all of them alike.
: >"$WORK/sed.txt"
: >"$WORK/batch.txt"
: >"$WORK/loadsave.txt"
i=0
while [ "$i" -lt "$RUNS" ]; do
  run_once "$WORK/sed.txt" sh -c "sed -e 's/ -x/ -x/' squish.cfg > out"
  run_once "$WORK/batch.txt" ./tallivar +RO "$LINK" '*' -va
  run_once "$WORK/loadsave.txt" "$BUILD/bench/load_save" tallivar.ini
  i=$((i + 1))
done
"$BUILD/bench/load_save" "$WORK/run/tallivar.ini" --phases 2>&1 | sed 's/^/phases: /'

# "<fastest ms> <median ms> <peak KiB>" of a file of runs.
summary() {
  sort -n "$1" | awk '{ t[NR] = $1; if ($2 > m) m = $2 }
    END { printf "%.1f %.1f %d\n", t[1] / 1000, t[int((NR + 1) / 2)] / 1000, m }'
}
SED=$(summary "$WORK/sed.txt")
BATCH=$(summary "$WORK/batch.txt")
LOADSAVE=$(summary "$WORK/loadsave.txt")

echo "$AREAS areas x $LINKS links x $PER per area; both files $SIZE bytes; link $LINK; $RUNS runs each"
printf '%-22s %9s %7s %10s %7s %9s %8s\n' run "best ms" "x sed" "median ms" "x sed" "peak MiB" "x files"
for row in "sed:$SED" "tallivar +RO * -va:$BATCH" "load + save both:$LOADSAVE"; do
  name=${row%%:*}
  set -- ${row#*:}
  echo "$1 $2 $3 $SED $SIZE" | awk -v n="$name" '{
    printf "%-22s %9.1f %7.2f %10.1f %7.2f %9.1f %8.2f\n", n, $1, $1 / $4, $2, $2 / $5,
           $3 / 1024, $3 * 1024 / $7 }'
done
