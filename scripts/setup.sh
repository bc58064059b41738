#!/usr/bin/env bash
# Installs everything the game and its tests need on a Debian 12 machine.
# Safe to run again: every step checks whether it is already done.
# Runs unattended; needs root or a working sudo.
set -euo pipefail

SDL3_PREFIX=/usr/local
IMGUI_DIR=${KORUM_IMGUI_DIR:-/usr/local/src/imgui}
WORK=${KORUM_DEPS_WORK:-/var/cache/korum-deps}

log()  { printf '[setup] %s\n' "$*"; }
fail() { printf '[setup] ERROR: %s\n' "$*" >&2; exit 1; }

if [ "$(id -u)" -eq 0 ]; then SUDO=(); else
    command -v sudo >/dev/null || fail "run as root or install sudo"
    SUDO=(sudo -n)
fi
# sudo drops the environment, so the setting that keeps apt and debconf from
# asking questions is handed over explicitly.
as_root() { "${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive "$@"; }

. /etc/os-release
[ "${VERSION_CODENAME:-}" = bookworm ] || log "warning: this is ${PRETTY_NAME:-an unknown system}, not Debian 12; going on"

PACKAGES=(
  build-essential cmake ninja-build pkg-config dpkg-dev git python3
  libopenal-dev libopenal-data libopenmpt-dev libvorbis-dev libogg-dev
  nlohmann-json3-dev libfmt-dev libstb-dev python3-glad
  libgtest-dev libgmock-dev libbenchmark-dev
  libgl-dev libegl-dev libgl1-mesa-dri libegl-mesa0 libglx-mesa0
  libx11-dev libxext-dev libxrandr-dev libxcursor-dev libxi-dev libxfixes-dev
  libxss-dev libxtst-dev libxkbcommon-dev libudev-dev libdbus-1-dev
  xvfb xauth xdotool imagemagick clang libclang-rt-14-dev lld
)

missing=()
for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

SRC_LIST=/etc/apt/sources.list.d/korum-deb-src.sources
need_update=0
if [ ! -f "$SRC_LIST" ]; then
    log "adding deb-src lines for trixie and forky"
    as_root tee "$SRC_LIST" >/dev/null <<'SRC'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: trixie forky
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
    need_update=1
fi
updated=0
apt_update() {
    log "apt-get update"
    as_root apt-get update -qq || fail "apt-get update failed"
    updated=1
}
if [ ${#missing[@]} -gt 0 ] || [ $need_update -eq 1 ]; then apt_update; fi
if [ ${#missing[@]} -gt 0 ]; then
    log "installing: ${missing[*]}"
    as_root apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null \
        || fail "could not install: ${missing[*]}"
fi

as_root mkdir -p "$WORK"

# fetch_source DIR PACKAGE SUITE: downloads a source package into DIR. Package
# lists that were cleaned since the deb-src lines went in are fetched again once.
fetch_source() {
    local dir=$1 package=$2 suite=$3 try
    for try in 1 2; do
        (cd "$dir" && as_root apt-get source -qq --download-only "$package/$suite" >/dev/null 2>&1) && return 0
        [ $try -eq 1 ] && [ $updated -eq 0 ] && apt_update || break
    done
    return 1
}

# --- SDL3 from trixie's libsdl3 source package -------------------------------
sdl3_version() { PKG_CONFIG_PATH=$SDL3_PREFIX/lib/pkgconfig pkg-config --modversion sdl3 2>/dev/null || true; }
have=$(sdl3_version)
if [[ "$have" == 3.* ]]; then
    log "SDL3 $have already installed"
else
    log "building SDL3 from trixie's libsdl3 source package"
    as_root rm -rf "$WORK/sdl3" && as_root mkdir -p "$WORK/sdl3"
    fetch_source "$WORK/sdl3" libsdl3 trixie \
        || fail "could not fetch the libsdl3 source package from trixie (is deb.debian.org reachable?)"
    dsc=$(ls "$WORK"/sdl3/libsdl3_*.dsc 2>/dev/null | head -n1)
    [ -n "$dsc" ] || fail "libsdl3 source package not found after download"
    ver=$(basename "$dsc" .dsc); ver=${ver#libsdl3_}; ver=${ver%%-*}; ver=${ver%%+*}
    [[ "$ver" == 3.2.* ]] || fail "trixie gave libsdl3 $ver; expected 3.2.x"
    (cd "$WORK/sdl3" && as_root dpkg-source --no-check -x "$(basename "$dsc")" src >/dev/null) \
        || fail "could not unpack libsdl3 $ver"
    as_root cmake -S "$WORK/sdl3/src" -B "$WORK/sdl3/build" -G Ninja \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=$SDL3_PREFIX \
        -DSDL_TESTS=OFF -DSDL_EXAMPLES=OFF -DSDL_INSTALL_TESTS=OFF -DSDL_STATIC=OFF \
        -DSDL_WAYLAND=OFF -DSDL_KMSDRM=OFF -DSDL_VULKAN=OFF -DSDL_GPU=OFF \
        -DSDL_PIPEWIRE=OFF -DSDL_PULSEAUDIO=OFF -DSDL_JACK=OFF -DSDL_SNDIO=OFF \
        >"$WORK/sdl3/configure.log" 2>&1 || fail "SDL3 configure failed; see $WORK/sdl3/configure.log"
    as_root cmake --build "$WORK/sdl3/build" >"$WORK/sdl3/build.log" 2>&1 \
        || fail "SDL3 build failed; see $WORK/sdl3/build.log"
    as_root cmake --install "$WORK/sdl3/build" >/dev/null || fail "SDL3 install failed"
    as_root ldconfig
    have=$(sdl3_version)
    [[ "$have" == 3.2.* ]] || fail "SDL3 installed but pkg-config reports '$have'"
    log "SDL3 $have installed"
fi

# --- Dear ImGui 1.92 from forky's imgui source package -----------------------
imgui_version() {
    sed -n 's/^#define IMGUI_VERSION[[:space:]]*"\([^"]*\)".*/\1/p' "$IMGUI_DIR/imgui.h" 2>/dev/null || true
}
have=$(imgui_version)
if [[ "$have" == 1.92* ]] && [ -f "$IMGUI_DIR/backends/imgui_impl_sdl3.cpp" ] && [ -f "$IMGUI_DIR/backends/imgui_impl_opengl3.cpp" ]; then
    log "Dear ImGui $have already unpacked in $IMGUI_DIR"
else
    log "unpacking Dear ImGui from forky's imgui source package"
    as_root rm -rf "$WORK/imgui" && as_root mkdir -p "$WORK/imgui"
    fetch_source "$WORK/imgui" imgui forky \
        || fail "could not fetch the imgui source package from forky (is deb.debian.org reachable?)"
    dsc=$(ls "$WORK"/imgui/imgui_*.dsc 2>/dev/null | head -n1)
    [ -n "$dsc" ] || fail "imgui source package not found after download"
    (cd "$WORK/imgui" && as_root dpkg-source --no-check -x "$(basename "$dsc")" src >/dev/null) \
        || fail "could not unpack imgui"
    as_root rm -rf "$IMGUI_DIR" && as_root mkdir -p "$(dirname "$IMGUI_DIR")"
    as_root cp -r "$WORK/imgui/src" "$IMGUI_DIR"
    have=$(imgui_version)
    [[ "$have" == 1.92* ]] || fail "forky gave Dear ImGui '$have'; expected 1.92.x"
    [ -f "$IMGUI_DIR/backends/imgui_impl_sdl3.cpp" ] || fail "Dear ImGui $have has no SDL3 backend"
    [ -f "$IMGUI_DIR/backends/imgui_impl_opengl3.cpp" ] || fail "Dear ImGui $have has no OpenGL3 backend"
    log "Dear ImGui $have unpacked in $IMGUI_DIR"
fi

# --- final checks -------------------------------------------------------------
pkg-config --exists openal libopenmpt vorbisfile ogg fmt || fail "a pkg-config module is missing (openal libopenmpt vorbisfile ogg fmt)"
[ -f /usr/include/stb/stb_include.h ] || fail "stb_include.h not found in /usr/include/stb"
/usr/bin/python3 -c 'import glad' 2>/dev/null || fail "python3-glad is not importable"
log "all dependencies are in place"
