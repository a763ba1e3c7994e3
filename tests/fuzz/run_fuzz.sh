#!/bin/sh
# Builds the frame fuzzer with clang++ (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) and runs it; exits non-zero on any finding.
# usage: run_fuzz.sh CLANGXX SOURCE_DIR WORK_DIR [SECONDS]
set -eu

cxx=$1
src=$2
work=$3
seconds=${4:-60}

mkdir -p "$work/corpus" "$work/seeds" "$work/artifacts"

"$cxx" -std=c++17 -g -O1 \
    -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
    -I"$src" -I"$src/tests" \
    "$src/link/DeviceDataModel.cpp" "$src/link/ProgramClock.cpp" \
    "$src/link/FrameDecoder.cpp" "$src/link/FrameStateMachine.cpp" \
    "$src/tests/support/FakeLink.cpp" "$src/tests/fuzz/fuzz_frames.cpp" \
    -o "$work/fuzz_frames"

# Seeds (step format in fuzz_frames.cpp): a V2 frame, then a queued read with
# a parameter frame; a queued write with a V1 frame; a garbled stream at the
# wrong rate with clock steps into the fall-back window.
printf '\014\001\010\001\364\000\144\005\001\002\004\012\015\046\004\035\000\012\015\035\002\004\322\012\015' \
    > "$work/seeds/v2_session"
printf '\053\006\051\002\067\334\012\015\001\007\001\364\000\144\005\001\002\012\015' \
    > "$work/seeds/v1_write"
printf '\137\120\000\360\017\063\360\017\063\360\017\063\360\017\063\360\017\063\360\017\063\360\017\063\360\017\063\360\017\063\360\017\063\360\105\024\000\017\063\360\017\063' \
    > "$work/seeds/garbled"

exec "$work/fuzz_frames" \
    -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
    -dict="$src/tests/fuzz/frames.dict" \
    -artifact_prefix="$work/artifacts/" \
    "$work/corpus" "$work/seeds"
