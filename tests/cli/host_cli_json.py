#!/usr/bin/env python3
# Every command's JSON against a table of its keys and kinds (one table per command and title), read by
# a strict JSON parser, on a demo database whose texts hold tabs, line breaks, NUL, quotes, backslashes,
# U+2028 and emoji: each text comes back exactly as stored. Money keeps its two places (or is a text
# with --json-money-as-text), the titles' check box is a boolean, a batch whose checks add up past 10^13
# prints, and an infinity the database holds stops every printout, JSON or table, with its message.
# Usage: host_cli_json.py PATH/TO/velta-host
import atexit
import datetime
import decimal
import json
import os
import re
import shutil
import sqlite3
import subprocess
import sys
import tempfile

host = sys.argv[1]
work = tempfile.mkdtemp()
atexit.register(shutil.rmtree, work, True)
env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
env.pop("DISPLAY", None)
env.pop("WAYLAND_DISPLAY", None)
db = os.path.join(work, "velta.db")

# What a text may hold: every JSON escape, NUL, separators JavaScript once refused, a character beyond
# the BMP, blanks at both ends. TEXTO fits 22 characters, CURTO 7 (for the short columns).
TEXTO = " a\tb\nc\r\nd\0e\"f'g\\h/i\u2028j\u2029\U0001F600 "
CURTO = "\t\0\"\\\u2028\U0001F600\n"
# Through argv (no NUL): typed into the screen's edits, or a formula's text.
DIGITADO = "a\tb \"c\" d\\e/f\u2028g\U0001F600 "


def fail(msg, p=None):
    print("FALHOU: " + msg, file=sys.stderr)
    if p is not None:
        print("--- stdout\n" + p.stdout.decode("utf-8", "replace"), file=sys.stderr)
        print("--- stderr\n" + p.stderr.decode("utf-8", "replace"), file=sys.stderr)
    sys.exit(1)


def run(status, *args):
    p = subprocess.run([host, *args], capture_output=True, env=env, timeout=120)
    if p.returncode != status:
        fail("estado %d (esperava %d) de: %s" % (p.returncode, status, " ".join(args)), p)
    return p


def recusa_constante(nome):
    raise ValueError("não é JSON: " + nome)


def sem_repetir(pares):
    chaves = [k for k, _ in pares]
    if len(chaves) != len(set(chaves)):
        raise ValueError("chave repetida: %r" % chaves)
    return dict(pares)


def documento(p):
    """stdout as one strict JSON document (no NaN/Infinity, no repeated key), then a line break."""
    texto = p.stdout.decode("utf-8")  # not UTF-8: fails here
    if not texto.endswith("\n"):
        fail("sem a quebra de linha final", p)
    try:
        return json.loads(texto, parse_float=decimal.Decimal, parse_constant=recusa_constante,
                          object_pairs_hook=sem_repetir)
    except ValueError as e:
        fail("não é um documento JSON: %s" % e, p)


# Kinds: I integer, N number, M money, T text, D date, H date-time, B flag. Every value may be null.
DATA = re.compile(r"\d{4}-\d\d-\d\d")
DATA_HORA = re.compile(r"(\d{4}-\d\d-\d\d)T\d\d:\d\d:\d\d(\.\d{3})?(Z|[+-]\d\d:\d\d)")
MOEDA_TEXTO = re.compile(r"-?\d+\.\d\d")


def do_tipo(tipo, v, moeda_texto):
    if tipo == "I":
        return type(v) is int
    if tipo == "N":
        return type(v) in (int, decimal.Decimal)
    if tipo == "M":
        if moeda_texto:
            return type(v) is str and MOEDA_TEXTO.fullmatch(v) is not None
        return type(v) is decimal.Decimal and v.as_tuple().exponent == -2
    if tipo == "T":
        return type(v) is str
    if tipo == "B":
        return type(v) is bool
    if tipo in ("D", "H"):
        m = (DATA if tipo == "D" else DATA_HORA).fullmatch(v) if type(v) is str else None
        if not m:
            return False
        datetime.date.fromisoformat(m.group(0)[:10])
        return True
    raise AssertionError(tipo)


def tabela(*colunas):
    return [tuple(c.split(":")) for c in colunas]


SQL = tabela("SEQUENCIAL_CHEQUE_PRE:I", "NOME_EMITENTE:T", "NUMERO_CONTA:T", "CODIGO_BARRA:T", "VALOR:N",
             "VENCIMENTO:H")
