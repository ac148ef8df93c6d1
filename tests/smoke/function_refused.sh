# Under openbox, with real keys: "A*X+" typed in "Entrer une Fonction" and Enter leave the dialog
# open with the compiler's message (refused.png in WORK shows it); Escape closes it and, the
# document being unchanged, Alt+F4 ends the program without asking to save.
# function_refused.sh PROGRAM SOURCE WORK.
source "$(dirname "$0")/smoke_session.sh"
x11_window_manager "$work/openbox.log" || fail "no window manager"
cp "$source_dir/examples/sine.gen" "$work/sine.gen"

smoke_start_on sine.gen

# Ajustement > Entrer une Fonction; the focus starts in the formula, which holds the stored one.
x11_keys "$main" alt+j f
dialog=$(x11_window "^Entr.*e de la fonction$") || fail "no function dialog"
x11_keys "$dialog" ctrl+a BackSpace
x11_type "$dialog" "A*X+"
x11_keys "$dialog" Return
sleep 0.5
xdotool search --onlyvisible --name "^Entr.*e de la fonction$" | grep -qx "$dialog" ||
  fail "the dialog closed: A*X+ was accepted"
x11_shot "$dialog" "$work/refused.png"
x11_keys "$dialog" Escape
x11_gone "$dialog" || fail "Escape left the dialog open"

x11_keys "$main" alt+F4
smoke_ended
echo "A*X+ refused; screenshot in $work"
