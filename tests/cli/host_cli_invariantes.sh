#!/usr/bin/env bash
# The bordero's money holds whatever happens to the clerks' commands: two processes racing, a
# process killed at a random moment, a full disk. After each phase the database must keep its
# invariants; a refused command must leave every table byte for byte as it was.
# On a server (ENGINE servidor: a PostgreSQL database of its own, from libpq's environment; skipped
# without VELTA_TEST_PG=1) the same phases run but the file's own (read-only file, full disk).
# Usage: host_cli_invariantes.sh VELTA_HOST [ROUNDS [ENGINE]]
set -u
host=$1
rounds=${2:-12}
motor=${3:-embutido}
if [ "$motor" = servidor ] && [ "${VELTA_TEST_PG:-}" != 1 ]; then
    echo "sem servidor PostgreSQL (VELTA_TEST_PG=1 e as variáveis PG* da libpq): nada a fazer"
    exit 0
fi
. "$(dirname "$0")/cli_support.sh"

# The database a command works on: a file, or a database of the server.
onde() { if [ "$motor" = servidor ]; then echo "--server dbname=$1"; else echo "--db $1"; fi; }
# shellcheck disable=SC2046
sqlv() { "$host" sql $(onde "$1") "$2" | sed 1d; }
dump() {
    if [ "$motor" = servidor ]; then
        # A sequence hands out a number for good, also to a refused command (as Oracle's do): its
        # position is not the data's.
        pg_dump --data-only --no-owner "$1" 2>/dev/null |
            grep -v '^--\|^\\restrict\|^\\unrestrict\|pg_catalog.setval' | sort
    else
        sqlite3 "$1" .dump
    fi
}
# A copy of the database to recompute on, and its removal.
copia_de() {
    if [ "$motor" = servidor ]; then
        psql -qc "CREATE DATABASE ${1}_r TEMPLATE $1" postgres >/dev/null && echo "${1}_r"
    else
        cp "$1" "$work/recalculo.db" && rm -f "$work/recalculo.db-wal" "$work/recalculo.db-shm" && echo "$work/recalculo.db"
    fi
}
remove_copia() { [ "$motor" = servidor ] && psql -qc "DROP DATABASE IF EXISTS $1 WITH (FORCE)" postgres >/dev/null; true; }
if [ "$motor" = servidor ]; then
    db=velta_inv_$$
    psql -qc "CREATE DATABASE $db" postgres >/dev/null || fail "não foi possível criar o banco $db"
    trap 'psql -qc "DROP DATABASE IF EXISTS $db WITH (FORCE)" postgres >/dev/null; rm -rf "$work"' EXIT
fi