SQL_ALTERACAO = tabela("LINHAS_AFETADAS:I")
LOTES = tabela("ID_CUSTODIA_CHEQUE:I", "DATA:D", "SEQUENCIAL_CONTA_CORRENTE:I", "SITUACAO:T", "ARQUIVO:T",
               "DATA_ENVIO:H", "USUARIO_ENVIO:T", "CODIGO_BANCO:I", "CODIGO_AGENCIA:I", "NUMERO_CONTA:I",
               "CONTA:T", "REMESSA_CUSTODIA_CHEQUE:I", "EMPRESA:T", "VALOR_TOTAL:M")
VERIFICAR = tabela("ITEM:I", "CMC7:T", "DOCUMENTO:T", "MOTIVO:T")
RETORNO = tabela("CUSTODIA:I", "ID_CUSTODIA_CHEQUE_ITEM:I", "CODIGO_BANCO:I", "CODIGO_AGENCIA:I",
                 "NUMERO_CONTA:T", "NUMERO_CHEQUE:I", "VALOR:M", "VENCIMENTO:D", "SITUACAO:T")
BORDEROS = tabela("CODIGO_EMPRESA:I", "SEQUENCIAL_BORDERO:I", "DATA:D", "TIPO_ENTIDADE:T", "NEGOCIADO:T",
                  "PRODUTO_FINANCEIRO:T", "NUMERO_BORDERO_BANCO:T")
BORDERO = tabela("SEQUENCIAL_BORDERO:I", "CODIGO_EMPRESA:I", "DATA:D", "TIPO_ENTIDADE:T", "NEGOCIADO:T",
                 "CODIGO_CARTEIRA:I", "NUMERO_BORDERO_BANCO:T", "CODIGO_BANCO:I", "SEQUENCIAL_CONTA_CORRENTE:I",
                 "NUMERO_CONTA:I", "PRODUTO_FINANCEIRO:T", "CODIGO_FACTORING:I", "TAXA:M", "CUSTO_REGISTRO:M",
                 "VALOR_BRUTO:M", "VALOR_JUROS:M", "VALOR_TARIFA:M", "RECOMPRA:M", "OUTRAS_TAXAS:M",
                 "JUSTIFICATIVA:T", "VALOR_LIQUIDO:M", "CODIGO_BANCO_MOVIMENTO:I", "NUMERO_CONTA_MOVIMENTO:I",
                 "CODIGO_HISTORICO:I", "CONTA_CONTABIL_MOVIMENTO:T", "CODIGO_OBJETO_CUSTO:I",
                 "DATA_LIBERACAO_MOVIMENTO:D", "SEQUENCIAL_MOVIMENTO_BANCARIO:I", "USUARIO_LIBERACAO:T",
                 "DATA_LIBERACAO_USUARIO:H")
TITULOS = tabela("SELECAO:B", "NUMERO_REMESSA:I", "CODIGO_ESPECIE:T", "NUMERO_TITULO:T",
                 "SEQUENCIAL_TITULO_RECEBER:I", "CODIGO_CLIENTE:I", "DESCRICAO_TITULO:T", "CODIGO_EMPENHO:I",
                 "VALOR:M", "CODIGO_EMPRESA:I", "DATA_REMESSA:D", "DATA_VENCIMENTO:D", "ANTECIPACAO_DIAS_UTEIS:I",
                 "VALOR_JUROS:M", "VALOR_LIQUIDO:M", "USUARIO_RETORNO_CARTEIRA:T", "DATA_RETORNO_CARTEIRA:D")
TOTAIS_SHOW = tabela("VALOR_TOTAL:M", "QTDE:I")
TOTAIS_TITULOS = tabela("QTD_TITULOS:I", "VALOR_BRUTO:M", "VALOR_LIQUIDO:M")
JUROS = tabela("SEQUENCIAL_TITULO_RECEBER:I", "NUMERO_TITULO:T", "VALOR:M", "DATA_BAIXA:D",
               "ANTECIPACAO_DIAS_UTEIS:I", "VALOR_CDI:N", "VALOR_JUROS:M")
TOTAIS = tabela("QTD_TITULOS:I", "VALOR_BRUTO:M", "VALOR_TARIFA:M", "VALOR_JUROS:M", "RECOMPRA:M",
                "OUTRAS_TAXAS:M", "TAXA:M", "CUSTO_REGISTRO:M", "VALOR_LIQUIDO:M")

