#!/usr/bin/env bash
# The man page passes mandoc's lint with no warning, and renders.
# Usage: man_page_lint.sh PAGE
set -u
command -v mandoc >/dev/null || { echo "mandoc not found (Debian package mandoc): skipped"; exit 77; }
mandoc -T lint -W warning "$1" || { echo "mandoc -T lint found the above"; exit 1; }
text=$(mandoc -T ascii "$1" | sed $'s/.\b//g') || exit 1  # no overstrike
for section in NAME SYNOPSIS DESCRIPTION FILES "EXIT STATUS" EXAMPLES; do
    grep -qx "$section" <<<"$text" || { echo "no $section section"; exit 1; }
done
echo "$1: lint clean, all sections there"
