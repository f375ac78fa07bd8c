#!/bin/sh
# Times whole processes side by side in one run on a generated hub configuration:
#   the batch mode   tallivar +RO <link> * -va
#   load + save      load_save (both files, no edit)
#   the floor        sed -e 's/ -x/ -x/' squish.cfg > out
# and prints wall time, peak memory and the ratios against sed and against the file sizes.
#
#   bench/run_bench.sh BUILD_DIR [AREAS LINKS PER_AREA]
set -eu
BUILD=${1:?usage: run_bench.sh BUILD_DIR [AREAS LINKS PER_AREA]}
AREAS=${2:-20000}
LINKS=${3:-500}
PER=${4:-50}
RUNS=${RUNS:-3}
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

# Runs "$@" in a fresh copy of the files; prints "<seconds> <peak KiB>" of the fastest run.
measure() {
  best=""
  i=0
  while [ "$i" -lt "$RUNS" ]; do
    rm -rf "$WORK/run"
    cp -r "$WORK/pristine" "$WORK/run"
    sed -i "s#$WORK/pristine#$WORK/run#g" "$WORK/run/tallivar.ini" "$WORK/run/sqafix.cfg"
    cp "$BUILD/src/tallivar" "$WORK/run/tallivar"
    (cd "$WORK/run" && /usr/bin/time -f "%e %M" -o "$WORK/time" "$@" >/dev/null 2>"$WORK/err") || {
      echo "failed: $*" >&2; cat "$WORK/err" >&2; exit 1; }
    t=$(cat "$WORK/time")
    if [ -z "$best" ] || [ "$(echo "$t $best" | awk '{print ($1 < $3)}')" = 1 ]; then best=$t; fi
    i=$((i + 1))
  done
  echo "$best"
}

SED=$(measure sh -c "sed -e 's/ -x/ -x/' squish.cfg > out")
BATCH=$(measure ./tallivar +RO "$LINK" '*' -va)
LOADSAVE=$(measure "$BUILD/bench/load_save" tallivar.ini)
"$BUILD/bench/load_save" "$WORK/run/tallivar.ini" --phases 2>&1 | sed 's/^/phases: /'

echo "$AREAS areas x $LINKS links x $PER per area; both files $SIZE bytes; link $LINK; best of $RUNS"
printf '%-28s %9s %9s %11s %9s\n' run "wall s" "x sed" "peak MiB" "x files"
for row in "sed:$SED" "tallivar +RO * -va:$BATCH" "load + save both:$LOADSAVE"; do
  name=${row%%:*}
  set -- ${row#*:}
  echo "$name $1 $2 ${SED%% *} $SIZE" | awk '{
    n = $0; sub(/ [^ ]+ [^ ]+ [^ ]+ [^ ]+$/, "", n);
    t = $(NF-3); kb = $(NF-2); s = $(NF-1); size = $NF;
    printf "%-28s %9.3f %9.2f %11.1f %9.2f\n", n, t, (s > 0 ? t / s : 0), kb / 1024, kb * 1024 / size }'
done
