#!/usr/bin/env bash
# Cross-builds the libraries of the Windows program from Debian's sources into a cache outside the tree, and prints
# that folder. A library is built again only when its recipe or the tools have changed, or when its last build did
# not finish. Delete the folder to pick up newer sources.
set -euo pipefail

readonly host=x86_64-w64-mingw32
readonly prefix=${XDG_CACHE_HOME:-$HOME/.cache}/vendalune/windows
readonly work=$prefix/work
export CC=$host-gcc-posix CXX=$host-g++-posix MAKEFLAGS=-j$(nproc)

# apt with source lists of our own, derived from the machine's: needs no root and changes nothing.
apt_sources() {
  apt-get -qq -o Dir::Etc::SourceList="$work/sources.list" -o Dir::Etc::SourceParts=/dev/null \
    -o Dir::State::Lists="$work/lists" -o Dir::Cache="$work/cache" \
    -o APT::Sandbox::User="$(id -un)" -o Acquire::Retries=3 "$@"
}

list_sources() {
  mkdir -p "$work/lists/partial" "$work/cache"
  apt-get indextargets --format 'deb-src $(REPO_URI) $(CODENAME) $(COMPONENT)' \
    'Identifier: Packages' 'Origin: Debian' | sort -u >"$work/sources.list"
  [[ -s $work/sources.list ]] || { echo "apt has no list of Debian's packages: run apt-get update" && return 1; }
  apt_sources update
}

# Unpacks the upstream release of a source package into the current folder.
unpack() {
  apt_sources source --tar-only "$1"
  tar -xf "$1"_*.orig.tar.* --strip-components=1
}

# Adds Debian's patches, which carry the security fixes.
unpack_patched() {
  unpack "$1"
  apt_sources source --diff-only "$1"
  tar -xf "$1"_*.debian.tar.*
  dpkg-source --before-build .
}

build_wxwidgets() {
  unpack_patched wxwidgets3.2
  ./configure --host=$host --build=x86_64-linux-gnu --prefix="$prefix" CXXFLAGS=-O1 \
    --with-msw --enable-{pch,webview} --with-regex=builtin \
    --without-{libpng,libjpeg,libtiff,zlib,expat,liblzma,opengl,nanosvg} \
    --disable-{shared,optimise,debug_flag,dependency-tracking,tests,debugreport,webrequest} \
    --disable-{aui,propgrid,ribbon,richtext,stc,html,htmlhelp,xrc,mediactrl,svg} \
    --disable-{grid,dataviewctrl,treelist,docview,mdi,printarch,postscript}
  make
  make install
}

build_libsodium() {
  unpack_patched libsodium
  autoreconf -fi
  ./configure --host=$host --prefix="$prefix" --disable-{shared,ssp,dependency-tracking}
  make -C src install
}

build_utf8proc() {
  unpack utf8proc
  $CC -O2 -DUTF8PROC_STATIC -c utf8proc.c
  $host-ar rcs "$prefix/lib/libutf8proc.a" utf8proc.o
  install -m 644 utf8proc.h "$prefix/include"
}

build_qrcodegen() {
  unpack qr-code-generator
  $CXX -O2 -c cpp/qrcodegen.cpp
  $host-ar rcs "$prefix/lib/libqrcodegencpp.a" qrcodegen.o
  install -m 644 -D -t "$prefix/include/qrcodegen" cpp/qrcodegen.hpp
}

build_fmt() {
  unpack fmtlib
  $CXX -O2 -std=c++20 -Iinclude -c src/format.cc
  $host-ar rcs "$prefix/lib/libfmt.a" format.o
}

build_googletest() {
  cmake -S /usr/src/googletest -B . -DCMAKE_SYSTEM_NAME=Windows -DCMAKE_CXX_STANDARD=20 \
    -DCMAKE_CXX_FLAGS=-O1 -DCMAKE_INSTALL_PREFIX="$prefix"
  make install
}

# For the tests: the Wine prefix that with-wine.sh copies, with the SQLite that Windows brings and Wine lacks.
build_wine() {
  unpack sqlite3
  CC=gcc CXX=g++ ./configure
  make sqlite3.c
  $CC -O1 -shared -static '-DSQLITE_API=__declspec(dllexport)' sqlite3.c -o winsqlite3.dll

  export WINEPREFIX=$prefix/wine WINEDLLOVERRIDES='winemenubuilder.exe,mscoree,mshtml,appwiz.cpl=d' TMPDIR=$PWD
  rm -rf "$WINEPREFIX"
  env -u DISPLAY wine wineboot --init
  wineserver --wait
  mv winsqlite3.dll "$WINEPREFIX/drive_c/windows/system32"
  rm -f "$WINEPREFIX/wineserver"
  # Wine links Desktop and the like into the real home folder.
  find "$WINEPREFIX/drive_c/users" -type l -delete -exec mkdir {} +
}

# Links, because the cross compiler must not see the rest of /usr/include.
build_headers() {
  ln -sf /usr/include/{boost,fmt,tl} "$prefix/include"
}

recipe() {
  declare -f "build_$1"
  dpkg-query -W g++-mingw-w64-x86-64-posix libfmt-dev libgtest-dev wine
}

# The stamp goes first and comes back last, so an interrupted build never counts as done.
build() {
  rm -f "$prefix/built/$1"
  mkdir "$work/$1"
  cd "$work/$1"
  "build_$1" >"$work/$1.log" 2>&1
  recipe "$1" >"$prefix/built/$1"
}

mkdir -p "$prefix"/{built,include,lib}
exec 9>"$prefix/lock"
flock 9

stale=()
for library in wxwidgets libsodium utf8proc qrcodegen fmt googletest wine headers; do
  recipe $library | cmp -s - "$prefix/built/$library" || stale+=("$library")
done

if ((${#stale[@]})); then
  echo "Building for Windows, once: ${stale[*]}" >&2
  rm -rf "$work"
  list_sources >&2
  declare -A jobs
  for library in "${stale[@]}"; do
    build "$library" &
    jobs[$library]=$!
  done
  for library in "${stale[@]}"; do
    wait "${jobs[$library]}" && continue
    tail -n 30 "$work/$library.log" >&2
    echo "Could not build $library; see $work/$library.log" >&2
    failed=yes
  done
  [[ -v failed ]] && exit 1
  rm -rf "$work"
fi

echo "$prefix"
