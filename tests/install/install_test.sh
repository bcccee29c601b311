#!/usr/bin/env bash
# Installs the build into a temporary prefix as the README has it (cmake --install --strip) and
# checks what arrives: the translator alone among the programs, stripped; a desktop entry that
# starts it by its installed path (escaped by the Desktop Entry rules) and passes
# desktop-file-validate (when that is installed); the program icon in the hicolor theme at each
# size the program draws. When run by the superuser, the installation runs as an ordinary user,
# who may read the build tree but not write it.
#   install_test.sh <cmake> <build dir> <strip> <built translator> <icon folder> <desktop folder>
# (the desktop folder holds the desktop entry's template and the script that writes it).
set -euo pipefail

cmake=$1 build=$2 strip=$3 translator=$4 icons=$5 desktop=$6
sizes=(16 24 32 48 256)
failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A blank in the prefix, and the characters the desktop entry's Exec rules reserve: the entry
# must keep the path one argument, unread by any shell, with no field code in it.
prefix="$work/installed programs \$HOME \`id\` \"q\" 100%"

as_nobody=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
install_command=("$cmake" --install "$build" --prefix "$prefix" --strip)
if [ "$(id -u)" -eq 0 ] && "${as_nobody[@]}" test -r "$build/cmake_install.cmake" -a -r "$icons"; then
  chmod 0755 "$work"
  mkdir "$prefix" && chown nobody: "$prefix"
  install_command=("${as_nobody[@]}" "${install_command[@]}")
  # CMake's own list of the installed files, written into the build tree last, is the one write
  # there that such a user cannot make.
  allowed_error="$build/install_manifest.txt"
else
  echo "installing as $(id -un): the build tree is writable for this installation"
  allowed_error=
fi
if ! "${install_command[@]}" >"$work/install.log" 2>&1; then
  if [ -z "$allowed_error" ] || [ "$(grep -c 'CMake Error' "$work/install.log")" -ne 1 ] ||
    ! grep -A3 'CMake Error' "$work/install.log" | grep -qF "$allowed_error"; then
    fail "cmake --install failed"
  fi
fi

expected=("bin/lingvaro" "share/applications/lingvaro.desktop")
for size in "${sizes[@]}"; do
  expected+=("share/icons/hicolor/${size}x${size}/apps/lingvaro.png")
done
actual=$(cd "$prefix" && find . -type f | sed 's|^\./||' | sort)
wanted=$(printf '%s\n' "${expected[@]}" | sort)
if [ "$actual" != "$wanted" ]; then
  fail "installed files differ from the expected ones:"
  diff <(echo "$wanted") <(echo "$actual") >&2 || true
fi

# Stripped: exactly as large as the built translator once stripped.
if [ -f "$prefix/bin/lingvaro" ]; then
  cp "$translator" "$work/stripped"
  "$strip" "$work/stripped"
  installed_size=$(stat -c %s "$prefix/bin/lingvaro")
  stripped_size=$(stat -c %s "$work/stripped")
  if [ "$installed_size" -ne "$stripped_size" ]; then
    fail "bin/lingvaro has $installed_size bytes, stripped it has $stripped_size"
  fi
  [ -x "$prefix/bin/lingvaro" ] || fail "bin/lingvaro is not executable"
fi

# The entry holds the line `exec_line` and passes desktop-file-validate.
check_entry() {
  local entry=$1 exec_line=$2 report
  grep -qxF "$exec_line" "$entry" || fail "the desktop entry $entry lacks the line $exec_line"
  if command -v desktop-file-validate >/dev/null; then
    if ! report=$(desktop-file-validate "$entry" 2>&1) || [ -n "$report" ]; then
      fail "desktop-file-validate: $report"
    fi
  else
    echo "desktop-file-validate is not installed (tools/setup.sh installs it): not run"
  fi
}

# Quoted, with '$', '`' and '"' escaped inside the quotes, '%' doubled, and then every backslash
# doubled as in any desktop-entry string.
entry="$prefix/share/applications/lingvaro.desktop"
if [ -f "$entry" ]; then
  # shellcheck disable=SC2016 # the '$' and '`' are the entry's, not to be expanded
  check_entry "$entry" \
    "Exec=\"$work/installed programs "'\\$HOME \\`id\\` \\"q\\" 100%%/bin/lingvaro"'
fi

# CMake installs into no folder with a backslash in its name, but the entry's script alone shows
# how a backslash and a tab are written: '\\' inside the quotes, each backslash doubled again,
# and the tab as \t.
odd_prefix="$work/odd "'back\slash'$'\t''tab'
if "$cmake" -DCMAKE_INSTALL_PREFIX="$odd_prefix" -DLINGVARO_INSTALL_BINDIR=bin \
  -DLINGVARO_INSTALL_APPLICATIONS_DIR="$work/odd entry" \
  -DLINGVARO_DESKTOP_ENTRY_TEMPLATE="$desktop/lingvaro.desktop.in" \
  -P "$desktop/install_desktop_entry.cmake" >>"$work/install.log" 2>&1; then
  check_entry "$work/odd entry/lingvaro.desktop" \
    "Exec=\"$work/odd "'back\\\\slash\ttab/bin/lingvaro"'
else
  fail "the desktop entry's script failed for the prefix $odd_prefix"
fi

for size in "${sizes[@]}"; do
  icon="$prefix/share/icons/hicolor/${size}x${size}/apps/lingvaro.png"
  [ -f "$icon" ] || continue
  cmp -s "$icon" "$icons/lingvaro-$size.png" || fail "$icon is not the drawn icon of $size pixels"
  # The PNG header's width and height, big-endian at bytes 16 and 20.
  read -r width height < <(od -An -tu1 -j16 -N8 "$icon" |
    awk '{ print $1*16777216 + $2*65536 + $3*256 + $4, $5*16777216 + $6*65536 + $7*256 + $8 }')
  [ "$width" = "$size" ] && [ "$height" = "$size" ] ||
    fail "$icon is $width x $height pixels, not $size"
done

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed; the installation's log:" >&2
  cat "$work/install.log" >&2
  exit 1
fi
echo "installed and checked in $prefix"
