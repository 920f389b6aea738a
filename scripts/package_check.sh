#!/usr/bin/env bash
# Builds the Debian package of a configured build folder and checks it the
# way a user would meet it, without installing anything on this machine:
#
#  1. `cpack -G DEB` makes the package; `dpkg-deb -x` unpacks it into a
#     scratch root. The program folder (/opt/brenvik with the three programs,
#     resource/, api/, help/, samples/), the command link /usr/bin/brenvik,
#     the desktop entry, the .brv file type and the icon must be there and
#     agree with each other.
#  2. The unpacked tree is made read-only (chmod -R a-w) and the designer is
#     run by a user who owns nothing of it: as root (where chmod stops no
#     write), by the user "nobody" through setpriv; otherwise by the user
#     running this script. That user's `brenvik --build` of the sample must
#     succeed, with the assembler's log in ~/.brenvik and the BGL beside the
#     project, as the README says.
#  3. The command of the desktop entry's Exec line is started on the sample
#     under Xvfb by the same user; a screenshot of the screen goes to
#     BUILD/screens/desktop.png. The main window must show the sample and the
#     settings file must then be in ~/.brenvik. Nothing may have been written
#     into the program folder.
#
# Usage: scripts/package_check.sh BUILD_FOLDER
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="$(cd "${1:?usage: package_check.sh BUILD_FOLDER}" && pwd)"
WAIT="${BRENVIK_PACKAGE_WAIT:-8}"

fail() { echo "package: FAILED: $*" >&2; exit 1; }

# ---- 1. the package ----
rm -f "$BUILD"/brenvik_*.deb
(cd "$BUILD" && cpack -G DEB > "$BUILD/cpack.log" 2>&1) || { cat "$BUILD/cpack.log"; fail "cpack"; }
DEB="$(ls "$BUILD"/brenvik_*.deb)"
echo "package: built $(basename "$DEB") ($(wc -c < "$DEB") bytes)"
dpkg-deb -f "$DEB" Depends | grep -q libqt6widgets6 || fail "the package does not depend on the Qt libraries"

# Every part of the scratch folder keeps the 8.3 rule, as the designer
# refuses any other program folder.
SCRATCH="$(mktemp -d /tmp/pkXXXXXX)"
chmod 755 "$SCRATCH"
cleanup() { chmod -R u+w "$SCRATCH" 2>/dev/null || true; rm -rf "$SCRATCH"; }
trap cleanup EXIT
ROOTFS="$SCRATCH/root"
dpkg-deb -x "$DEB" "$ROOTFS"
PROGRAM="$ROOTFS/opt/brenvik"
for f in brenvik zelkor morva resource/r8bmp.dat resource/start1.bmp resource/objects.dat \
         api/papi02.api help/en/contents.htm help/fr/contents.htm samples/demo.brv; do
  [ -e "$PROGRAM/$f" ] || fail "the package has no /opt/brenvik/$f"
done
for f in brenvik zelkor morva; do [ -x "$PROGRAM/$f" ] || fail "/opt/brenvik/$f is not executable"; done
long="$(cd "$PROGRAM" && find . -mindepth 1 | awk -F/ '{ for (i = 2; i <= NF; i++) { n = $i; sub(/\..*/, "", n); if (length(n) > 8) { print; break } } }')"
[ -z "$long" ] || fail "names longer than 8 characters in the program folder: $long"

LINK="$ROOTFS/usr/bin/brenvik"
[ -L "$LINK" ] || fail "/usr/bin/brenvik is not a link"
[ "$(readlink "$LINK")" = /opt/brenvik/brenvik ] || fail "/usr/bin/brenvik points to $(readlink "$LINK")"

DESKTOP="$ROOTFS/usr/share/applications/brenvik.desktop"
MIMEXML="$ROOTFS/usr/share/mime/packages/brenvik.xml"
[ -f "$DESKTOP" ] || fail "no desktop entry"
[ -f "$MIMEXML" ] || fail "no file type"
if command -v desktop-file-validate > /dev/null; then
  desktop-file-validate "$DESKTOP" || fail "the desktop entry does not validate"
