#!/usr/bin/env bash
# Starts and stops the tests' own Firebird server: Debian's server binary
# with a private configuration, folder, lock folder and security database,
# listening on one port of localhost. Nothing of the system's server (its
# configuration, security database or service) is used or touched.
#
#   kovrin-test-server.sh start FOLDER PORT   prints "ready" once it listens
#   kovrin-test-server.sh stop FOLDER
#
# The security database knows SYSDBA (password "kovrin-sysdba") and the user
# KVTEST (password "kovrin-test").
set -euo pipefail

server=/usr/sbin/firebird
command="${1:-}"
root="${2:-}"
[ -n "$command" ] && [ -n "$root" ] || { echo "usage: $0 start|stop FOLDER [PORT]" >&2; exit 2; }

stop_server() {
  if [ -f "$root/server.pid" ]; then
    pid="$(cat "$root/server.pid")"
    if kill -0 "$pid" 2>/dev/null; then
      kill "$pid" 2>/dev/null || true
      for _ in $(seq 20); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
      kill -9 "$pid" 2>/dev/null || true
    fi
    rm -f "$root/server.pid"
  fi
}

case "$command" in
start)
  port="${3:-30555}"
  if [ ! -x "$server" ]; then
    echo "The Firebird server ($server) is missing: install firebird3.0-server (scripts/setup.sh)" >&2
    exit 1
  fi
  command -v isql-fb >/dev/null || { echo "isql-fb is missing: install firebird3.0-utils" >&2; exit 1; }
  stop_server
  mkdir -p "$root/lock"
  export LANG=C FIREBIRD_LOCK="$root/lock" FIREBIRD="$root"
  cp /etc/firebird/3.0/plugins.conf /etc/firebird/3.0/fbintl.conf "$root/"
  # The character sets' module is looked for under the root folder (a
  # linked folder is not taken).
  mkdir -p "$root/intl"
  cp /usr/lib/x86_64-linux-gnu/firebird/3.0/intl/libfbintl.so /etc/firebird/3.0/fbintl.conf "$root/intl/"
  if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
    echo "Port $port is taken (a test server left running?)" >&2
    exit 1
  fi
  # The server reads firebird.conf from FIREBIRD; the security database
  # named there serves every database of this server.
  cat >"$root/firebird.conf" <<CONF
RemoteServicePort = $port
SecurityDatabase = $root/security3.fdb
AuthServer = Srp
UserManager = Srp
WireCrypt = Enabled
ServerMode = Super
CONF
  if [ ! -f "$root/security3.fdb" ]; then
    echo "create database '$root/security3.fdb';" | isql-fb -q
    isql-fb -q -user SYSDBA -i /usr/share/firebird/3.0/security.sql "$root/security3.fdb"
    printf "%s\n" "create user SYSDBA password 'kovrin-sysdba' using plugin Srp;" \
      "create user KVTEST password 'kovrin-test' using plugin Srp;" "commit;" \
      | isql-fb -q -user SYSDBA "$root/security3.fdb"
  fi
  "$server" -p "$port" >"$root/server.log" 2>&1 </dev/null &
  echo $! >"$root/server.pid"
  # Ready once a client gets through with the test user.
  for _ in $(seq 100); do
    if ! kill -0 "$(cat "$root/server.pid")" 2>/dev/null; then
      echo "The test server stopped:" >&2; cat "$root/server.log" >&2; exit 1
    fi
    if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
      echo ready
      exit 0
    fi
    sleep 0.1
  done
  echo "The test server does not listen on port $port" >&2
  stop_server
  exit 1
  ;;
stop)
  stop_server
  ;;
*)
  echo "usage: $0 start|stop FOLDER [PORT]" >&2
  exit 2
  ;;
esac
