#!/usr/bin/env bash
# The installed `tidewatch` command: it lays out the user's program folder,
# keeps the user's files, and follows an upgraded executable.
#   launcher_test.sh <build folder>
set -euo pipefail
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
cmake --install "$1" --prefix "$root/usr" >/dev/null
program=$(find "$root/usr" -path '*/tidewatch/tidewatch' -type f)
home=$root/home
mkdir "$home"
folder=$home/.local/share/tidewatch

fail() { echo "FAIL: $*" >&2; exit 1; }
# A stand-in for the program that says which version runs, where and with what.
install_version() {
  printf '#!/bin/sh\necho "%s $(pwd) $*"\n' "$1" >"$program"
}
# The command as a user starts it: from elsewhere, with a clean environment.
run() {
  (cd / && env -i HOME="$home" PATH=/usr/bin:/bin ${xdg_data_home:+XDG_DATA_HOME=$xdg_data_home} \
    "$root/usr/bin/tidewatch" "$@")
}
expect_run() {  # expect_run <expected output> [arguments...]
  local want=$1 got
  shift
  got=$(run "$@")
  [ "$got" = "$want" ] || fail "expected '$want', got '$got'"
}

install_version v1
expect_run "v1 $folder -a b" -a b
for f in tidewatch help.txt db/FILE01.XML db/FILE15.XML db/welcome.htm db/image/bg.jpg db/image/button.gif; do
  [ -f "$folder/$f" ] || fail "$f was not laid out"
done
[ -d "$folder/news" ] || fail "no news folder"

echo mine >"$folder/db/FILE01.XML"
echo mine >"$folder/ReadState.ini"
echo mine >"$folder/news/news000101.txt"
rm "$folder/db/welcome.htm"
install_version v2
expect_run "v2 $folder "
for f in db/FILE01.XML ReadState.ini news/news000101.txt; do
  [ "$(cat "$folder/$f")" = mine ] || fail "the user's $f was overwritten"
done
[ -f "$folder/db/welcome.htm" ] || fail "a missing shipped file was not copied again"

xdg_data_home=$root/data expect_run "v2 $root/data/tidewatch "
xdg_data_home=relative expect_run "v2 $folder "