# The keys each table printed with a value at least once: a kind is only checked on values.
vistos = {}


def confere(nome, esquema, linhas, moeda_texto=False):
    if type(linhas) is not list:
        fail("%s: não é uma lista: %r" % (nome, linhas))
    chaves = [k for k, _ in esquema]
    for i, linha in enumerate(linhas):
        if type(linha) is not dict or list(linha) != chaves:
            fail("%s, linha %d: chaves %r, esperava %r" % (nome, i, list(linha), chaves))
        for chave, tipo in esquema:
            v = linha[chave]
            if v is None:
                continue
            vistos.setdefault(id(esquema), set()).add(chave)
            if not do_tipo(tipo, v, moeda_texto):
                fail("%s, linha %d: %s = %r não é do tipo %s" % (nome, i, chave, v, tipo))
    return linhas


def confere_objeto(nome, tabelas, d, moeda_texto=False):
    if type(d) is not dict or list(d) != [t for t, _ in tabelas]:
        fail("%s: tabelas %r, esperava %r" % (nome, list(d) if type(d) is dict else d, [t for t, _ in tabelas]))
    for titulo, esquema in tabelas:
        confere(nome + " " + titulo, esquema, d[titulo], moeda_texto)
    return d


def igual(nome, obtido, esperado):
    if obtido != esperado:
        fail("%s: %r, esperava %r" % (nome, obtido, esperado))


# Both forms of money for a command that only reads: the same rows, money as numbers or as texts.
def duas_formas(nome, args, confere_doc):
    d = confere_doc(documento(run(0, *args, "--json")), False)
    t = confere_doc(documento(run(0, *args, "--json", "--json-money-as-text")), True)
    igual(nome + " com --json-money-as-text", json.dumps(t, default=str), json.dumps(d, default=str))
    return d


run(0, "init", "--db", db, "--demo")
p = run(2, "batches", "--db", db, "--json-money-as-text")
if "--json-money-as-text vale só com --json" not in p.stderr.decode("utf-8") or p.stdout:
    fail("--json-money-as-text sem --json", p)

# The texts, stored as another program would store them.
con = sqlite3.connect(db)
cur = con.cursor()
cur.execute("UPDATE CONTA_CORRENTE SET NOME = ? WHERE SEQUENCIAL_CONTA_CORRENTE = 7", (TEXTO,))
cur.execute("UPDATE EMPRESA SET RAZAO_SOCIAL = ? WHERE CODIGO_EMPRESA = 3", (TEXTO,))
cur.execute("UPDATE CUSTODIA_CHEQUE SET ARQUIVO = ?, USUARIO_ENVIO = ? WHERE ID_CUSTODIA_CHEQUE = 5",
            (TEXTO, TEXTO))
# Batch 4's refused checks: item 17's magnetic line, item 18's issuer document, as stored.
cur.execute("UPDATE CHEQUE_PRE SET CODIGO_BARRA = ? WHERE SEQUENCIAL_CHEQUE_PRE = "
            "(SELECT SEQUENCIAL_CHEQUE_PRE FROM CUSTODIA_CHEQUE_ITEM WHERE ID_CUSTODIA_CHEQUE_ITEM = 17)", (TEXTO,))
cur.execute("UPDATE CLIENTE SET CGC = ? WHERE CODIGO_CLIENTE = (SELECT P.CODIGO_CLIENTE_EMITENTE FROM CHEQUE_PRE P "
            "JOIN CUSTODIA_CHEQUE_ITEM I ON I.SEQUENCIAL_CHEQUE_PRE = P.SEQUENCIAL_CHEQUE_PRE "
            "WHERE I.ID_CUSTODIA_CHEQUE_ITEM = 18)", (CURTO,))
# Sent batch 2, whose return the demo left: its checks' account numbers.
cur.execute("UPDATE CHEQUE_PRE SET NUMERO_CONTA = ? WHERE SEQUENCIAL_CHEQUE_PRE IN "
            "(SELECT SEQUENCIAL_CHEQUE_PRE FROM CUSTODIA_CHEQUE_ITEM WHERE ID_CUSTODIA_CHEQUE = 2)", (CURTO,))
# Bordero 1 (bank 237): the bank's name, its number at the bank, its justification, a title's debtor.
cur.execute("UPDATE BANCO SET NOME = ? WHERE CODIGO_BANCO = 237", (TEXTO,))
cur.execute("UPDATE BORDERO SET NUMERO_BORDERO_BANCO = ?, JUSTIFICATIVA = ? WHERE SEQUENCIAL_BORDERO = 1",
            (CURTO, TEXTO))
