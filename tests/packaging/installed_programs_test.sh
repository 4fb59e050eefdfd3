#!/usr/bin/env bash
# Installs the build into a temporary prefix and runs the installed programs
# from a folder outside the repository, with nothing telling them where the
# repository is: the simulator checks the installed content, the game plays
# its opening on the installed content and seed data, and the server starts
# with the sample config and answers its health endpoint.
#   installed_programs_test.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/starsquad-install.XXXXXX")
server_pid=""
cleanup() {
  if [ -n "$server_pid" ]; then kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" > "$work/install.log" || { cat "$work/install.log"; fail "cmake --install"; }
for program in starsquad starsquad-sim starsquad-server starsquad-admin; do
  [ -x "$prefix/bin/$program" ] || fail "bin/$program was not installed"
done
data=$prefix/share/starsquad
for item in Prefabs seed sounds server.conf; do
  [ -e "$data/$item" ] || fail "share/starsquad/$item was not installed"
done
ls "$data"/sounds/*.wav > /dev/null || fail "no sound clips in share/starsquad/sounds"
[ -e "$prefix/lib/systemd/system/starsquad-server.service" ] || fail "the systemd unit was not installed"

# Outside the repository, with no hint of it in the environment.
mkdir "$work/elsewhere"
cd "$work/elsewhere"
run() { env -u STARSQUAD_SOURCE_DIR ASAN_OPTIONS=detect_leaks=0 "$@"; }

run "$prefix/bin/starsquad-sim" --check > "$work/check.out" 2>&1 || { cat "$work/check.out"; fail "installed starsquad-sim --check"; }
# It read the installed copy: a broken installed file is reported there.
settings=$data/Prefabs/Settings/GameSettings.json
cp "$settings" "$work/GameSettings.json"
echo '{' > "$settings"
if run "$prefix/bin/starsquad-sim" --check > "$work/broken.out" 2>&1; then
  fail "starsquad-sim --check passed on a broken installed content file"
fi
grep -q "$data/Prefabs" "$work/broken.out" || { cat "$work/broken.out"; fail "the broken installed file is not named"; }
cp "$work/GameSettings.json" "$settings"

printf '%s\n' 'wait-text "Commander, your ship is under attack!"' > "$work/opening.script"
run STARSQUAD_SEED=7 "$prefix/bin/starsquad" --headless --script "$work/opening.script" --data-dir "$work/game" \
  > "$work/game.out" 2>&1 || { tail -30 "$work/game.out"; fail "the installed game did not reach its opening"; }
if grep -q "no seed data" "$work/game.out"; then fail "the installed game found no seed data"; fi

# The server, with the sample config (this run's own addresses and files on top).
# Its output file exists before it starts: the loop below reads it at once.
: > "$work/server.out"
env -u STARSQUAD_SOURCE_DIR ASAN_OPTIONS=detect_leaks=0 "$prefix/bin/starsquad-server" --config "$data/server.conf" --listen 127.0.0.1:0 --metrics 127.0.0.1:0 \
  --db "sqlite:$work/server.db" --seed "$data/seed" > "$work/server.out" 2>&1 &
server_pid=$!  # env runs the server in its own place, so this is the server's id
port=""
for _ in $(seq 1 200); do
  port=$(sed -n 's/^metrics on 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$work/server.out")
  [ -n "$port" ] && break
  kill -0 "$server_pid" 2>/dev/null || { cat "$work/server.out"; fail "the installed server stopped"; }
  sleep 0.1
done
[ -n "$port" ] || { cat "$work/server.out"; fail "the installed server did not start within 20 s"; }
exec 3<> "/dev/tcp/127.0.0.1/$port"
printf 'GET /health HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n' >&3
health=$(timeout 10 cat <&3)
exec 3<&-
echo "$health" | head -1 | grep -q " 200 " || { echo "$health"; fail "/health did not answer 200"; }
kill "$server_pid"
wait "$server_pid" || { tail -20 "$work/server.out"; fail "the installed server did not stop cleanly"; }
server_pid=""
run "$prefix/bin/starsquad-admin" --db "sqlite:$work/server.db" balance show > "$work/balance.out" 2>&1 ||
  { cat "$work/balance.out"; fail "installed starsquad-admin balance show"; }
[ -s "$work/balance.out" ] || fail "the installed server's database has no seeded balance"
