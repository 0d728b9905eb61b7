#!/usr/bin/env bash
# Measures the CPU time VELOX uses while it waits at the main menu (or, with a second
# argument "field", in a fixed-point field of the composition screen) for 5 seconds.
# Usage: tools/measure_idle_cpu.sh [path/to/velox] [menu|field]
set -eu
velox=$(realpath "${1:-build/release/velox}")
where=${2:-menu}
data=$(realpath "$(dirname "$0")/../data/VELOX4.DTA")
work=$(mktemp -d /tmp/velox-idle-XXXXXX)
sock="velox-idle-$$"
trap 'tmux -L "$sock" kill-server >/dev/null 2>&1; rm -rf "$work"' EXIT
cp "$data" "$work/"
tmux -L "$sock" -f /dev/null new-session -d -s t -x 80 -y 25 "cd $work && exec $velox"
tmux -L "$sock" set-option -g escape-time 0 >/dev/null
until tmux -L "$sock" capture-pane -p -t t | grep -q "Press Any Key"; do sleep 0.05; done
tmux -L "$sock" send-keys -t t Enter
until tmux -L "$sock" capture-pane -p -t t | grep -q "MAIN MENU"; do sleep 0.05; done
if [ "$where" = field ]; then
  tmux -L "$sock" send-keys -t t g
  until tmux -L "$sock" capture-pane -p -t t | grep -q "GAS MIXTURE COMPOSITION"; do sleep 0.05; done
fi
pid=$(pgrep -f "^$velox" | head -1)
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
t0=$(ticks)
sleep 5
t1=$(ticks)
hz=$(getconf CLK_TCK)
echo "CPU used in 5 s waiting ($where): $(( (t1 - t0) * 1000 / hz )) ms ($((t1 - t0)) clock ticks)"
