#!/usr/bin/env bash
# Kills the real program with SIGKILL at random moments while it saves the gas database
# again and again (F2 adds a gas, F3 deletes it, many times over, typed ahead in tmux), and
# checks after every kill that VELOX4.DTA reads as the old or the new version, byte for
# byte. The start of each trial removes the temporary files a killed save left; the last
# start is checked for that.
# Usage: kill_during_saves.sh VELOX_BINARY VELOX4.DTA [TRIALS] [SEED]
set -u
velox=$(realpath "$1")
dta=$(realpath "$2")
trials=${3:-30}
seed=${4:-$(( $(date +%s) % 32768 ))}
RANDOM=$seed
echo "seed $seed, $trials trials"
command -v tmux >/dev/null 2>&1 || { echo "tmux is not installed" >&2; exit 1; }

work=$(mktemp -d /tmp/velox-kill-XXXXXX)
sock="velox-kill-$$"
cleanup() {
  tmux -L "$sock" kill-server >/dev/null 2>&1
  rm -rf "$work"
}
trap cleanup EXIT
tm() { tmux -L "$sock" "$@"; }
wait_for() {
  local text=$1 i
  for ((i = 0; i < 200; i++)); do
    if tm capture-pane -p -t t | grep -qF -- "$text"; then return 0; fi
    sleep 0.05
  done
  return 1
}

# The two versions: the delivered database, and the same with the gas of the F2 keys.
old="$work/old.bin"
new="$work/new.bin"
cp "$dta" "$old"
{
  printf '22\r\n'
  tail -c +5 "$dta"
  printf '"MY GAS"\r\n"MG"\r\n20\r\n500\r\n300\r\n1.3\r\n'
} >"$new"
head -c 4 "$dta" | grep -q '^21' || { echo "the delivered database does not hold 21 gases" >&2; exit 1; }

mkdir "$work/run"
cp "$dta" "$work/run/VELOX4.DTA"
tm -f /dev/null new-session -d -s t -x 80 -y 25 "sleep 1000"
tm set-option -g escape-time 0 >/dev/null
tm set-option -g remain-on-exit on >/dev/null
tm resize-window -t t -x 80 -y 25 >/dev/null 2>&1

# One cycle: add the gas, then delete it; each ends with a save.
cycle=(F2 "my gas" Enter mg Enter 20 Enter 500 Enter 300 Enter 1.3 Escape F3 "My Gas" Enter Escape)

failed=0
start() {
  rm -f "$work/pid"
  tm respawn-pane -k -t t "cd $work/run && sh -c 'echo \$\$ > $work/pid; exec env TERM=xterm-256color $velox'"
  wait_for "Press Any Key to Continue" || return 1
  tm send-keys -t t Enter
  wait_for "[ MAIN MENU ]" || return 1
  # What a killed save left is gone once the program has started.
  local left
  left=$(find "$work/run" -name '.velox-*' | wc -l)
  if [ "$left" -ne 0 ]; then
    echo "FAILED: $left temporary files still there after a new start"
    failed=1
  fi
}

seen_old=0
seen_new=0
temps=0
for ((trial = 1; trial <= trials; trial++)); do
  # Each trial starts from the old version; what killed saves left beside it stays.
  cp "$old" "$work/run/VELOX4.DTA"
  if ! start; then
    echo "FAILED: trial $trial: the program did not reach the main menu"
    tm capture-pane -p -t t | sed 's/^/    | /'
    failed=1
    break
  fi
  # 50 cycles make 100 saves, about a millisecond or two each: the kill comes somewhere
  # inside them.
  keys=()
  for ((c = 0; c < 50; c++)); do keys+=("${cycle[@]}"); done
  tm send-keys -t t "${keys[@]}"
  delay=$((RANDOM % 180))
  sleep "$(printf '0.%03d' "$delay")"
  kill -KILL "$(cat "$work/pid")" 2>/dev/null
  for ((i = 0; i < 100; i++)); do
    kill -0 "$(cat "$work/pid")" 2>/dev/null || break
    sleep 0.01
  done
  temps=$((temps + $(find "$work/run" -name '.velox-*' | wc -l)))
  if cmp -s "$work/run/VELOX4.DTA" "$old"; then
    seen_old=$((seen_old + 1))
  elif cmp -s "$work/run/VELOX4.DTA" "$new"; then
    seen_new=$((seen_new + 1))
  else
    echo "FAILED: trial $trial (killed after ${delay} ms): VELOX4.DTA is neither version"
    od -c "$work/run/VELOX4.DTA" | tail -5 | sed 's/^/    | /'
    failed=1
  fi
done
echo "old version $seen_old times, new version $seen_new times; kills left $temps named temporary files"

# A new start removes what the last killed save left.
if start; then
  tm send-keys -t t F10
  wait_for "Enter 'X' to EXIT program, or" && tm send-keys -t t x Enter
else
  echo "FAILED: the program did not start after the kills"
  failed=1
fi
[ "$failed" -eq 0 ] && echo "ok: every kill left the old or the new version"
exit "$failed"
