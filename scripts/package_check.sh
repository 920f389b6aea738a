#!/usr/bin/env bash
# Builds the Debian packages the way Debian builds them and checks them the
# way a user would meet them, without installing anything on this machine:
#
#  1. The source tree (every file git knows or would add, as it is now) is
#     copied into a scratch folder and `dpkg-buildpackage -b -us -uc` builds
#     the packages brenvik and zelkor there, without the tests and the
#     benchmarks (the test command has run them), so that nothing is left in
#     the tree. The packages and the build's log go to BUILD/package/.
#  2. lintian on the packages, appstreamcli on their AppStream data and
#     desktop-file-validate on their desktop entry must report no error and
#     no warning.
#  3. dpkg installs both packages into a scratch root. The program folder
#     (/usr/lib/brenvik with the programs, resource/, api/, help/, samples/
#     reached through links to /usr/share/brenvik), the commands in /usr/bin,
#     the manual pages, the desktop entry, the .brv file type, the icon, the
#     AppStream data and the thumbnailer must be there and agree with each
#     other; every program answers --version; `man -l` renders every page.
#  4. The installed tree is made read-only (chmod -R a-w) and used by a user
#     who owns nothing of it: as root (where chmod stops no write), the user
#     "nobody" through setpriv; otherwise the user running this script. That
#     user's `brenvik --build` of the sample must succeed, with the
#     assembler's log in ~/.brenvik and the BGL beside the project, as the
#     README says. The thumbnailer's command makes the sample's thumbnail
#     (BUILD/screens/thumbnail.png).
#  5. The command of the desktop entry's Exec line is started on the sample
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
JOBS="$(nproc)"

fail() { echo "package: FAILED: $*" >&2; exit 1; }
now_ms() { echo $(($(date +%s%N) / 1000000)); }

# Every part of the scratch folder keeps the 8.3 rule, as the designer
# refuses any other program folder.
SCRATCH="$(mktemp -d /tmp/pkXXXXXX)"
chmod 755 "$SCRATCH"
cleanup() { chmod -R u+w "$SCRATCH" 2>/dev/null || true; rm -rf "$SCRATCH"; }
trap cleanup EXIT

# ---- 1. the packages, built as Debian builds them ----
OUT="$BUILD/package"
rm -rf "$OUT"
mkdir -p "$OUT"
SRC="$SCRATCH/src/brenvik"
mkdir -p "$SRC"
if git -C "$ROOT" rev-parse --is-inside-work-tree > /dev/null 2>&1; then
  # Tracked and new files as they are in the tree; deleted ones are left out.
  (cd "$ROOT" && git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' f; do if [ -f "$f" ] || [ -L "$f" ]; then printf '%s\0' "$f"; fi; done |
    tar --null -T - -cf -) | tar -C "$SRC" -xf -
else
  (cd "$ROOT" && tar --exclude='./build*' --exclude='./obj-*' -cf - .) | tar -C "$SRC" -xf -
fi
# When the build folder holds the test command's compiler cache (its build
# compiles with the package's flags through ccache), the package's build
# goes through the same cache: what it would compile the same way comes
# from there, and what differs is compiled.
launcher=()
if [ -f "$BUILD/ccache/ccache.conf" ] && command -v ccache > /dev/null; then
  launcher=(CMAKE_CXX_COMPILER_LAUNCHER=ccache CCACHE_DIR="$BUILD/ccache" CCACHE_BASEDIR="$SRC")
  CCACHE_DIR="$BUILD/ccache" ccache --zero-stats > /dev/null
fi
start=$SECONDS
echo "package: dpkg-buildpackage -b -us -uc (nocheck, parallel=$JOBS${launcher:+, through ccache}, log in $OUT/build.log)"
if ! (cd "$SRC" &&
      env "${launcher[@]}" DEB_BUILD_OPTIONS="nocheck noautodbgsym parallel=$JOBS" DEB_CXXFLAGS_STRIP="-g" \
      dpkg-buildpackage -b -us -uc > "$OUT/build.log" 2>&1); then
  tail -n 60 "$OUT/build.log"
  fail "dpkg-buildpackage"
