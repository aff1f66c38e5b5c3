#!/bin/sh
# Compares two folders of PNG pictures (the test programs write them under
# $KORVO_TEST_TMP) pixel for pixel: for each picture in the first folder, the
# number of pixels that differ from the one of the same name in the second.
# Exits 1 when a picture differs in size or pixels, or is missing.
#
#   tools/pictures/samepixels.sh /tmp/before/team /tmp/after/team
set -u
if [ $# -ne 2 ] || [ ! -d "$1" ] || [ ! -d "$2" ]; then
    echo "usage: $0 <folder> <folder>" >&2
    exit 2
fi
command -v compare >/dev/null || { echo "compare (imagemagick) is missing" >&2; exit 2; }
status=0
for before in "$1"/*.png; do
    name=$(basename "$before")
    after="$2/$name"
    if [ ! -f "$after" ]; then
        echo "$name: missing in $2"
        status=1
        continue
    fi
    # -metric AE: the number of differing pixels (no fuzz); an error when the sizes differ.
    if differing=$(compare -metric AE "$before" "$after" null: 2>&1); then
        echo "$name: same"
    else
        echo "$name: differs ($differing)"
        status=1
    fi
done
exit $status
