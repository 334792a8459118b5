#!/usr/bin/env bash
# Runs a program of another machine under its emulator (qemu-user), or
# skips, saying why, when the emulator is missing.
# Usage: run_emulated.sh EMULATOR PACKAGE PROGRAM [ARGS...]
emulator=$1 package=$2
shift 2
command -v "$emulator" >/dev/null ||
    { echo "$emulator not found (Debian package $package): skipped"; exit 77; }
exec "$emulator" "$@"
