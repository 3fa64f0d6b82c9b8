#!/usr/bin/env bash
# Kills the game with SIGKILL at random moments while the autoplay bot plays and saves (to a
# data folder and a cloud folder), then checks after every kill that the save and the cloud
# copy are readable and that the best score never went backwards. At the end one clean start
# must leave no temporary file behind.
#
#   tools/kill_trial.sh [--kills N] [--binary PATH] [--seed S]
#
# Everything happens in a scratch folder that is removed afterwards. Exit code 0 when no kill
# lost anything, 1 otherwise.
set -u

kills=300
binary=""
seed=$$
while [ $# -gt 0 ]; do
    case "$1" in
        --kills) kills=$2; shift 2 ;;
        --binary) binary=$2; shift 2 ;;
        --seed) seed=$2; shift 2 ;;
        *) echo "usage: $0 [--kills N] [--binary PATH] [--seed S]" >&2; exit 2 ;;
    esac
done
root=$(cd "$(dirname "$0")/.." && pwd)
if [ -z "$binary" ]; then
    for b in "$root/build/release/app/leafhop" "$root/build/debug/app/leafhop"; do
        if [ -x "$b" ]; then binary=$b; break; fi
    done
fi
if [ -z "$binary" ] || [ ! -x "$binary" ]; then
    echo "kill trial: no leafhop binary (build it, or pass --binary PATH)" >&2
    exit 2
fi

scratch=$(mktemp -d "${TMPDIR:-/tmp}/leafhop-kill-trial-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
data=$scratch/data
cloud=$scratch/cloud
RANDOM=$seed

# The best score a listed row shows ("save" or "cloud"); empty when there is no such row.
best_of() {
    awk -v kind="$1" '$1 == kind { print $2; exit }' "$scratch/list"
}

losses=0
previous_save=0
previous_cloud=0
for ((i = 1; i <= kills; i++)); do
    "$binary" --autoplay --seed "$((seed + i))" --phases 1000000000 --data-dir "$data" \
        --cloud-dir "$cloud" >/dev/null 2>"$scratch/stderr" &
    pid=$!
    # Anywhere from the start-up to well into the runs, where every death saves.
    printf -v pause '%d.%03d' 0 $((RANDOM % 600 + 20))
    sleep "$pause"
    kill -9 "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null

    "$binary" save list --data-dir "$data" --cloud-dir "$cloud" >"$scratch/list" 2>/dev/null
    problem=""
    if grep -q "(unreadable)" "$scratch/list"; then
        problem="a copy cannot be read"
    fi
    if grep -q "^unreadable" "$scratch/list"; then
        problem="a copy was kept aside as unreadable"
    fi
    if grep -q "is in use" "$scratch/stderr"; then
        problem="the lock of a killed game blocked the next one"
    fi
    save=$(best_of save)
    cloud_best=$(best_of cloud)
    if [ -n "$save" ]; then
        if [ "$save" -lt "$previous_save" ]; then
            problem="the saved best score went back from $previous_save to $save"
        fi
        previous_save=$save
    elif [ "$previous_save" -gt 0 ]; then
        problem="the save is gone"
    fi
    if [ -n "$cloud_best" ]; then
        if [ "$cloud_best" -lt "$previous_cloud" ]; then
            problem="the cloud best score went back from $previous_cloud to $cloud_best"
        fi
        previous_cloud=$cloud_best
    elif [ "$previous_cloud" -gt 0 ]; then
        problem="the cloud copy is gone"
    fi
    if [ -n "$problem" ]; then
        losses=$((losses + 1))
        echo "kill $i (after ${pause}s): $problem"
        cat "$scratch/list"
    fi
done

# One clean start clears what the last kill left; then nothing temporary may remain.
"$binary" --autoplay --seed "$seed" --phases 1 --data-dir "$data" --cloud-dir "$cloud" \
    >/dev/null 2>&1
conflicts=$(find "$cloud" -name "playerData.conflict-*" 2>/dev/null | wc -l)
leftovers=$(find "$data" "$cloud" -name '.*.tmp.*' 2>/dev/null | wc -l)
echo "kill trial: $kills kills, $losses losses, best score $previous_save (cloud" \
    "$previous_cloud), $leftovers temporary files left, $conflicts conflict copies"
[ "$losses" -eq 0 ] && [ "$leftovers" -eq 0 ] && [ "$previous_save" -gt 0 ]
