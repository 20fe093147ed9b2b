#!/usr/bin/env bash
# Start-up to the splash window on screen, beside a bare Qt program that shows one frameless
# window of the splash's size, in an empty start directory and in ones of 100,000 and 1,000,000
# files. Both programs are started in turns with a probe preloaded that reads the clock once the
# first window has been painted; ready_ms is the time until Quillfen's loop first waits for
# input, with all five windows made. A second floor, the bare window with one line of text
# (text_floor_ms, text_ratio), shows what is left once the cost of a first text is paid.
# Quillfen shows the splash's frame kept in the user's cache folder from an earlier start; the
# warm-up keeps it, so the figures are those of every start but the first after a change. The
# last line is of starts that find none (XDG_CACHE_HOME a folder that cannot be made).
# Usage: bench/splash.sh [path/to/quillfen-bench]
source "$(dirname "$0")/common.sh"
build="$(cd "$(dirname "$bench")/.." && pwd)"
programs=("$build/src/app/quillfen" "$build/bench/quillfen-bare-window"
          "$build/bench/libquillfen-splash-probe.so")
text="$build/bench/quillfen-bare-text"

mkdir "$dir/empty"
"$bench" populate files "$dir/100k" 100000
"$bench" populate files "$dir/1m" 1000000

figures "splash on screen, empty start directory" 1.3 splash "${programs[@]}" "$dir/empty" "$text"
figures "splash on screen, 100,000 files" 1.3 splash "${programs[@]}" "$dir/100k" "$text"
figures "splash on screen, 1,000,000 files" 1.3 splash "${programs[@]}" "$dir/1m" "$text"
XDG_CACHE_HOME=/proc/none figures "splash on screen, no kept frame, empty start directory" 1.3 \
    splash "${programs[@]}" "$dir/empty" "$text"
