#!/usr/bin/env bash
# scripts/setup while another package manager holds the lock: it says that it
# waits, waits, and goes on; it gives up after its bound with a reason; other
# apt errors end it at once. apt-get, dpkg-query and sudo are stubs here (the
# machine's own package manager is never touched): the stub apt-get fails as
# apt does while a lock file that this test holds is taken.
set -uo pipefail

setup=${1:?path of scripts/setup}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
lock="$work/lock"; : > "$lock"
calls="$work/calls"

cat > "$work/bin/dpkg-query" <<'STUB'
#!/bin/sh
echo "unknown ok not-installed"
STUB
cat > "$work/bin/sudo" <<'STUB'
#!/bin/sh
exec "$@"
STUB
cat > "$work/bin/apt-get" <<STUB
#!/bin/sh
if [ -n "\${STUB_APT_ERROR:-}" ]; then echo "error" >> "$calls"; echo "E: \$STUB_APT_ERROR"; exit 100; fi
if ! flock -n "$lock" true; then
  touch "$work/refused"
  echo "E: Could not get lock /var/lib/dpkg/lock-frontend. It is held by process 4242 (unattended-upgr)"
  echo "E: Unable to acquire the dpkg frontend lock (/var/lib/dpkg/lock-frontend), is another process using it?"
  exit 100
fi
echo "\$1" >> "$calls"
STUB
chmod +x "$work/bin/"*
export PATH="$work/bin:$PATH"

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Takes the lock for `seconds` in the background, as another apt run would.
hold_lock() {
  rm -f "$work/held"
  flock "$lock" sh -c "touch '$work/held'; exec sleep $1" &
  holder=$!
  while [ ! -e "$work/held" ]; do sleep 0.1; done
}

release_lock() {
  pkill -P $holder 2>/dev/null
  wait $holder 2>/dev/null
}

# 1. Busy until apt-get was refused once: waits, then updates and installs.
hold_lock 300
QV_SETUP_LOCK_WAIT=120 "$setup" > "$work/out" 2>&1 &
setup_pid=$!
while [ ! -e "$work/refused" ] && kill -0 $setup_pid 2>/dev/null; do sleep 0.2; done
sleep 1
release_lock
wait $setup_pid; status=$?
out=$(cat "$work/out")
[ $status -eq 0 ] || fail "setup ended with $status while waiting for the lock: $out"
grep -q "waiting for it to finish (up to 2 minutes)" <<<"$out" || fail "setup did not say that it waits: $out"
[ "$(tr '\n' ' ' < "$calls" 2>/dev/null)" = "update install " ] || fail "apt-get ran as: $(cat "$calls" 2>/dev/null)"

# 2. Busy for longer than the bound: gives up with the reason.
rm -f "$calls"
hold_lock 20
out=$(QV_SETUP_LOCK_WAIT=6 "$setup" 2>&1); status=$?
release_lock
[ $status -ne 0 ] || fail "setup succeeded although the lock stayed taken"
grep -q "stayed busy" <<<"$out" || fail "setup did not say why it gave up: $out"
[ ! -e "$calls" ] || fail "apt-get did something while the lock was taken"

# 3. Another apt error is not waited for.
out=$(STUB_APT_ERROR="Unable to locate package nothing-such" QV_SETUP_LOCK_WAIT=120 "$setup" 2>&1); status=$?
[ $status -ne 0 ] || fail "setup succeeded although apt-get failed"
[ "$(cat "$calls" 2>/dev/null)" = "error" ] || fail "apt-get was tried again after an error that is no lock"
grep -q "waiting" <<<"$out" && fail "setup said it waits on an error that is no lock: $out"

[ $failures -eq 0 ] && echo "setup lock test passed"
exit $failures