fi
if ((${#launcher[@]})); then
  CCACHE_DIR="$BUILD/ccache" ccache --print-stats > "$OUT/ccache.txt" 2>&1 || true
  hits=$(awk -F'\t' '$1 == "direct_cache_hit" || $1 == "preprocessed_cache_hit" { n += $2 } END { print n + 0 }' "$OUT/ccache.txt")
  misses=$(awk -F'\t' '$1 == "cache_miss" { print $2 }' "$OUT/ccache.txt")
  echo "package: ccache: ${hits} compiles taken from the cache, ${misses:-0} compiled"
fi
cp "$SCRATCH"/src/*.deb "$SCRATCH"/src/*.changes "$SCRATCH"/src/*.buildinfo "$OUT/"
CHANGES="$(ls "$OUT"/brenvik_*.changes)"
DEB="$(ls "$OUT"/brenvik_*.deb)"
ZDEB="$(ls "$OUT"/zelkor_*.deb)"
echo "package: built $(basename "$DEB") ($(wc -c < "$DEB") bytes) and $(basename "$ZDEB") ($(wc -c < "$ZDEB") bytes) in $((SECONDS - start)) s"
dpkg-deb -f "$DEB" Depends | grep -q libqt6widgets6 || fail "brenvik does not depend on the Qt libraries"
dpkg-deb -f "$DEB" Depends | grep -q "zelkor (= " || fail "brenvik does not depend on its zelkor"
dpkg-deb -f "$ZDEB" Depends | grep -q "libstdc++6" || fail "zelkor does not depend on the C++ library"
! dpkg-deb -f "$ZDEB" Depends | grep -q qt6 || fail "zelkor depends on Qt"

# ---- 2. lintian, AppStream, the desktop entry ----
start=$SECONDS
if ! lintian --fail-on error,warning --tag-display-limit 0 "$CHANGES" > "$OUT/lintian.txt" 2>&1; then
  cat "$OUT/lintian.txt"
  fail "lintian reports errors or warnings"
fi
grep -q '^[EW]: ' "$OUT/lintian.txt" && { cat "$OUT/lintian.txt"; fail "lintian reports errors or warnings"; }
overrides="$(lintian --show-overrides --tag-display-limit 0 "$CHANGES" 2>/dev/null | grep -c '^O: ' || true)"
echo "package: lintian: no error, no warning ($overrides overridden, each with its reason in debian/*.lintian-overrides; $((SECONDS - start)) s)"

ROOTFS="$SCRATCH/root"
mkdir -p "$ROOTFS"
dpkg-deb -x "$DEB" "$SCRATCH/peek"
METAINFO="$(ls "$SCRATCH"/peek/usr/share/metainfo/*.metainfo.xml)"
appstreamcli validate --no-net "$METAINFO" > "$OUT/appstream.txt" 2>&1 || { cat "$OUT/appstream.txt"; fail "appstreamcli validate"; }
grep -q '^[EW]: ' "$OUT/appstream.txt" && { cat "$OUT/appstream.txt"; fail "appstreamcli reports errors or warnings"; }
echo "package: appstreamcli validate --no-net $(basename "$METAINFO"): $(grep -o 'Validation was successful.*' "$OUT/appstream.txt" || echo passed)"
desktop-file-validate "$SCRATCH/peek/usr/share/applications/brenvik.desktop" > "$OUT/desktop.txt" 2>&1 ||
  { cat "$OUT/desktop.txt"; fail "desktop-file-validate"; }
[ -s "$OUT/desktop.txt" ] && { cat "$OUT/desktop.txt"; fail "desktop-file-validate has remarks"; }
echo "package: desktop-file-validate brenvik.desktop: no remark"

# ---- 3. installed by dpkg into a scratch root ----
mkdir -p "$ROOTFS/var/lib/dpkg/info" "$ROOTFS/var/lib/dpkg/updates"
touch "$ROOTFS/var/lib/dpkg/status" "$ROOTFS/var/lib/dpkg/available"
dpkg --root="$ROOTFS" --log=/dev/null --force-depends -i "$ZDEB" "$DEB" > "$OUT/dpkg.txt" 2>&1 ||
  { cat "$OUT/dpkg.txt"; fail "dpkg -i into the scratch root"; }
for p in brenvik zelkor; do
  dpkg --root="$ROOTFS" -s "$p" 2>/dev/null | grep -q "^Status: install ok installed" || fail "$p is not installed in the scratch root"
done
echo "package: both packages installed with dpkg into a scratch root"

PROGRAM="$ROOTFS/usr/lib/brenvik"
for f in brenvik zelkor morva resource/r8bmp.dat resource/start1.bmp resource/objects.dat \
         api/papi02.api help/en/contents.htm help/fr/contents.htm samples/demo.brv; do
  [ -e "$PROGRAM/$f" ] || fail "no /usr/lib/brenvik/$f"
done
for f in brenvik zelkor morva; do [ -x "$PROGRAM/$f" ] || fail "/usr/lib/brenvik/$f is not executable"; done
for d in resource api help samples; do
  [ "$(readlink -f "$PROGRAM/$d")" = "$ROOTFS/usr/share/brenvik/$d" ] || fail "/usr/lib/brenvik/$d does not lead to /usr/share/brenvik/$d"
done
long="$(cd "$PROGRAM" && find -L . -mindepth 1 | awk -F/ '{ for (i = 2; i <= NF; i++) { n = $i; sub(/\..*/, "", n); if (length(n) > 8) { print; break } } }')"
[ -z "$long" ] || fail "names longer than 8 characters in the program folder: $long"
[ "$(readlink -f "$ROOTFS/usr/bin/brenvik")" = "$PROGRAM/brenvik" ] || fail "/usr/bin/brenvik does not lead to the program folder"
[ "$(readlink -f "$ROOTFS/usr/bin/morva")" = "$PROGRAM/morva" ] || fail "/usr/bin/morva does not lead to the program folder"
[ -f "$ROOTFS/usr/bin/zelkor" ] && [ ! -L "$ROOTFS/usr/bin/zelkor" ] || fail "/usr/bin/zelkor is not the program"
[ "$(readlink -f "$PROGRAM/zelkor")" = "$ROOTFS/usr/bin/zelkor" ] || fail "/usr/lib/brenvik/zelkor does not lead to /usr/bin/zelkor"
dpkg --root="$ROOTFS" -L zelkor | grep -q '^/usr/bin/zelkor$' || fail "zelkor's package does not hold /usr/bin/zelkor"
dpkg --root="$ROOTFS" -L zelkor | grep -q '/usr/lib/brenvik' && fail "zelkor's package needs the designer's program folder"

