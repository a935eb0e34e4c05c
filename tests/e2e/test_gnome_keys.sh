#!/usr/bin/env bash
# On GNOME Shell itself, which asks the parent before the toy may keep the
# keys and remembers the answer:
# 1. Nothing stored: Return at the first question allows it; GNOME stores
#    GRANTED, and the title shows no notice.
# 2. A refusal stored (a child's Escape at that question, say): the toy says
#    so on standard error and on its title. Ctrl+Alt+K forgets it and asks
#    again in the same run, by a fresh window; Return allows it, GNOME stores
#    GRANTED, the notice goes, and Super+H leaves the toy in front with the
#    keyboard. Alt+F4 ends it with 0.
# 3. Nothing stored again, and Escape at the first question: the refusal
#    GNOME stores then is told in the same run.
source "$(dirname "$0")/wayland.sh"
start_gnome_shell
start_mutter_keys
# GNOME Shell starts in the overview. The remote desktop's pointer appears
# with its first motion.
mkey Escape
mmotion 5 5

# The notice's amber text on the title, in the band of its line (world
# y 70), against the background's blues and the title's other colours.
notice_pixels() {
  local y=$(( (450 - 70) * SCREEN_W / 800 ))
  /usr/bin/convert "$1" -crop "${SCREEN_W}x24+0+$((y - 12))" +repage \
    -fx 'r > 0.8 && g > 0.6 && g < 0.95 && b < 0.4 ? 1 : 0' -format '%[fx:int(mean*w*h)]' info:
}

# 1. The first question, answered Allow.
launch first
log=$E2E_OUT/first.err
wait_until 60 "the toplevel" grep -q 'set_app_id("org.migotek.Migotek")' "$log"
wait_until 60 "the keyboard's focus" more enters "$log" 0
wait_until 60 "the question" question_up
mkey Return
wait_until 30 "the question answered" question_gone
wait_until 30 "GNOME storing the grant" stored_is GRANTED
shot=$(gnome_screenshot first-title)
[ "$(notice_pixels "$shot")" -lt 20 ] || fail "a notice on the title with nothing refused: $shot"
[ "$(refusal_lines "$log")" = 0 ] || fail "a refusal told with none stored: $(cat "$log" | grep -v '^\[')"
mkey alt+F4
wait_exit 10
[ "$EXIT_CODE" = 0 ] || fail "Alt+F4 gave exit code $EXIT_CODE"

# 2. A refusal stored.
store_answer DENIED
launch refused
log=$E2E_OUT/refused.err
wait_until 30 "the refusal told on standard error" more refusal_lines "$log" 0
wait_until 60 "the keyboard's focus" more enters "$log" 0
shown() { [ "$(notice_pixels "$(gnome_screenshot refused-title)")" -gt 200 ]; }
wait_until 30 "the notice on the title" shown
# Asked again in this run: a fresh window, which GNOME asks about.
locks() { grep -c 'zwp_confined_pointer_v1@[0-9]*\.confined()' "$1" || true; }
toplevels() { grep -c 'xdg_surface@[0-9]*\.get_toplevel(' "$1" || true; }
question_gone || fail "a question with a refusal stored"
locked=$(locks "$log")
mkey ctrl+alt+k
wait_until 30 "a fresh window" more toplevels "$log" 1
wait_until 60 "the question again" question_up
mkey Return
wait_until 30 "the question answered" question_gone
wait_until 30 "GNOME storing the grant" stored_is GRANTED
gone() { [ "$(notice_pixels "$(gnome_screenshot asked-title)")" -lt 20 ]; }
wait_until 30 "the notice gone from the title" gone
[ "$(refusal_lines "$log")" = 1 ] || fail "the refusal told $(refusal_lines "$log") times"
# The fresh window has the pointer confined to it, as the first had.
wait_until 30 "the pointer confined to the fresh window" more locks "$log" "$locked"
# The keys are held now.
keys_held "$log"
mkey alt+F4
wait_exit 10
[ "$EXIT_CODE" = 0 ] || fail "Alt+F4 gave exit code $EXIT_CODE"

# 3. A child's Escape at the first question.
gdbus call --session -d org.freedesktop.impl.portal.PermissionStore -o /org/freedesktop/impl/portal/PermissionStore \
  -m org.freedesktop.impl.portal.PermissionStore.DeletePermission gnome shortcuts-inhibitor \
  org.migotek.Migotek.desktop >/dev/null
launch escaped
log=$E2E_OUT/escaped.err
wait_until 60 "the keyboard's focus" more enters "$log" 0
wait_until 60 "the question" question_up
[ "$(refusal_lines "$log")" = 0 ] || fail "a refusal told before the question was answered"
mkey Escape
wait_until 30 "the question answered" question_gone
wait_until 30 "GNOME storing the refusal" stored_is DENIED
wait_until 30 "the refusal told in the same run" more refusal_lines "$log" 0
mkey alt+F4
wait_exit 10
[ "$EXIT_CODE" = 0 ] || fail "Alt+F4 gave exit code $EXIT_CODE"
echo "ok"
