#!/bin/sh
# Runs the probe on every sample in this folder, each copied as game.con
# into an empty directory of its own, and prints the status it gives.
# The probe itself prints nothing: its exit status is its whole answer.
set -u
probe=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
samples=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

printf '%-28s %s\n' "game.con" "status"
printf '%-28s %s\n' "--------" "------"
for sample in "$samples"/*.con; do
    dir="$work/$(basename "$sample" .con)"
    mkdir "$dir"
    cp "$sample" "$dir/game.con"
    (cd "$dir" && "$probe")
    printf '%-28s %s\n' "$(basename "$sample")" "$?"
done
mkdir "$work/none"
(cd "$work/none" && "$probe")
printf '%-28s %s\n' "(no game.con at all)" "$?"
echo
echo "1: the file declares version 1.4; 0: anything else."