for program in brenvik morva zelkor; do
  version="$("$ROOTFS/usr/bin/$program" --version 2>&1)" || fail "$program --version ended with an error"
  grep -q "2\.10" <<< "$version" || fail "$program --version does not name 2.10: $version"
  echo "package: $program --version: $(grep -m1 "2\.10" <<< "$version")"
done

for page in man1/brenvik.1 man1/morva.1 man1/zelkor.1 fr/man1/brenvik.1 fr/man1/morva.1 fr/man1/zelkor.1; do
  file="$(ls "$ROOTFS/usr/share/man/$page"*)"
  rendered="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$file" 2> "$SCRATCH/man.err")" || fail "man -l $page"
  [ -s "$SCRATCH/man.err" ] && { cat "$SCRATCH/man.err"; fail "man -l $page warns"; }
  for section in OPTIONS "EXIT STATUS|CODE DE RETOUR" "FILES|FICHIERS"; do
    grep -Eq "^($section)" <<< "$rendered" || fail "$page has no section $section"
  done
  grep -q -- "--version" <<< "$rendered" || fail "$page does not describe --version"
done
echo "package: man -l renders brenvik(1), morva(1), zelkor(1) in English and French"

DESKTOP="$ROOTFS/usr/share/applications/brenvik.desktop"
MIMEXML="$ROOTFS/usr/share/mime/packages/brenvik.xml"
THUMBNAILER="$ROOTFS/usr/share/thumbnailers/brenvik.thumbnailer"
[ -f "$DESKTOP" ] || fail "no desktop entry"
[ -f "$MIMEXML" ] || fail "no file type"
[ -f "$THUMBNAILER" ] || fail "no thumbnailer entry"
icon="$(sed -n 's/^Icon=//p' "$DESKTOP")"
[ -f "$ROOTFS/usr/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "no icon $icon"
mimetype="$(sed -n 's/^MimeType=\([^;]*\);.*/\1/p' "$DESKTOP")"
grep -q "<mime-type type=\"$mimetype\">" "$MIMEXML" || fail "the desktop entry's type $mimetype is not the file type's"
grep -q "^MimeType=$mimetype;" "$THUMBNAILER" || fail "the thumbnailer does not serve $mimetype"
grep -q "<mediatype>$mimetype</mediatype>" "$ROOTFS/usr/share/metainfo/"*.metainfo.xml || fail "the AppStream data does not provide $mimetype"
grep -q "<launchable type=\"desktop-id\">brenvik.desktop</launchable>" "$ROOTFS/usr/share/metainfo/"*.metainfo.xml ||
  fail "the AppStream data does not name the desktop entry"
# The shared MIME database, built from the package's file type alone, maps a
# .brv file (in any case) to that type.
mkdir -p "$SCRATCH/mime/packages"
cp "$MIMEXML" "$SCRATCH/mime/packages/"
update-mime-database "$SCRATCH/mime" > /dev/null 2>&1 || fail "update-mime-database refused the file type"
grep -q "^50:$mimetype:\*\.brv$" "$SCRATCH/mime/globs2" || fail "*.brv is not mapped to $mimetype"
echo "package: program folder, commands, manual pages, desktop entry ($mimetype, icon $icon), AppStream data and thumbnailer in place"

# ---- 4. a read-only installation used by a user of its own ----
USERHOME="$SCRATCH/home"
WORK="$SCRATCH/work"
SHOTS="$SCRATCH/shots"
mkdir -p "$USERHOME" "$WORK" "$SHOTS"
cp -a "$ROOT/samples/." "$WORK/"
if [ "$(id -u)" = 0 ]; then
  command -v setpriv > /dev/null || fail "setpriv is needed to run the designer as another user"
  chown -R 65534:65534 "$USERHOME" "$WORK" "$SHOTS"
  AS_USER=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  who="the user nobody"
  # Xvfb, started by that user, cannot make the folder of X sockets itself.
  mkdir -p /tmp/.X11-unix && chmod 1777 /tmp/.X11-unix
else
  AS_USER=()
  who="$(id -un)"
fi
chmod -R a-w "$ROOTFS"
find -L "$PROGRAM" > "$SCRATCH/before.txt"
# The installed commands come first on the PATH, as /usr/bin would.
run_user() { env -i PATH="$ROOTFS/usr/bin:/usr/bin:/bin" HOME="$USERHOME" LANG=C.UTF-8 "$@"; }

echo "package: brenvik --build of the sample by $who, program folder read-only"
if ! run_user "${AS_USER[@]}" brenvik --build "$WORK/demo.brv" > "$SCRATCH/build.log" 2>&1; then
  cat "$SCRATCH/build.log"
  fail "the build of the sample failed"
fi
[ -s "$WORK/demo.bgl" ] || fail "no demo.bgl beside the project"
LOG="$USERHOME/.brenvik/mrverror.log"
[ -f "$LOG" ] || fail "no assembler log in ~/.brenvik"
grep -q "status: OK" "$LOG" || fail "the log in ~/.brenvik does not say OK"
echo "package: demo.bgl ($(wc -c < "$WORK/demo.bgl") bytes) beside the project, mrverror.log in ~/.brenvik"

# The thumbnailer's command, its %i, %o and %s filled in as a file manager
# fills them, makes the sample's thumbnail.
SCREENS="$BUILD/screens"
mkdir -p "$SCREENS"
read -ra thumb <<< "$(sed -n 's/^Exec=//p' "$THUMBNAILER")"
for i in "${!thumb[@]}"; do
  thumb[$i]="${thumb[$i]//%i/$WORK/demo.brv}"
  thumb[$i]="${thumb[$i]//%o/$SHOTS/thumb.png}"
  thumb[$i]="${thumb[$i]//%s/256}"
done
t0="$(now_ms)"
run_user "${AS_USER[@]}" "${thumb[@]}" > "$SCRATCH/thumb.log" 2>&1 || { cat "$SCRATCH/thumb.log"; fail "the thumbnailer's command ${thumb[*]}"; }
t1="$(now_ms)"
[ "$(identify -format '%wx%h' "$SHOTS/thumb.png")" = 256x256 ] || fail "the thumbnail is not 256x256"
[ "$(identify -format '%k' "$SHOTS/thumb.png")" -ge 3 ] || fail "the thumbnail shows no map"
cp "$SHOTS/thumb.png" "$SCREENS/thumbnail.png"
echo "package: the thumbnailer's command made a 256x256 map of the sample in $((t1 - t0)) ms: $SCREENS/thumbnail.png"

# ---- 5. the desktop entry, under Xvfb ----
exec_line="$(sed -n 's/^Exec=//p' "$DESKTOP")"
read -ra command <<< "$exec_line"
for i in "${!command[@]}"; do
  [ "${command[$i]}" = "%f" ] && command[$i]="$WORK/demo.brv"
done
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

find -L "$PROGRAM" > "$SCRATCH/after.txt"
cmp -s "$SCRATCH/before.txt" "$SCRATCH/after.txt" || fail "files appeared in the program folder: $(diff "$SCRATCH/before.txt" "$SCRATCH/after.txt")"
echo "package: OK"
