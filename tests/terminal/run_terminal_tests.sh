#!/usr/bin/env bash
# Runs the real program in tmux at 80 x 25 and checks the terminal path: the title and the
# menu with their box characters, F1 pages, F10 then "x" ends and leaves a usable shell; Alt
# and a letter at the menu is a key the menu ignores; a locale that is not UTF-8 gets ASCII
# and the terminal's line drawing; a terminal without an alternate screen is left clean; a signal that ends the program gives the terminal back, says so and ends the
# program by that signal.
# The program of the build tree, started in a folder without a database, names `velox init`.
# With a build folder, it also installs that build under a fresh prefix and checks that
# the installed program, started in an empty folder, names `velox init`, its delivered
# database and the command that copies it, and starts normally once that command has run.
# Usage: run_terminal_tests.sh VELOX_BINARY VELOX4.DTA [BUILD_FOLDER]
set -u
velox=$(realpath "$1")
dta=$(realpath "$2")
if ! command -v tmux >/dev/null 2>&1; then
  echo "tmux is not installed (tools/packages.sh main installs it)" >&2
  exit 1
fi
work=$(mktemp -d /tmp/velox-term-XXXXXX)
sock="velox-term-$$"
prefix=
cleanup() {
  tmux -L "$sock" kill-server >/dev/null 2>&1
  rm -rf "$work"
  [ -z "$prefix" ] || rm -rf "$prefix"
}
trap cleanup EXIT
cp "$dta" "$work/VELOX4.DTA"

passed=0
failed=0
tm() { tmux -L "$sock" "$@"; }
screen() { tm capture-pane -p -t t; }
# Waits until the screen holds the text (fixed string), for at most 10 s.
wait_for() {
  local text=$1 i
  for ((i = 0; i < 200; i++)); do
    if screen | grep -qF -- "$text"; then return 0; fi
    sleep 0.05
  done
  return 1
}
pass() {
  passed=$((passed + 1))
  echo "ok: $1"
}
fail() {
  failed=$((failed + 1))
  echo "FAILED: $1"
}
check() {
  local name=$1 text=$2
  if wait_for "$text"; then
    pass "$name"
  else
    fail "$name (screen does not show: $text)"
    screen | sed 's/^/    | /'
  fi
}
# Starts the program with a shell command line and goes past the title screen to the menu.
start_to_menu() {
  local what=$1 command=$2
  tm send-keys -t t "$command" Enter
  check "$what: title screen" "Press Any Key to Continue"
  tm send-keys -t t Enter
  check "$what: main menu" "[ MAIN MENU ]"
}
# Ends the program at the menu with F10 and "x"; the shell then shows STATUS-WORD:0.
exit_from_menu() {
  local what=$1 word=$2
  tm send-keys -t t F10
  check "$what: exit confirmation" "Enter 'X' to EXIT program, or"
  tm send-keys -t t x Enter
  check "$what: ended with status 0" "$word:0"
}
# The shell after the program has canonical mode and echo back.
check_terminal_restored() {
  local what=$1 tag=$2
  tm send-keys -t t "clear; stty -a | tr ' ' '\n' | grep -x -e icanon -e echo | tr '\n' ' '; echo $tag" Enter
  check "$what: terminal restored: canonical mode and echo" "icanon echo $tag"
}

tm -f /dev/null new-session -d -s t -x 80 -y 25 "env -i PATH=/usr/bin:/bin HOME=$work TERM=xterm-256color LC_ALL=C.UTF-8 bash --norc --noprofile"
tm set-option -g escape-time 0 >/dev/null
tm set-option -g default-terminal xterm-256color >/dev/null
tm resize-window -t t -x 80 -y 25 >/dev/null 2>&1
tm send-keys -t t "PS1='$ '; cd $work && $velox; echo EXIT-STATUS:\$?" Enter

check "title screen in block letters" "Press Any Key to Continue"
check "title screen block letters" "██      ██"
tm send-keys -t t Enter
check "main menu title" "[ MAIN MENU ]"
check "menu frame box characters" "╔══════"
check "title bar" "VELOX:  Centrifugal Compressor Calculations"
check "function key line" "1 HELP  2AddGas 3DelGas"
tm send-keys -t t F1
check "help page 1" "VELOX, Centrifugal Compressor Calculations, consists of four routines,"
tm send-keys -t t a
check "help page 2" "Gas Mixture Properties will calculate the properties of a gas mixture"
tm send-keys -t t b
check "help page 3" "Function Keys:"
tm send-keys -t t c
check "back at the menu" "Menu Help Screen"
exit_from_menu "program" EXIT-STATUS
check_terminal_restored "program" SHELL-OK


