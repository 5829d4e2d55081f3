#!/usr/bin/env bash
# Times loading a 1500 by 1000 picture into a GBufferedImage through the
# back end (a reply of about 16 MB, read one byte per call as the link
# does, then decoded), against the same bytes read through a plain pipe,
# one byte and 64 KiB per read call, in one run. Each figure is the median
# of TVK_IMAGE_BENCH_RUNS runs (default 3). Then the payload's Base64
# decoding and parsing alone (goal: at least 200 MB/s of Base64 text).
# Usage: bench/image_load_run.sh [build-folder]
source "$(dirname "$0")/prepare.sh"
echo "== image load (tvk.jar)"
# The back end holds the program's output open: reading it to its end waits for both.
(cd "$work" && TVK_IMAGE_BENCH_FILE="$work/picture.png" "$build/image_load_client" < /dev/null | cat)
echo "== the payload's decoding and parsing alone (goal: at least 200 MB/s)"
"$build/bench/gbufferedimage_bench" --benchmark_filter=PixelPayload_Ours --benchmark_repetitions=3 \
    --benchmark_report_aggregates_only=true