cur.execute("UPDATE CLIENTE SET RAZAO_SOCIAL = ? WHERE CODIGO_CLIENTE = "
            "(SELECT CODIGO_CLIENTE FROM TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = 1)", (TEXTO,))
# Batch 6's checks add up to 12.000.000.000.000,00 (two of 6 trillion), batch 7's to the largest amount
# a check holds.
for lote, valores in ((6, ("6000000000000", "6000000000000")), (7, ("9999999999999.99",))):
    itens = [r[0] for r in cur.execute("SELECT ID_CUSTODIA_CHEQUE_ITEM FROM CUSTODIA_CHEQUE_ITEM "
                                       "WHERE ID_CUSTODIA_CHEQUE = ? ORDER BY 1", (lote,))]
    cur.execute("DELETE FROM CUSTODIA_CHEQUE_ITEM WHERE ID_CUSTODIA_CHEQUE = ? AND ID_CUSTODIA_CHEQUE_ITEM > ?",
                (lote, itens[len(valores) - 1]))
    for item, valor in zip(itens, valores):
        cur.execute("UPDATE CHEQUE_PRE SET VALOR = CAST(? AS REAL) WHERE SEQUENCIAL_CHEQUE_PRE = "
                    "(SELECT SEQUENCIAL_CHEQUE_PRE FROM CUSTODIA_CHEQUE_ITEM WHERE ID_CUSTODIA_CHEQUE_ITEM = ?)",
                    (valor, item))
con.commit()
con.close()

# sql: the columns' own types, amounts plain numbers, dates date-times.
consulta = ("SELECT SEQUENCIAL_CHEQUE_PRE, NOME_EMITENTE, NUMERO_CONTA, CODIGO_BARRA, VALOR, VENCIMENTO "
            "FROM VELTA_FIN.CHEQUE_PRE ORDER BY SEQUENCIAL_CHEQUE_PRE")
d = duas_formas("sql", ("sql", "--db", db, consulta), lambda d, m: confere("sql", SQL, d, m))
igual("sql: contas do lote 2", sum(1 for r in d if r["NUMERO_CONTA"] == CURTO), 6)
igual("sql: CMC-7 do item 17", sum(1 for r in d if r["CODIGO_BARRA"] == TEXTO), 1)
confere("sql de alteração", SQL_ALTERACAO,
        documento(run(0, "sql", "--db", db, "--json", "UPDATE VELTA_FIN.BANCO SET NOME = NOME WHERE CODIGO_BANCO = 237")))

# batches, pending and sent.
d = duas_formas("batches", ("batches", "--db", db), lambda d, m: confere("batches", LOTES, d, m))
lote = {r["ID_CUSTODIA_CHEQUE"]: r for r in d}
igual("batches: lote 6", lote[6]["VALOR_TOTAL"], decimal.Decimal("12000000000000.00"))
igual("batches: lote 7", (lote[7]["VALOR_TOTAL"], lote[7]["CONTA"]), (decimal.Decimal("9999999999999.99"), TEXTO))
igual("batches: empresa do lote 4", lote[4]["EMPRESA"], TEXTO)
t = documento(run(0, "batches", "--db", db, "--json", "--json-money-as-text"))
igual("batches --json-money-as-text: lote 6", [r["VALOR_TOTAL"] for r in t if r["ID_CUSTODIA_CHEQUE"] == 6],
      ["12000000000000.00"])
tabela_lotes = run(0, "batches", "--db", db).stdout.decode("utf-8")
for valor in ("12.000.000.000.000,00", "9.999.999.999.999,99"):
    if valor not in tabela_lotes:
        fail("batches sem " + valor)
d = duas_formas("batches --sent", ("batches", "--db", db, "--sent"),
                lambda d, m: confere("batches --sent", LOTES, d, m))
igual("batches --sent: lote 5", [(r["ARQUIVO"], r["USUARIO_ENVIO"]) for r in d if r["ID_CUSTODIA_CHEQUE"] == 5],
      [(TEXTO, TEXTO)])

