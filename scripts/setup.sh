#!/usr/bin/env bash
# Brings the machine up to what BRAXEL needs to build: Debian packages that are
# missing, and the JUCE 8.0.6 source tree (Debian's own source package, fetched
# once into a cache folder outside the clone). Idempotent: a second run on a
# ready machine calls neither apt nor the network.
#
# Prints the JUCE source folder on its last line of stdout.
set -euo pipefail

JUCE_PKG_VERSION="8.0.6+ds-2"
JUCE_SUITE="trixie"
CACHE_ROOT="${BRAXEL_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/braxel}"
JUCE_DIR="$CACHE_ROOT/juce-$JUCE_PKG_VERSION"

PACKAGES=(
  build-essential cmake ninja-build pkg-config ccache git
  dpkg-dev xz-utils
  libgtest-dev libbenchmark-dev
  xvfb xauth x11-utils fonts-dejavu-core
  libasound2-dev libfreetype-dev libfontconfig1-dev
  libx11-dev libxrandr-dev libxinerama-dev libxext-dev libxcursor-dev
  libxcomposite-dev libxrender-dev
  zlib1g-dev libpng-dev libjpeg-dev libflac-dev libvorbis-dev libogg-dev
  # A real host for the VST3: the host test runs headless Ardour 7.
  ardour
)

log() { echo "setup: $*" >&2; }

install_missing_packages() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  log "installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq >&2
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
}

# The Debian mirror this machine already uses: the URIs field of its plain
# Debian entry (not -security, not a comment). Nothing of it is stored here.
debian_mirror() {
  local f uri
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -r "$f" ] || continue
    uri=$(awk '/^[[:space:]]*#/ {next}
               /^URIs:/ {for (i = 2; i <= NF; i++) if ($i ~ /\/debian\/?$/) {print $i; exit}}' "$f")
    [ -n "$uri" ] && { echo "${uri%/}"; return 0; }
  done
  if [ -r /etc/apt/sources.list ]; then
    uri=$(awk '/^[[:space:]]*deb[[:space:]]/ {for (i = 2; i <= NF; i++) if ($i ~ /^[a-z]+:\/\/.*\/debian\/?$/) {print $i; exit}}' /etc/apt/sources.list)
    [ -n "$uri" ] && { echo "${uri%/}"; return 0; }
  fi
  return 1
}

fetch_juce() {
  [ -f "$JUCE_DIR/.braxel-complete" ] && return 0
  local mirror work apt_opts
  mirror=$(debian_mirror) || { log "no Debian mirror found in the apt sources"; exit 1; }
  mkdir -p "$CACHE_ROOT"
  work=$(mktemp -d "$CACHE_ROOT/fetch.XXXXXX")
  trap 'rm -rf "$work"' RETURN
  mkdir -p "$work/lists/partial" "$work/cache/archives/partial" "$work/parts"
  echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $mirror $JUCE_SUITE main" > "$work/sources.list"
  apt_opts=(-o "Dir::Etc::sourcelist=$work/sources.list" -o "Dir::Etc::sourceparts=$work/parts"
            -o "Dir::State::Lists=$work/lists" -o "Dir::Cache=$work/cache"
            -o "Dir::Etc::Preferences=/dev/null" -o "Dir::Etc::PreferencesParts=$work/parts"
            -o "APT::Sandbox::User=root")
  log "fetching juce $JUCE_PKG_VERSION source from the $JUCE_SUITE suite"
  apt-get -qq "${apt_opts[@]}" update >&2
  # dpkg-source checks the .dsc's checksums and applies Debian's patches.
  (cd "$work" && apt-get -qq "${apt_opts[@]}" source "juce=$JUCE_PKG_VERSION" >&2)
  local src
  src=$(find "$work" -maxdepth 1 -type d -name 'juce-8.0.6*' | head -n 1)
  [ -n "$src" ] && [ -f "$src/CMakeLists.txt" ] || { log "juce source not found after fetch"; exit 1; }
  rm -rf "$JUCE_DIR"
  mv "$src" "$JUCE_DIR"
  touch "$JUCE_DIR/.braxel-complete"
}

install_missing_packages
fetch_juce
echo "$JUCE_DIR"
