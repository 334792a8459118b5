# Sourced by the test and fuzz scripts: the marker texts, read from
# src/version_probe.h, where they are written once for the program and
# every test.

# verprobe_marker NAME: the text of kVersionLine or kStopLine, without its
# line feed. Fails, saying so, when the header holds no such line.
verprobe_marker() {
    local header text
    header="$(dirname "${BASH_SOURCE[0]}")/../src/version_probe.h"
    text=$(sed -n "s/.* $1\[\] *= *\"\(.*\)\\\\n\";.*/\1/p" "$header")
    if [ -z "$text" ]; then
        echo "no marker $1 in $header" >&2
        return 1
    fi
    printf '%s' "$text"
}
