#!/bin/sh
# Every screen the viewer offers draws only characters an installed font has: a character no font
# has shows as a box, which the viewer names on its error output. Runs each screen headless, in
# virtual time, at one phone size.
#   every_screen_glyphs.sh PATH_TO_KAXOLIN
set -u
kaxolin=$1
out=$(mktemp -d) || exit 1
trap 'rm -rf "$out"' EXIT
# No display: the screens are drawn by the renderer alone, the same on every machine.
unset DISPLAY WAYLAND_DISPLAY
screens=$("$kaxolin" --list-screens) || { echo "cannot list the screens"; exit 1; }
[ -n "$screens" ] || { echo "the viewer lists no screens"; exit 1; }
failed=0
for name in $screens; do
    if ! "$kaxolin" --screen "$name" --size 375x667 --headless --virtual-time --seconds 3 \
        --snapshot "$out/$name.png" --snapshot-scale 1 >/dev/null 2>"$out/$name.err"; then
        echo "$name: the viewer failed"
        cat "$out/$name.err"
        failed=1
    elif grep -q "drawn with a character no installed font has" "$out/$name.err"; then
        echo "$name:"
        grep "drawn with a character no installed font has" "$out/$name.err"
        failed=1
    fi
done
[ $failed = 0 ] && echo "$(echo "$screens" | wc -l) screens, no missing glyphs"
exit $failed