# verificar: the refused checks as stored, a missing document null.
for extra in ((), ("--json-money-as-text",)):
    d = confere("verificar", VERIFICAR, documento(run(1, "verificar", "--db", db, "--batch", "4", "--json", *extra)))
    item = {r["ITEM"]: r for r in d}
    igual("verificar: item 17", (item[17]["CMC7"], item[17]["DOCUMENTO"]), (TEXTO, None))
    igual("verificar: item 18", item[18]["DOCUMENTO"], CURTO)
igual("verificar de um lote bom", documento(run(0, "verificar", "--db", db, "--batch", "3", "--json")), [])

# retorno: on copies of the database, one for each form of money.
retorno = os.path.join(work, "retornos", "CUST2.RET")
for extra in ((), ("--json-money-as-text",)):
    copia = os.path.join(work, "retorno%d.db" % len(extra))
    shutil.copy(db, copia)
    d = confere("retorno", RETORNO, documento(run(0, "retorno", "--db", copia, "--account", "1", "--file", retorno,
                                                  "--json", *extra)), bool(extra))
    igual("retorno: contas", [r["NUMERO_CONTA"] for r in d], [CURTO] * 6)

# bordero: the verbs that look, then those that change, each table by its own key table.
d = duas_formas("bordero list", ("bordero", "list", "--db", db), lambda d, m: confere("bordero list", BORDEROS, d, m))
igual("bordero list: borderô 1", [(r["NEGOCIADO"], r["NUMERO_BORDERO_BANCO"]) for r in d if r["SEQUENCIAL_BORDERO"] == 1],
      [(TEXTO, CURTO)])
duas_formas("bordero list --all", ("bordero", "list", "--db", db, "--all"),
            lambda d, m: confere("bordero list --all", BORDEROS, d, m))
MOSTRA = (("Borderô", BORDERO), ("Títulos", TITULOS), ("Totais", TOTAIS_SHOW))
for n in ("1", "2"):
    d = duas_formas("bordero show", ("bordero", "show", "--db", db, "--id", n),
                    lambda d, m: confere_objeto("bordero show", MOSTRA, d, m))
d = documento(run(0, "bordero", "show", "--db", db, "--id", "1", "--json"))
igual("bordero show: cabeçalho", (d["Borderô"][0]["JUSTIFICATIVA"], d["Borderô"][0]["NUMERO_BORDERO_BANCO"]),
      (TEXTO, CURTO))
igual("bordero show: sacado", [r["DESCRICAO_TITULO"] for r in d["Títulos"] if r["SEQUENCIAL_TITULO_RECEBER"] == 1],
      [TEXTO])
igual("bordero show: seleção", {r["SELECAO"] for r in d["Títulos"]}, {False})
# The table keeps the check box as 0/1.
linhas = run(0, "bordero", "show", "--db", db, "--id", "2").stdout.decode("utf-8").split("\n")
titulos = linhas.index("# Títulos")
igual("bordero show (tabela): seleção", linhas[titulos + 2].split("\t")[0], "0")

for extra in ((), ("--json-money-as-text",)):
    m = bool(extra)
    d = confere("bordero new", BORDERO, documento(run(
        0, "bordero", "new", "--db", db, "--date", "15/12/2026", "--portfolio", "1", "--factoring", "1", "--fee",
        "10,50", "--json", *extra)), m)
    novo = str(d[0]["SEQUENCIAL_BORDERO"])
    d = confere("bordero new (banco)", BORDERO, documento(run(
        0, "bordero", "new", "--db", db, "--date", "15/12/2026", "--portfolio", "1", "--bank", "237", "--account", "1",
        "--product", "2", "--other-fees", "1,00", "--justification", DIGITADO, "--json", *extra)), m)
    igual("bordero new: justificativa", d[0]["JUSTIFICATIVA"], DIGITADO)
    igual("bordero delete", documento(run(0, "bordero", "delete", "--db", db, "--id", novo, "--yes", "--json", *extra)),
          [])
    TITULOS_E_TOTAIS = (("Títulos", TITULOS), ("Totais", TOTAIS_TITULOS))
    d = confere_objeto("bordero attach", TITULOS_E_TOTAIS, documento(run(
        0, "bordero", "attach", "--db", db, "--id", "1", "--title", "077700-1", "--key", "24", "--json", *extra)), m)
    if "077700-1" not in [r["NUMERO_TITULO"] for r in d["Títulos"]]:
        fail("bordero attach: título 077700-1 fora da lista")
    igual("bordero attach: sacado", [r["DESCRICAO_TITULO"] for r in d["Títulos"] if r["SEQUENCIAL_TITULO_RECEBER"] == 1],
          [TEXTO])
    confere_objeto("bordero detach", TITULOS_E_TOTAIS, documento(run(
        0, "bordero", "detach", "--db", db, "--id", "1", "--title", "077700-1", "--json", *extra)), m)
    confere_objeto("bordero totals", (("Juros", JUROS), ("Totais", TOTAIS)), documento(run(
        0, "bordero", "totals", "--db", db, "--id", "1", "--json", *extra)), m)
    d = confere("bordero release", BORDERO, documento(run(
        0, "bordero", "release", "--db", db, "--id", "1", "--date", "15/12/2026", "--yes", "--json", *extra)), m)
    igual("bordero release: justificativa", d[0]["JUSTIFICATIVA"], TEXTO)
    confere("bordero undo", BORDERO, documento(run(0, "bordero", "undo", "--db", db, "--id", "1", "--yes", "--json",
                                                   *extra)), m)

