#!/usr/bin/env bash
# Builds everything from scratch with warnings as errors and runs every test
# through CTest; builds the Debian package and checks it as a user would
# meet it (scripts/package_check.sh); builds everything again under the
# address and undefined-behaviour sanitizers and runs every test once more
# there; then runs each fuzz target for a short time under the sanitizers.
# Prints how long each stage took.
#
# BRENVIK_SKIP_PACKAGE=1, BRENVIK_SKIP_SANITIZE=1 and BRENVIK_SKIP_FUZZ=1
# leave a stage out.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$ROOT"
bash scripts/setup.sh

BUILD="${BRENVIK_BUILD_DIR:-$ROOT/build}"
SANITIZE_BUILD="${BRENVIK_SANITIZE_BUILD_DIR:-$ROOT/build-asan}"
JOBS="$(nproc)"
export QT_QPA_PLATFORM=offscreen

times=()
stage_start=$SECONDS
stage_done() { times+=("$(printf '%-34s %4d s' "$1" $((SECONDS - stage_start)))"); stage_start=$SECONDS; }
report_times() {
  echo "test: time of each stage:"
  for t in "${times[@]}"; do echo "  $t"; done
  echo "  total                              $SECONDS s"
}
trap report_times EXIT
stage_done "setup"

# Built as the Debian package is built: the same compiler flags (those of
# dpkg-buildflags under debian/rules' settings, without debug information,
# optimised and without the debugging checks), through ccache into a cache
# of this build folder. The package check's second build of the same
# sources, in a copy of the checkout, then finds its objects there instead
# of compiling them again. -Werror and the file prefix map (each build maps
# its own checkout to ".") are left out of ccache's key: neither changes an
# object, and a compile that warns here fails before anything is cached.
# In depend mode a compile that is not in the cache yet is not run through
# the preprocessor first: the compiler's own list of headers is used.
mkdir -p "$BUILD/ccache"
cat > "$BUILD/ccache/ccache.conf" <<'CONF'
ignore_options = -Werror -ffile-prefix-map=*
sloppiness = pch_defines,time_macros,include_file_mtime,include_file_ctime
hash_dir = false
depend_mode = true
max_size = 5G
CONF
deb_flags() {
  local settings=()
  mapfile -t settings < <(sed -n 's/^export \(DEB_[A-Z_]*\) = \(.*\)$/\1=\2/p' debian/rules)
  env "${settings[@]}" DEB_CFLAGS_STRIP=-g DEB_CXXFLAGS_STRIP=-g dpkg-buildflags --get "$1"
}
# debhelper hands CPPFLAGS to CMake after CXXFLAGS; so does this build.
CXXFLAGS_DEB="$(deb_flags CXXFLAGS) $(deb_flags CPPFLAGS)"
LDFLAGS_DEB="$(deb_flags LDFLAGS)"
if command -v ccache > /dev/null; then
  export CCACHE_DIR="$BUILD/ccache" CCACHE_BASEDIR="$ROOT"
  LAUNCHER=ccache
else
  LAUNCHER=""
fi
# debhelper builds with LC_ALL=C.UTF-8, and ccache counts the locale in
# (it changes the compiler's messages): so does this build.
LC_ALL=C.UTF-8 cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=None "-DCMAKE_CXX_FLAGS=$CXXFLAGS_DEB" \
  "-DCMAKE_EXE_LINKER_FLAGS=$LDFLAGS_DEB" "-DCMAKE_SHARED_LINKER_FLAGS=$LDFLAGS_DEB" \
  "-DCMAKE_CXX_COMPILER_LAUNCHER=$LAUNCHER" -DBRENVIK_BUILD_BENCH=ON -DBRENVIK_WERROR=ON
LC_ALL=C.UTF-8 cmake --build "$BUILD" -j "$JOBS"
stage_done "build (-Werror)"
(cd "$BUILD" && ctest --output-on-failure -j "$JOBS" --timeout 300)
stage_done "tests"

if [ "${BRENVIK_SKIP_PACKAGE:-0}" != 1 ]; then
  bash scripts/package_check.sh "$BUILD"
  stage_done "package check"
fi

if [ "${BRENVIK_SKIP_SANITIZE:-0}" != 1 ]; then
  # A build of its own, lightly optimised and without debug information so
  # that it builds and runs in a reasonable time; the benchmarks are left out.
  # The sanitizers' reports name the functions of every frame.
  cmake -S . -B "$SANITIZE_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g0" \
    -DBRENVIK_SANITIZE=ON -DBRENVIK_BUILD_BENCH=OFF -DBRENVIK_INSTALL_DESKTOP=OFF > /dev/null
  cmake --build "$SANITIZE_BUILD" -j "$JOBS"
  stage_done "build (sanitizers)"
  # Leaks count as failures; only a leak of the libraries below Qt may be
  # named in scripts/lsan.supp.
  (cd "$SANITIZE_BUILD" &&
    ASAN_OPTIONS=detect_leaks=1 \
    LSAN_OPTIONS="suppressions=$ROOT/scripts/lsan.supp:print_suppressions=0" \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --output-on-failure -j "$JOBS" --timeout 600)
  stage_done "tests (sanitizers)"
fi

if [ "${BRENVIK_SKIP_FUZZ:-0}" != 1 ]; then
  bash scripts/fuzz.sh "${BRENVIK_FUZZ_SECONDS:-15}"
  stage_done "fuzz"
fi
