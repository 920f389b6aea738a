#!/usr/bin/env bash
# Refreshes the pictures of the help pages from the window gallery.
#
#   bash resources/help/make_pictures.sh [BUILD_FOLDER]
#
# Runs `brenvik --screenshots` of BUILD_FOLDER (default: build) on the sample
# airport in English and in French, and writes each window's picture NAME.png
# as resources/help/<en|fr>/pictures/<short>.png, where <short> is NAME in
# lower case without a leading "frm" and without "_", cut to 8 characters
# (the program folder keeps the 8.3 rule): frmSecGeneral -> secgener.png,
# FrmPol_mountain -> polmount.png. The pictures are reduced to 256 colours
# when ImageMagick is installed. Run it after a window changed and commit the
# pictures with the pages.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-build}"
program="$(cd "$build" && pwd)/brenvik"
if [ ! -x "$program/brenvik" ]; then
  echo "make_pictures: $program/brenvik is not built" >&2
  exit 1
fi

# The designer refuses folder names longer than 8 characters: it runs from
# a short copy of its program folder.
work="$(mktemp -d /tmp/bhXXXXXX)"
trap 'rm -rf "$work"' EXIT
cp -r "$program" "$work/prog"
rm -f "$work/prog/brenvik.ini"

for lang in en fr; do
  shots="$work/shots_$lang"
  QT_QPA_PLATFORM=offscreen "$work/prog/brenvik" --screenshots "$shots" --language "$lang" >/dev/null
  out="$here/$lang/pictures"
  mkdir -p "$out"
  declare -A seen=()
  for png in "$shots"/*.png; do
    name="$(basename "$png" .png)"
    short="$(printf '%s' "$name" | sed -e 's/^[Ff]rm//' -e 's/_//g' | tr '[:upper:]' '[:lower:]' | cut -c1-8)"
    if [ -n "${seen[$short]:-}" ]; then
      echo "make_pictures: $name and ${seen[$short]} would both be $short.png" >&2
      exit 1
    fi
    seen[$short]="$name"
    if command -v convert >/dev/null 2>&1; then
      convert "$png" -strip -colors 256 "PNG8:$out/$short.png"
    else
      cp "$png" "$out/$short.png"
    fi
  done
  unset seen
  echo "make_pictures: $(ls "$shots"/*.png | wc -l) pictures written to $out"
done
