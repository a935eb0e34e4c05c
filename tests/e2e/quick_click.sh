# Shared by the quick-click tests: a right click whose press and release
# arrive back to back (as remote desktops, switch adapters and quick fingers
# send them) flips the fish item's switch, and a second one flips it back.
# Source after lib.sh, once the title has gone.

# Pixels that differ clearly between two shots within the fish item's icon.
item_changed() {
  local x=$(( $(sx 693) - SCREEN_W * 30 / 800 )) y=0 size=$(( SCREEN_W * 60 / 800 ))
  /usr/bin/convert "$1" "$2" -crop "${size}x${size}+${x}+${y}" +repage -compose difference -composite \
    -colorspace gray -threshold 12% -format '%[fx:int(mean*w*h)]' info:
}

quick_clicks_flip_the_fish_switch() {
  local prefix=$1 off on
  # From the bottom-left corner up to the top edge, where the panel slides
  # down, then over the fish item (x 692); the hovered panel is let settle.
  park
  move_by 0 -300
  move_by 346 0
  settled() {
    local a b
    a=$(screenshot "$prefix-hover-a"); b=$(screenshot "$prefix-hover-b")
    [ "$(item_changed "$a" "$b")" -eq 0 ]
  }
  wait_until 30 "the panel settled under the pointer" settled
  off=$(screenshot "$prefix-off")
  xdotool click 3  # press and release back to back
  switched_on() { on=$(screenshot "$prefix-on"); [ "$(item_changed "$off" "$on")" -gt 20 ]; }
  wait_until 30 "the fish item switched on by a quick click" switched_on
  xdotool click 3
  switched_off() {
    local now
    now=$(screenshot "$prefix-off-again")
    [ "$(item_changed "$off" "$now")" -le 5 ]
  }
  wait_until 30 "the fish item switched off again by a second quick click" switched_off
}