# Every invariant of the database in $1; prints the broken ones and fails when one is.
confere() {
    local base=$1 fase=$2 falhas=0
    local sem_bordero dup mov_sem mov_dif abertos
    # A title points at one bordero, and at one that exists.
    sem_bordero=$(sqlv "$base" "SELECT COUNT(1) FROM VELTA_FIN.TITULO_RECEBER T WHERE T.SEQUENCIAL_BORDERO IS NOT NULL AND NOT EXISTS (SELECT 1 FROM VELTA_FIN.BORDERO B WHERE B.SEQUENCIAL_BORDERO = T.SEQUENCIAL_BORDERO)")
    # One movement per released bordero, the one it links, worth its net; none for the others.
    dup=$(sqlv "$base" "SELECT COUNT(1) FROM VELTA_FIN.BORDERO B WHERE (SELECT COUNT(1) FROM VELTA_FIN.MOVIMENTO_BANCARIO M WHERE M.SEQUENCIAL_BORDERO = B.SEQUENCIAL_BORDERO) <> DECODE(B.SEQUENCIAL_MOVIMENTO_BANCARIO, NULL, 0, 1)")
    mov_sem=$(sqlv "$base" "SELECT COUNT(1) FROM VELTA_FIN.BORDERO B WHERE B.SEQUENCIAL_MOVIMENTO_BANCARIO IS NOT NULL AND (B.DATA_LIBERACAO_USUARIO IS NULL OR NOT EXISTS (SELECT 1 FROM VELTA_FIN.MOVIMENTO_BANCARIO M WHERE M.SEQUENCIAL_MOVIMENTO_BANCARIO = B.SEQUENCIAL_MOVIMENTO_BANCARIO AND M.SEQUENCIAL_BORDERO = B.SEQUENCIAL_BORDERO))")
    mov_dif=$(sqlv "$base" "SELECT COUNT(1) FROM VELTA_FIN.BORDERO B INNER JOIN VELTA_FIN.MOVIMENTO_BANCARIO M ON M.SEQUENCIAL_MOVIMENTO_BANCARIO = B.SEQUENCIAL_MOVIMENTO_BANCARIO WHERE ROUND(M.VALOR, 2) <> ROUND(B.VALOR_LIQUIDO, 2)")
    [ "$sem_bordero" = 0 ] || { echo "  [$fase] títulos em borderô inexistente: $sem_bordero" >&2; falhas=1; }
    [ "$dup" = 0 ] || { echo "  [$fase] borderôs com movimentos a mais ou a menos: $dup" >&2; falhas=1; }
    [ "$mov_sem" = 0 ] || { echo "  [$fase] liberações sem o seu movimento: $mov_sem" >&2; falhas=1; }
    [ "$mov_dif" = 0 ] || { echo "  [$fase] movimentos que diferem do líquido: $mov_dif" >&2; falhas=1; }
    # The unreleased borderos' stored money is what recomputing gives: recomputed on a copy, nothing
    # moves at cents.
    local copia money antes depois b
    copia=$(copia_de "$base") || fail "não foi possível copiar o banco para o recálculo"
    money="SELECT SEQUENCIAL_BORDERO, ROUND(VALOR_BRUTO,2), ROUND(VALOR_TARIFA,2), ROUND(VALOR_JUROS,2), ROUND(VALOR_LIQUIDO,2) FROM VELTA_FIN.BORDERO ORDER BY 1"
    antes=$(sqlv "$copia" "$money")
    abertos=$(sqlv "$copia" "SELECT SEQUENCIAL_BORDERO FROM VELTA_FIN.BORDERO WHERE SEQUENCIAL_MOVIMENTO_BANCARIO IS NULL AND CODIGO_EMPRESA = 1 ORDER BY 1")
    for b in $abertos; do
        # shellcheck disable=SC2046
        "$host" bordero totals $(onde "$copia") --id "$b" >/dev/null 2>"$work/err" || {
            echo "  [$fase] bordero totals --id $b falhou: $(cat "$work/err")" >&2
            falhas=1
        }
    done
    depois=$(sqlv "$copia" "$money")
    remove_copia "$copia"
    [ "$antes" = "$depois" ] || {
        echo "  [$fase] totais gravados diferem do recálculo:" >&2
        diff <(echo "$antes") <(echo "$depois") >&2
        falhas=1
    }
    [ "$falhas" = 0 ] || fail "invariantes quebrados depois de: $fase"
    echo "ok  $fase"
}

# The clerks' commands on company 1's borderos: attach and detach on factoring bordero 2 and bank
# bordero 1, recomputing, releasing and undoing. Some succeed, some are refused; none may break
# the invariants.
verbos=(
    "bordero attach --id 2 --title 050025-1"
    "bordero attach --id 2 --title 050028-1"
    "bordero attach --id 2 --title 050029-1"
    "bordero detach --id 2 --title 050025-1"
    "bordero detach --id 2 --title 050028-1"
    "bordero detach --id 2 --title 050006-1"
    "bordero attach --id 1 --title 050025-1"
    "bordero detach --id 1 --title 050005-1"
    "bordero totals --id 1"
    "bordero totals --id 2"
    "bordero release --id 2 --date 15/12/2026 --yes"
    "bordero undo --id 2 --yes"
    "bordero release --id 1 --date 15/12/2026 --yes"
    "bordero undo --id 1 --yes"
)
aleatorio() { echo "${verbos[RANDOM % ${#verbos[@]}]}"; }

# shellcheck disable=SC2046
run 0 init $(onde "$db") --demo
# shellcheck disable=SC2046
run 0 bordero undo $(onde "$db") --id 2 --yes
confere "$db" "demonstração"

# Races: two processes at once, each a random command.
for ((i = 0; i < rounds; i++)); do
    a=$(aleatorio)
    b=$(aleatorio)
    # shellcheck disable=SC2086
    "$host" $a $(onde "$db") >/dev/null 2>"$work/err1" </dev/null &
    p1=$!
    # shellcheck disable=SC2086
    "$host" $b $(onde "$db") >/dev/null 2>"$work/err2" </dev/null &
    p2=$!
    wait $p1 $p2
done
confere "$db" "$rounds corridas de dois processos"

