# The program under a window manager (openbox), as a person meets it: the graph window, opened by
# keys with the pointer parked away from it, shows the whole page at once (its ink is the same
# before and after the pointer passes over it); the modal windows ask for a title and a close box
# only, and one minimised comes back at once, while the main window minimised stays so; the help
# command without its help file says so in a message box; a fit on fewer points than free
# coefficients is refused.
# window_manager.sh PROGRAM SOURCE WORK.
source "$(dirname "$0")/smoke_session.sh"
for tool in openbox xprop; do
  command -v "$tool" >/dev/null || fail "$tool is missing: run scripts/deps"
done
x11_window_manager "$work/openbox.log" || fail "no window manager"
cp "$source_dir/examples/sine.gen" "$work/sine.gen"

# ink PICTURE: its dark pixels.
ink() { convert "$1" -colorspace gray -threshold 50% -format "%[fx:round(w*h*(1-mean))]" info:; }

# modal_hints WINDOW WHAT: the window's Motif hints give it a title and the close function, neither
# minimise nor maximise, and openbox, having read them and the fixed size, offers no maximise.
modal_hints() {
  local motif flags functions decorations actions
  motif=$(xprop -id "$1" _MOTIF_WM_HINTS)
  read -r flags functions decorations _ <<<"$(echo "${motif#*= }" | tr -d ',')"
  [ -n "$decorations" ] || fail "$2: no Motif hints ($motif)"
  # Flags: 1 functions, 2 decorations. Functions: 1 all, 8 minimise, 16 maximise, 32 close.
  # Decorations: 1 all, 8 title, 32 minimise, 64 maximise.
  if (((flags & 3) != 3 || (functions & 25) != 0 || (functions & 32) == 0 ||
       (decorations & 97) != 0 || (decorations & 8) == 0)); then
    fail "$2: its hints ask for more than a title and a close box ($motif)"
  fi
  actions=$(xprop -id "$1" _NET_WM_ALLOWED_ACTIONS)
  case "$actions" in
    *MAXIMIZE*) fail "$2: openbox lets it be maximised ($actions)" ;;
    *_NET_WM_ACTION_CLOSE*) ;;
    *) fail "$2: openbox gives it no close box ($actions)" ;;
  esac
}

smoke_start_on sine.gen

# "Ajustement" > "Résultats graphiques" with the pointer in the screen's corner, where no window is.
read -r width height < <(xdotool getdisplaygeometry)
park() { xdotool mousemove $((width - 1)) $((height - 1)); }
park
x11_keys "$main" alt+j r
graph=$(x11_window "^R.*sultats Graphiques$") || fail "no graph window"
sleep 1
x11_shot "$graph" "$work/graph-first.png"
x11_shot root "$work/graph-screen.png"
# The pointer passes over the plot, then over the window's corner (the read-outs empty again).
xdotool mousemove --window "$graph" 600 400 sleep 0.3 mousemove --window "$graph" 4 4 sleep 0.3
park
sleep 0.5
x11_shot "$graph" "$work/graph-after.png"
first=$(ink "$work/graph-first.png")
after=$(ink "$work/graph-after.png")
echo "graph window's ink: $first dark pixels as it opened, $after after the pointer passed"
[ "$after" -gt 5000 ] || fail "the graph window shows no page ($after dark pixels)"
[ $(((first - after) * (first - after) * 10000)) -le $((9 * after * after)) ] ||
  fail "the graph window was not painted whole as it opened ($first against $after dark pixels)"
modal_hints "$graph" "the graph window"
# openbox keeps its minimise button on every window: a modal window comes straight back, or the
# program would wait for it with nothing on the screen.
xdotool windowminimize "$graph"
sleep 1
xdotool search --onlyvisible --name "^R.*sultats Graphiques$" | grep -qx "$graph" ||
  fail "the minimised graph window did not come back"
x11_keys "$graph" Return
x11_gone "$graph" || fail "the graph window stayed open"

# "?" > "Aide, Mode d'emploi": no help file beside the program.
x11_keys "$main" alt+f Left m
box=$(x11_window "^Kurvomat$") || fail "no message box for the missing help file"
x11_shot root "$work/help-box.png"
modal_hints "$box" "the message box"
x11_keys "$box" Return
x11_gone "$box" || fail "the message box stayed open"

# The main window is no modal window: minimised, it stays minimised until the user brings it back.
xdotool windowminimize "$main"
sleep 1
x11_shot root "$work/main-minimised.png"
state=$(xprop -id "$main" _NET_WM_STATE)
visible=$(xdotool search --onlyvisible --name "^sine\.gen - Kurvomat$" || true)
if [[ "$state" != *_NET_WM_STATE_HIDDEN* ]] || grep -qx "$main" <<<"$visible"; then
  fail "the minimised main window came back ($state)"
fi
timeout "$X11_WAIT" xdotool windowactivate --sync "$main" || fail "the main window did not come back"

# Ctrl+O opens a copy of decay.gen (A*EXP(-B*X)+C, three free coefficients) cut to its first two
# points; the fit from the menu is refused in an error box, and the coefficients saved on exit are
# the ones the document came with.
cp "$source_dir/examples/decay.gen" "$work/two.gen"
printf '\002\000\000\000' | dd of="$work/two.gen" conv=notrunc status=none  # the count, at 0
x11_keys "$main" ctrl+o
dialog=$(x11_window "^Ouvrir une application Kurvomat$") || fail "no open dialog"
x11_type "$dialog" "$work/two.gen"
x11_keys "$dialog" Return
x11_gone "$dialog" || fail "the open dialog stayed open"
x11_window "^two\.gen - Kurvomat$" >/dev/null || fail "two.gen did not open"
x11_keys "$main" alt+j a l
box=$(x11_window "^R.*sultats de l.ajustement$") || fail "no answer to the fit on two points"
x11_shot root "$work/two-points.png"
x11_keys "$box" Return
x11_gone "$box" || fail "the fit's answer stayed open"
smoke_close_saving
smoke_ended
coefficients() { LC_ALL=C od -A n -t x1 -j 1863 -N 24 "$1"; }
[ "$(coefficients "$work/two.gen")" = "$(coefficients "$source_dir/examples/decay.gen")" ] ||
  fail "the fit on two points changed the coefficients"
echo "the graph window is painted whole as it opens; modal windows ask for a title and a close box;"
echo "the main window stays minimised; a fit on two points for three coefficients is refused"
