#!/usr/bin/env bash
# Installs every Debian package that the build, the tests and the programs need.
# Non-interactive and idempotent: packages already present are left alone.
set -euo pipefail

packages=(
  # build (LLVM's linker links the test programs faster than the default one)
  build-essential cmake ninja-build pkg-config clang-format lld
  # the fuzz programs, which the tests compile with clang as a check
  clang libclang-rt-14-dev
  # tests and benchmarks (OpenSSL for the loopback https server)
  libgtest-dev libgmock-dev libbenchmark-dev libssl-dev
  # drawing and text
  libfreetype-dev libharfbuzz-dev libfribidi-dev libfontconfig-dev libpng-dev libicu-dev
  # fonts for the six interface languages and the 59 translation languages
  fonts-dejavu-core fonts-wqy-microhei fonts-thai-tlwg-ttf fonts-noto-core
  # network
  libcurl4-openssl-dev ca-certificates
  # the web browser control: HTML and CSS, images, and the speakers' sounds (the base and good
  # plug-ins read WAV and MP3 and reach the desktop's sound system)
  liblitehtml-dev libgif-dev libjpeg62-turbo-dev libturbojpeg0-dev zlib1g-dev
  libgstreamer1.0-dev gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  # signatures of downloaded updates
  libsodium-dev
  # desktop: X11 backend and its tests
  libx11-dev libxext-dev libxfixes-dev libxrandr-dev libxtst-dev libsm-dev libice-dev xvfb xauth
  # desktop: a real window manager and a real XEmbed tray for the tests of top-level windows
  openbox trayer
  # desktop: the session bus (tray items, notifications, the file chooser portal) and its tests
  libsystemd-dev dbus-daemon
  # opening addresses in the desktop's browser
  xdg-utils
  # the install test checks the desktop entry with desktop-file-validate
  desktop-file-utils
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