# kill -9 at a random moment of a command (0 to 400 ms in).
for ((i = 0; i < rounds; i++)); do
    c=$(aleatorio)
    # shellcheck disable=SC2086
    "$host" $c $(onde "$db") >/dev/null 2>&1 </dev/null &
    p=$!
    sleep "0.$(printf '%03d' $((RANDOM % 400)))"
    kill -9 $p 2>/dev/null
    wait $p 2>/dev/null
done
confere "$db" "$rounds comandos mortos com kill -9"

# A refused command changes nothing: every table byte for byte. Borderos 1 and 2 open first, so
# that each refusal below is one whatever the races left.
# shellcheck disable=SC2046
for b in 1 2; do "$host" bordero undo $(onde "$db") --id $b --yes >/dev/null 2>&1; done
antes=$(dump "$db")
while IFS='|' read -r options; do
    # A server's user is its login: the other user's refusals are the file's to show.
    [ "$motor" = servidor ] && [[ "$options" == *--user* ]] && continue
    # shellcheck disable=SC2086
    "$host" $options $(onde "$db") >"$work/out" 2>"$work/err" </dev/null && fail "aceito: $options"
    [ "$(dump "$db")" = "$antes" ] || fail "recusado e mudou o banco: $options"
done <<'EOF'
bordero release --id 1 --date 09/12/2026 --yes
bordero release --id 1 --date 15/12/2026 --history 3 --yes
bordero release --id 2 --date 15/12/2026 --history 999 --yes
bordero undo --id 7 --yes
bordero delete --id 7 --yes
bordero attach --id 7 --title 050025-1
bordero attach --id 2 --title 050001-1
bordero new --date 15/12/2026 --portfolio 99 --factoring 1
bordero new --date 15/12/2026 --portfolio 1 --factoring 1 --fee 10000000000000
bordero new --date 15/12/2026 --portfolio 1 --factoring 1 --interest 1
bordero new --user OPERADOR --date 15/12/2026 --portfolio 1 --factoring 1 --fee 1,234.56
bordero delete --user OPERADOR --id 4 --yes
EOF
echo "ok  comandos recusados: banco idêntico"
[ "$motor" = servidor ] && exit 0

# A file the user may only read: looking works and writes nothing, every change is refused in
# Portuguese, and the file stays as it was.
leitura=$work/leitura.db
cp "$db" "$leitura"
chmod 444 "$leitura"
antes=$(sha256sum <"$leitura")
run_reader 0 bordero list --db "$leitura" --all
run_reader 0 bordero show --db "$leitura" --id 1
for ((i = 0; i < ${#verbos[@]}; i++)); do
    # shellcheck disable=SC2086
    run_reader 1 ${verbos[i]} --db "$leitura"
    grep -q 'ORA-\|std::' "$work/err" && fail "só leitura: mensagem crua em ${verbos[i]}: $(cat "$work/err")"
done
[ "$(sha256sum <"$leitura")" = "$antes" ] || fail "o arquivo somente leitura mudou"
confere "$leitura" "arquivo somente leitura, usuário sem direito de escrita"

# A full disk: the database on a small tmpfs with little room left. Every command either does all
# of its work or none of it.
cheio=$work/cheio
mkdir -p "$cheio"
if mount -t tmpfs -o size=4m tmpfs "$cheio" 2>/dev/null; then
    trap 'umount "$cheio" 2>/dev/null; rm -rf "$work"' EXIT
    cp "$db" "$cheio/velta.db"
    for sobra in 80 40 8; do
        rm -f "$cheio/enche"
        livre=$(df -k --output=avail "$cheio" | tail -1)
        [ "$livre" -gt "$sobra" ] && dd if=/dev/zero of="$cheio/enche" bs=1k count=$((livre - sobra)) status=none
        for ((i = 0; i < rounds / 2 + 1; i++)); do
            c=$(aleatorio)
            # shellcheck disable=SC2086
            "$host" $c --db "$cheio/velta.db" >/dev/null 2>"$work/err" </dev/null
            grep -q 'ORA-\|std::' "$work/err" && fail "disco cheio: mensagem crua em $c: $(cat "$work/err")"
        done
        rm -f "$cheio/enche"
        confere "$cheio/velta.db" "disco cheio (${sobra} KB livres)"
    done
    umount "$cheio"
else
    echo "tmpfs indisponível: a etapa do disco cheio não rodou" >&2
fi
exit 0