# Alt-P (Escape and "p" in one write) at the menu: ignored, so "q" then picks Quit Program.
start_to_menu "Alt-P run" "clear; $velox; echo ALT-STATUS:\$?"
tm send-keys -t t M-p
tm send-keys -t t q
check "Alt-P ignored at the menu, then Quit Program" "ALT-STATUS:0"

# Performance Analysis on its defaults up to the plot: the picture in braille, then a key
# gives the text screen back, and the rebuilt main screen is the one first shown, cell for
# cell and colour for colour.
braille() { screen | perl -CS -ne '$n += () = /[\x{2801}-\x{28FF}]/g; END { print $n + 0 }'; }
coloured() { tm capture-pane -p -e -t t; }
start_to_menu "plot run" "clear; $velox; echo PLOT-STATUS:\$?"
sleep 0.3
menu_before=$(coloured)
tm send-keys -t t p
check "plot run: project screen" "PROJECT INFORMATION"
tm send-keys -t t Escape
check "plot run: operating conditions" "OPERATING CONDITIONS INPUT"
tm send-keys -t t Escape
check "plot run: curve screen" "PERFORMANCE CURVE DATA"
tm send-keys -t t Escape
check "plot run: result screen" "DESIGN         ACTUAL"
tm send-keys -t t Enter
check "plot run: plot with its save key" "7SAVE"
check "plot run: plot title" "PERFORMANCE CURVE"
check "plot run: x-axis title" "Flow Rate [ICFM]"
n=0
for ((i = 0; i < 100; i++)); do
  n=$(braille)
  [ "$n" -ge 500 ] && break
  sleep 0.05
done
if [ "$n" -ge 500 ]; then
  pass "plot run: the plot in braille ($n cells)"
else
  fail "plot run: only $n braille cells on the plot"
  screen | sed 's/^/    | /'
fi
tm send-keys -t t Enter
check "plot run: main menu after the plot" "[ MAIN MENU ]"
same=no
for ((i = 0; i < 100; i++)); do
  if [ "$(braille)" -eq 0 ] && [ "$(coloured)" = "$menu_before" ]; then
    same=yes
    break
  fi
  sleep 0.05
done
if [ "$same" = yes ]; then
  pass "plot run: the main screen after the plot is the first one, no braille left"
else
  fail "plot run: the main screen after the plot differs from the first one"
  diff <(echo "$menu_before" | cat -v) <(coloured | cat -v) | sed 's/^/    | /'
fi
exit_from_menu "plot run" PLOT-STATUS
if [ -f "$work/COMPR.VX" ]; then
  pass "plot run: case saved after the plot"
else
  fail "plot run: no COMPR.VX after the routine"
fi

# A locale that is not UTF-8: nothing but ASCII on the screen, the frames in the terminal's
# line-drawing set (tmux's capture shows its VT100 letters), the block letters as '#'.
# VELOX_CHARSET=utf-8 gives UTF-8 there all the same.
tm send-keys -t t "clear; LC_ALL=C $velox; echo C-STATUS:\$?" Enter
check "C locale: block letters in ASCII" "##      ##   ##########"
tm send-keys -t t Enter
check "C locale: menu frame in the line-drawing set" "lqqqqqqqqqqqq [ MAIN MENU ] qqqqqqqqqqqk"
high=$(screen | LC_ALL=C grep -c '[^ -~]')
if [ "$high" -eq 0 ]; then
  pass "C locale: no character beyond ASCII on the screen"
else
  fail "C locale: $high lines with characters beyond ASCII"
  screen | sed 's/^/    | /'
fi
exit_from_menu "C locale" C-STATUS
start_to_menu "VELOX_CHARSET=utf-8" "clear; LC_ALL=C VELOX_CHARSET=utf-8 $velox; echo U-STATUS:\$?"
check "VELOX_CHARSET=utf-8: menu frame box characters" "╔══════"
exit_from_menu "VELOX_CHARSET=utf-8" U-STATUS