fi
icon="$(sed -n 's/^Icon=//p' "$DESKTOP")"
[ -f "$ROOTFS/usr/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "no icon $icon"
mimetype="$(sed -n 's/^MimeType=\([^;]*\);.*/\1/p' "$DESKTOP")"
grep -q "<mime-type type=\"$mimetype\">" "$MIMEXML" || fail "the desktop entry's type $mimetype is not the file type's"
# The shared MIME database, built from the package's file type alone, maps a
# .brv file (in any case) to that type.
if command -v update-mime-database > /dev/null; then
  mkdir -p "$SCRATCH/mime/packages"
  cp "$MIMEXML" "$SCRATCH/mime/packages/"
  update-mime-database "$SCRATCH/mime" > /dev/null 2>&1 || fail "update-mime-database refused the file type"
  grep -q "^50:$mimetype:\*\.brv$" "$SCRATCH/mime/globs2" || fail "*.brv is not mapped to $mimetype"
fi
echo "package: program folder, command link, desktop entry ($mimetype, icon $icon) in place"

# ---- 2. a read-only installation used by a user of its own ----
USERHOME="$SCRATCH/home"
WORK="$SCRATCH/work"
mkdir -p "$USERHOME" "$WORK"
cp -a "$ROOT/samples/." "$WORK/"
if [ "$(id -u)" = 0 ]; then
  command -v setpriv > /dev/null || fail "setpriv is needed to run the designer as another user"
  chown -R 65534:65534 "$USERHOME" "$WORK"
  AS_USER=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  who="the user nobody"
  # Xvfb, started by that user, cannot make the folder of X sockets itself.
  mkdir -p /tmp/.X11-unix && chmod 1777 /tmp/.X11-unix
else
  AS_USER=()
  who="$(id -un)"
fi
chmod -R a-w "$ROOTFS"
find "$PROGRAM" > "$SCRATCH/before.txt"
run_user() { env -i PATH="$SCRATCH/bin:/usr/bin:/bin" HOME="$USERHOME" LANG=C.UTF-8 "$@"; }

echo "package: brenvik --build of the sample by $who, program folder read-only"
if ! run_user "${AS_USER[@]}" "$PROGRAM/brenvik" --build "$WORK/demo.brv" > "$SCRATCH/build.log" 2>&1; then
  cat "$SCRATCH/build.log"
  fail "the build of the sample failed"
fi
[ -s "$WORK/demo.bgl" ] || fail "no demo.bgl beside the project"
LOG="$USERHOME/.brenvik/mrverror.log"
[ -f "$LOG" ] || fail "no assembler log in ~/.brenvik"
grep -q "status: OK" "$LOG" || fail "the log in ~/.brenvik does not say OK"
echo "package: demo.bgl ($(wc -c < "$WORK/demo.bgl") bytes) beside the project, mrverror.log in ~/.brenvik"

# ---- 3. the desktop entry, under Xvfb ----
# The package's link names the installed program folder; in the scratch root
# the same link leads to the unpacked one.
mkdir -p "$SCRATCH/bin"
ln -s "$ROOTFS$(readlink "$LINK")" "$SCRATCH/bin/brenvik"
exec_line="$(sed -n 's/^Exec=//p' "$DESKTOP")"
read -ra command <<< "$exec_line"
for i in "${!command[@]}"; do
  [ "${command[$i]}" = "%f" ] && command[$i]="$WORK/demo.brv"
done
SCREENS="$BUILD/screens"
mkdir -p "$SCREENS"
SHOTS="$SCRATCH/shots"
mkdir -p "$SHOTS"
[ "$(id -u)" = 0 ] && chown 65534:65534 "$SHOTS"
echo "package: starting the desktop entry's command ${command[*]} under Xvfb for ${WAIT}s"
run_user "${AS_USER[@]}" xvfb-run -a -s "-screen 0 1280x800x24" sh -c '
  shots="$1"; wait="$2"; shift 2
  "$@" > "$shots/designer.log" 2>&1 &
  pid=$!
  sleep "$wait"
  import -window root "$shots/desktop.png"
  xwininfo -root -tree > "$shots/windows.txt" 2> /dev/null || true
  if kill -0 "$pid" 2> /dev/null; then echo running > "$shots/state"; kill "$pid"; fi
  wait "$pid" 2> /dev/null || true
' sh "$SHOTS" "$WAIT" "${command[@]}" || fail "xvfb-run"
cp "$SHOTS/desktop.png" "$SCREENS/desktop.png"
[ -f "$SHOTS/state" ] || { cat "$SHOTS/designer.log"; fail "the designer did not keep running"; }
grep -q 'demo\.brv.*Brenvik' "$SHOTS/windows.txt" || { cat "$SHOTS/designer.log"; fail "no main window with the sample open"; }
[ -f "$USERHOME/.brenvik/brenvik.ini" ] || fail "no settings file in ~/.brenvik"
echo "package: the designer ran from its desktop entry; settings in ~/.brenvik/brenvik.ini; screenshot $SCREENS/desktop.png"

find "$PROGRAM" > "$SCRATCH/after.txt"
cmp -s "$SCRATCH/before.txt" "$SCRATCH/after.txt" || fail "files appeared in the program folder: $(diff "$SCRATCH/before.txt" "$SCRATCH/after.txt")"
echo "package: OK"
