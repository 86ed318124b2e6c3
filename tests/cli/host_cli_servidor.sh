#!/usr/bin/env bash
# The command line on a PostgreSQL server gives what it gives on the embedded database for the same demo
# data: the borderos, a bordero's whole life, the remittance file byte for byte (but the moment it is
# sent), the return import row for row; a refusal changes nothing on the server either.
# Usage: host_cli_servidor.sh VELTA_HOST (the server from libpq's environment; skipped without VELTA_TEST_PG=1)
set -uo pipefail
host=$1
if [ "${VELTA_TEST_PG:-}" != 1 ]; then
    echo "sem servidor PostgreSQL (VELTA_TEST_PG=1 e as variáveis PG* da libpq): nada a fazer"
    exit 0
fi
. "$(dirname "$0")/cli_support.sh"
export QT_QPA_PLATFORM=offscreen

base=velta_cli_$$
psql -qc "CREATE DATABASE $base" postgres >/dev/null || fail "não foi possível criar o banco $base"
trap 'psql -qc "DROP DATABASE IF EXISTS $base WITH (FORCE)" postgres >/dev/null; rm -rf "$work"' EXIT
srv="dbname=$base"

# both ARGS...: the command on each engine; their outputs in $work/emb and $work/srv.
both() {
    "$host" "$@" --db "$db" >"$work/emb" 2>"$work/emb.err"
    local e=$?
    "$host" "$@" --server "$srv" >"$work/srv" 2>"$work/srv.err"
    local s=$?
    cat "$work/emb.err" "$work/srv.err" >"$work/err"  # what fail shows
    : >"$work/out"
    [ "$e" = "$s" ] || fail "estado $e no embutido e $s no servidor: $* ($(cat "$work/emb.err" "$work/srv.err"))"
    return "$e"
}
same() {
    cmp -s "$work/emb" "$work/srv" || { diff "$work/emb" "$work/srv" | head -20 >&2; fail "saídas diferentes: $*"; }
}
# The rows only: pg_dump's comments and its \restrict key (new each run) are no data.
dump() { pg_dump --data-only --no-owner "$base" 2>/dev/null | grep -Ev '^(--|\\(un)?restrict )' | sort; }

run 0 init --db "$db" --demo
run 0 init --server "$srv" --demo
run 1 init --server "$srv" --demo
grep -q "não está vazio" "$work/err" || fail "init num banco com tabelas não foi recusado pelo motivo certo"
run 2 batches --server "postgresql://velta:segredo@localhost/$base"
grep -q "senha não vai na linha de comando" "$work/err" || fail "a senha no endereço não foi recusada"

# The same demo data: every bordero as the screen shows it, every batch.
both bordero list --all --json || fail "bordero list"
same "bordero list"
for id in $(python3 -c 'import json,sys; print(" ".join(str(b["SEQUENCIAL_BORDERO"]) for b in json.load(open(sys.argv[1]))))' "$work/emb"); do
    both bordero show --id "$id" --json || fail "bordero show $id"
    same "bordero show $id"
done
both batches --json || fail "batches"
same batches

# A bordero's life: new, attach, totals, release, undo.
both bordero new --date 15/12/2026 --portfolio 1 --factoring 1 --fee 10,50 --json || fail "bordero new"
same "bordero new"
novo=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))[0]["SEQUENCIAL_BORDERO"])' "$work/emb")
for t in 050025-1 050028-1; do
    both bordero attach --id "$novo" --title "$t" --json || fail "attach $t"
    same "attach $t"
done
both bordero totals --id "$novo" --json || fail totals
same totals
both bordero release --id "$novo" --date 16/12/2026 --history 6 --bank 237 --account 1 --accounting-account 21102 \
    --yes --json || fail release
# The release stamps the moment it was made: the rest must agree.
for f in emb srv; do sed -E 's/"DATA_LIBERACAO_USUARIO":"[^"]*"//' "$work/$f" >"$work/$f.x" && mv "$work/$f.x" "$work/$f"; done
same release

# A refusal leaves every row as it was: a released bordero is not deleted.
antes=$(dump)
"$host" bordero delete --id "$novo" --yes --server "$srv" >"$work/out" 2>"$work/err" && fail "apagou um borderô liberado"
[ -s "$work/out" ] && fail "a recusa escreveu na saída"
[ "$(dump)" = "$antes" ] || fail "a recusa mudou o banco do servidor"
both bordero undo --id "$novo" --yes --json || fail undo
same undo

# The remittance: header (but the time it was sent, positions 30-35) and trailer byte for byte; the checks
# come in each engine's fetch order (the item query has no ORDER BY), so every detail line is compared
# apart from its line number, and each file must number its details by their lines. Then the return.
run 0 remessa --batch 3 --db "$db" --out "$work/E.REM"
run 0 remessa --batch 3 --server "$srv" --out "$work/S.REM"
python3 - "$work/E.REM" "$work/S.REM" >"$work/err" 2>&1 <<'PY' || fail "as remessas diferem"
import sys
def lines(path):
    data = open(path, "rb").read()
    if not data.endswith(b"\r\n"):
        sys.exit(path + ": a última linha não termina em CR LF")
    return data[:-2].split(b"\r\n")
emb, srv = lines(sys.argv[1]), lines(sys.argv[2])
if len(emb) != len(srv) or len(emb) < 2:
    sys.exit("linhas: %d no embutido, %d no servidor" % (len(emb), len(srv)))
if emb[0][:29] + emb[0][35:] != srv[0][:29] + srv[0][35:]:
    sys.exit("cabeçalhos diferentes")
if emb[-1] != srv[-1]:
    sys.exit("registros finais diferentes")
for name, f in (("embutido", emb), ("servidor", srv)):
    for n, line in enumerate(f[1:-1], start=2):
        if line[180:190] != b"%010d" % n:
            sys.exit("%s: a linha %d tem SEQUENCIAL_LINHA %s" % (name, n, line[180:190].decode()))
detail = lambda f: sorted(line[:180] + line[190:] for line in f[1:-1])
if detail(emb) != detail(srv):
    sys.exit("os cheques diferem")
PY
retorno=$(dirname "$db")/retornos/CUST2.RET
[ -f "$retorno" ] || fail "o banco de demonstração não deixou o retorno do lote 2"
both retorno --account 1 --file "$retorno" --json || fail "retorno"
same retorno
both retorno --account 1 --file "$retorno" && fail "o mesmo retorno foi importado duas vezes"
# The tour on each: the same batch sent, the same checks confirmed by the bank's return.
both tour || fail "tour"
for f in emb srv; do
    grep -E "^Enviando o lote|^Lote [0-9]+ enviado|cheque\(s\) confirmado\(s\)$" "$work/$f" |
        sed -E 's/ de .*: / /' >"$work/$f.tour"
done
[ -s "$work/emb.tour" ] || fail "o roteiro não enviou nem importou nada: $(cat "$work/emb")"
cmp -s "$work/emb.tour" "$work/srv.tour" || { diff "$work/emb.tour" "$work/srv.tour" >&2; fail "os roteiros diferem"; }
echo "ok: o servidor dá o que o banco embutido dá"