# formula: its one value, a text exactly as given.
for args, esperado in ((('X&""', 'X="%s"' % DIGITADO.replace('"', '""')), {"valor": DIGITADO}),
                       (("ROUND(2.675,2)",), {"valor": decimal.Decimal("2.68")}),
                       (("1>0",), {"valor": True}),
                       (("1/0",), {"valor": None, "erro": "#DIV/0!"})):
    igual("formula %s" % args[0], documento(run(0, "formula", "--json", "--", *args)), esperado)

# Every key of every table printed a value somewhere above: no kind went unchecked.
for nome, esquema in (("sql", SQL), ("batches", LOTES), ("verificar", VERIFICAR), ("retorno", RETORNO),
                      ("bordero list", BORDEROS), ("Borderô", BORDERO), ("Títulos", TITULOS),
                      ("Totais de show", TOTAIS_SHOW), ("Totais de attach/detach", TOTAIS_TITULOS),
                      ("Juros", JUROS), ("Totais de totals", TOTAIS)):
    faltam = [k for k, _ in esquema if k not in vistos.get(id(esquema), set())]
    if faltam:
        fail("%s: nenhum valor em %s" % (nome, ", ".join(faltam)))

# An infinity the database holds (a check of pending batch 7 and one of sent batch 2, a title of bordero
# 1, the fee of released bordero 2, which its opening leaves as stored): no printout takes it.
con = sqlite3.connect(db)
con.execute("UPDATE CHEQUE_PRE SET VALOR = 9e999 WHERE SEQUENCIAL_CHEQUE_PRE = (SELECT SEQUENCIAL_CHEQUE_PRE "
            "FROM CUSTODIA_CHEQUE_ITEM WHERE ID_CUSTODIA_CHEQUE = 7)")
con.execute("UPDATE TITULO_RECEBER SET VALOR = -9e999 WHERE SEQUENCIAL_TITULO_RECEBER = 2")
con.execute("UPDATE BORDERO SET TAXA = 9e999 WHERE SEQUENCIAL_BORDERO = 2")
con.execute("UPDATE CHEQUE_PRE SET VALOR = 9e999 WHERE SEQUENCIAL_CHEQUE_PRE = (SELECT MAX(SEQUENCIAL_CHEQUE_PRE) "
            "FROM CUSTODIA_CHEQUE_ITEM WHERE ID_CUSTODIA_CHEQUE = 2)")
con.commit()
con.close()
infinito = "tem um valor infinito, que não é um número válido; corrija o valor gravado no banco de dados."
for extra in ((), ("--json",), ("--json", "--json-money-as-text")):
    copia = os.path.join(work, "retorno-infinito.db")
    shutil.copy(db, copia)
    p = run(1, "retorno", "--db", copia, "--account", "1", "--file", retorno, *extra)
    if p.stdout or infinito not in p.stderr.decode("utf-8"):
        fail("retorno %s: um infinito impresso" % " ".join(extra), p)
for args in (("batches", "--db", db), ("sql", "--db", db, "SELECT VALOR FROM VELTA_FIN.CHEQUE_PRE WHERE VALOR > 1E300"),
             ("bordero", "show", "--db", db, "--id", "1"), ("bordero", "show", "--db", db, "--id", "2")):
    for extra in ((), ("--json",), ("--json", "--json-money-as-text")):
        p = run(1, *args, *extra)
        if p.stdout or infinito not in p.stderr.decode("utf-8"):
            fail("%s %s: um infinito impresso" % (" ".join(args), " ".join(extra)), p)