# A terminal without an alternate screen (tmux with alternate-screen off, as GNU screen is by
# default): the program leaves it clean, and the shell goes on at the bottom of an empty
# screen, not over the menu.
tm set-window-option -t t alternate-screen off >/dev/null
start_to_menu "no alternate screen" "clear; $velox; echo NOALT-STATUS:\$?"
exit_from_menu "no alternate screen" NOALT-STATUS
left=$(screen | grep -c -e 'MAIN MENU' -e 'VELOX:' -e '[═║╔╗╚╝│─]')
row=$(screen | grep -n -F 'NOALT-STATUS:0' | cut -d: -f1)
if [ "$left" -eq 0 ] && [ "${row:-0}" -ge 24 ]; then
  pass "no alternate screen: left clean, the shell on the last rows"
else
  fail "no alternate screen: $left lines of the program left, the status on row ${row:-none}"
  screen | sed 's/^/    | /'
fi
tm set-window-option -t t alternate-screen on >/dev/null

# Ending signals while the program waits for a key.
for sig in USR1 USR2 PIPE ALRM VTALRM PROF IO PWR RTMIN RTMIN+1 RTMAX; do
  num=$(kill -l "$sig")
  rm -f "$work/pid"
  tm send-keys -t t "clear; sh -c 'echo \$\$ > $work/pid; exec $velox'; echo STATUS-$sig:\$?" Enter
  if wait_for "Press Any Key to Continue" && [ -s "$work/pid" ]; then
    kill -s "$sig" "$(cat "$work/pid")"
  fi
  check "SIG$sig: message" "velox: VELOX was ended by SIG$sig"
  check "SIG$sig: ended by the signal" "STATUS-$sig:$((128 + num))"
  check_terminal_restored "SIG$sig" "SHELL-$sig"
done

# The program of the build tree started in a folder without a database: the source tree's
# is the one `velox init` copies from there, so the error window names it, and so does Gas
# Mixture Properties with no gases.
mkdir "$work/fresh"
tm send-keys -t t "clear; cd $work/fresh && $velox; echo FRESH-STATUS:\$?" Enter
check "build tree program: database not found" "FILE NOT FOUND"
check "build tree program names velox init" "Run velox init or copy it"
tm send-keys -t t Enter
check "build tree program: main menu after the error" "[ MAIN MENU ]"
tm send-keys -t t g
check "build tree program, no gases: velox init named" \
  "Run velox init to copy the delivered gas database here."
tm send-keys -t t Enter
check "build tree program: main menu after the routine" "[ MAIN MENU ]"
exit_from_menu "build tree program" FRESH-STATUS
tm send-keys -t t "cd $work" Enter

if [ -n "${3:-}" ]; then
  # A short prefix, so that the copy command fits the error window (36 columns).
  prefix=$(mktemp -d /tmp/XXX)
  if cmake --install "$3" --prefix "$prefix" >/dev/null; then
    pass "installed under $prefix"
  else
    fail "cmake --install $3 --prefix $prefix"
  fi
  if [ -f "$prefix/share/man/man1/velox.1.gz" ] && [ -f "$prefix/share/velox/VELOX4.DTA" ] &&
    [ -f "$prefix/share/velox/velox-output.schema.json" ]; then
    pass "manual page, delivered database and output schema installed"
  else
    fail "manual page, delivered database or output schema missing under $prefix/share"
  fi
  mkdir "$work/empty"
  tm send-keys -t t "clear; cd $work/empty && $prefix/bin/velox; echo INSTALLED-STATUS:\$?" Enter
  check "installed program: database not found" "FILE NOT FOUND"
  check "installed program names velox init" "Run velox init or copy it here:"
  check "installed program names its delivered database" "cp $prefix/share/velox/VELOX4.DTA ."
  tm send-keys -t t Enter
  check "installed program: main menu after the error" "[ MAIN MENU ]"
  exit_from_menu "installed program" INSTALLED-STATUS
  start_to_menu "with the copied database" \
    "clear; cp $prefix/share/velox/VELOX4.DTA . && $prefix/bin/velox; echo COPIED-STATUS:\$?"
  exit_from_menu "with the copied database" COPIED-STATUS
fi

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
