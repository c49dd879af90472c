#!/usr/bin/env bash
# A throwaway PostgreSQL cluster in a temporary folder, reached only through a Unix socket.
# Sets PGHOST, PGPORT, PGUSER and PGDATABASE for the tests.

pg_cluster_start() {
  local bindir
  bindir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
  if [ -z "$bindir" ]; then
    echo "PostgreSQL non trovato: i test del server non possono girare" >&2
    return 1
  fi
  PG_TMP=$(mktemp -d /tmp/tavrin-pg.XXXXXX)
  chmod 755 "$PG_TMP"
  local run=()
  if [ "$(id -u)" -eq 0 ]; then
    chown postgres:postgres "$PG_TMP"
    run=(runuser -u postgres --)
    export PGUSER=postgres
  else
    export PGUSER=$(id -un)
  fi
  "${run[@]}" "$bindir/initdb" -D "$PG_TMP/data" -A trust -U "$PGUSER" -E UTF8 >"$PG_TMP/initdb.log" 2>&1 \
    || { cat "$PG_TMP/initdb.log" >&2; return 1; }
  # Members of the group tavrin_con_password must give a password (the tests of the password
  # prompt); every other role is trusted.
  "${run[@]}" sed -i '1i local all +tavrin_con_password scram-sha-256' "$PG_TMP/data/pg_hba.conf"
  "${run[@]}" "$bindir/pg_ctl" -D "$PG_TMP/data" -l "$PG_TMP/server.log" -w \
    -o "-k $PG_TMP -c listen_addresses='' -c fsync=off -c max_connections=200" start >/dev/null \
    || { cat "$PG_TMP/server.log" >&2; return 1; }
  PG_BINDIR=$bindir
  PG_RUN=("${run[@]}")
  export PGHOST=$PG_TMP PGPORT=5432 PGDATABASE=postgres
}

pg_cluster_stop() {
  if [ -n "${PG_TMP:-}" ] && [ -d "$PG_TMP/data" ]; then
    "${PG_RUN[@]}" "$PG_BINDIR/pg_ctl" -D "$PG_TMP/data" -m immediate stop >/dev/null 2>&1 || true
    rm -rf "$PG_TMP"
  fi
}
