// Every SQL text the library sends, run through the dataset layer on the embedded engine, with the
// rows Oracle returns for a small fixture (worked out by hand). A case that fails here means the
// engine gives a statement another meaning than Oracle does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "db/Database.h"
#include "db/DatabaseError.h"
#include "db/Query.h"
#include "db/StoredProc.h"
#include "server/Routines.h"
#include "server/Schema.h"
#include "server/SqliteConnection.h"

namespace {

using db::FieldType;
using db::Value;

// ----------------------------------------------------------------------------- values and params

Value date(int y, int m, int d) {
    return Value(db::DateTime::fromDate(y, m, d));
}
Value stamp(int y, int m, int d, int h, int mi, int s) {
    return Value(db::DateTime::fromDateTime(y, m, d, h, mi, s));
}
// A default-constructed Value is null, as bind tests with isNull. Fixture rows write it where a
// column must be stored as SQL NULL, so that the statements' NVL, DECODE and outer joins have
// something to act on.
const Value nil;

// One bind parameter of a case. The type is held apart from the value because a null value carries
// none of its own: pNull gives the type and leaves the value empty, and bind passes both on.
struct P {
    std::string name;
    FieldType type;
    Value value;
};
P pInt(std::string n, std::int64_t v) {
    return {std::move(n), FieldType::Integer, Value(v)};
}
// Some cases bind whole-number keys through here as FieldType::Number, such as company 3.0 or
// movement 902. Those keys then reach the engine as floating values and must still match integer
// columns.
P pFloat(std::string n, double v) {
    return {std::move(n), FieldType::Number, Value(v)};
}
// Also binds text against numeric columns, as in the lookup of bank "237" by CODIGO_BANCO. The
// engine has to convert the text the way Oracle would. An empty string is a case of its own:
// LookupOfEmptyValue expects it to find no row.
P pText(std::string n, std::string v) {
    return {std::move(n), FieldType::Text, Value(std::move(v))};
}
P pDate(std::string n, int y, int m, int d) {
    return {std::move(n), FieldType::DateTime, date(y, m, d)};
}
// Takes a ready Value instead of date parts, so the caller can pass the result of stamp() with its
// time of day. The parameter type is fixed to DateTime, whatever the Value holds.
P pStamp(std::string n, Value v) {
    return {std::move(n), FieldType::DateTime, std::move(v)};
}
// A null that still has a declared type, as a detail form sends for an empty field. TitleDetached
// uses it to clear a foreign key column.
P pNull(std::string n, FieldType t) {
    return {std::move(n), t, Value()};
}

// Copies one case parameter into the query, with the type set before the value. The null branch
// calls setNull instead of setValue, which keeps the declared type in place for the null. The test
// calls it after setSql, once the statement that names the parameters is known.
void bind(db::Query& q, const P& p) {
    db::Param& param = q.param(p.name);
    param.setDataType(p.type);
    if (p.value.isNull())
        param.setNull();
    else
        param.setValue(p.value);
}

// ----------------------------------------------------------------------------- expected cells

struct Expect {
    // The kind decides which of the other two members counts: text for Text, number for Number and
    // Date, neither for the rest. A default-built Expect is Anything, which accepts every cell, so
    // a cell left as {} checks nothing.
    enum Kind { Null, Text, Number, Date, Today, Anything } kind = Anything;
    std::string text;
    // For Date this is a day count with the time of day as its fraction, so noon adds 0.5. That
    // lets dates be compared as plain numbers.
    double number = 0;
};
Expect Txt(std::string s) {
    return {Expect::Text, std::move(s), 0};
}
Expect Num(double v) {
    return {Expect::Number, {}, v};
}
// Expects midnight of the day, not just the calendar day. A cell holding 10:30 on that date is
// 0.4375 days away and fails, which is how a missing TRUNC in a result would be noticed. Use Stamp
// when the time matters.
Expect Day(int y, int m, int d) {
    return {Expect::Date, {}, db::DateTime::fromDate(y, m, d).days};
}
Expect Stamp(int y, int m, int d, int h, int mi, int s) {
    return {Expect::Date, {}, db::DateTime::fromDateTime(y, m, d, h, mi, s).days};
}
const Expect Nul{Expect::Null, {}, 0};
// Resolved when the cell is compared, not when the case is built, because the statement falls back
// on TRUNC(SYSDATE). A fixed date could not express that.
const Expect Today{Expect::Today, {}, 0};
const Expect Any{Expect::Anything, {}, 0};

// Text of an actual cell for failure messages. Reading a cell as text may throw, and an exception
// here would replace the mismatch being reported, so it is turned into a marker holding the
// error's own text.
std::string shown(const db::Field& f) {
    if (f.isNull())
        return "null";
    try {
        return "'" + f.asString() + "'";
    } catch (const std::exception& e) {
        return std::string("<unreadable: ") + e.what() + ">";
    }
}

// Text of an expected cell for the same failure messages. Dates are printed with their time, so a
// difference of hours between a Day and a stamped value is visible in the output.
std::string wanted(const Expect& e) {
    switch (e.kind) {
        case Expect::Null:
            return "null";
        case Expect::Text:
            return "'" + e.text + "'";
        case Expect::Number:
            return db::formatNumber(e.number);
        case Expect::Date:
            // The day count kept in the Expect is wrapped back into a DateTime to be formatted,
            // the reverse of what Day and Stamp did with .days.
            return db::DateTime{e.number}.format("dd/mm/yyyy hh:nn:ss");
        case Expect::Today:
            return "today";
        default:
            return "anything";
    }
}

// Decides whether one cell is as expected. Null has to be asked for: every kind but Null and
// Anything first rejects a null cell, so a null never passes for zero or for an empty text. A cell
// that cannot be converted to the kind asked for counts as a mismatch.
bool matches(const Expect& e, const db::Field& f) {
    try {
        switch (e.kind) {
            case Expect::Null:
                return f.isNull();
            case Expect::Text:
                return !f.isNull() && f.asString() == e.text;
            case Expect::Number:
                // The tolerance grows with the expected size but never drops below 1e-9. For
                // 1558.16 it is about 1.6e-6 and for 0.5 it is 1e-9, enough to absorb
                // floating-point sums while a difference of one cent still fails.
                return !f.isNull() &&
                       std::fabs(f.asFloat() - e.number) <= 1e-9 * std::max(1.0, std::fabs(e.number));
            case Expect::Date:
                // Half a second expressed in days, about 5.8e-6. Rounding in the day fraction
                // passes, while a stamp that is one whole second off fails.
                return !f.isNull() && std::fabs(f.asDateTime().days - e.number) < 0.5 / 86400;
            case Expect::Today:
                // Compared exactly, because both sides should be whole days. A value that kept its
                // time of day does not equal the truncated current date and fails.
                return !f.isNull() && f.asDateTime().days == db::DateTime::now().date().days;
            default:
                return true;
        }
    } catch (const std::exception&) {
        // A conversion error means the cell has the wrong kind of content. Returning false lets
        // expectRows report it with its row and column, where an escaping exception would end the
        // whole test.
        return false;
    }
}

using Rows = std::vector<std::vector<Expect>>;

// Compares the dataset with the rows; unordered: rows are matched by their first column.
void expectRows(db::Query& q, const std::vector<std::string>& cols, const Rows& rows, bool unordered,
                const std::string& what) {
    // Columns are looked for before any row is read, so a missing one is reported by name and even
    // a case that expects no rows proves that its columns exist in the result.
    for (const std::string& c : cols)
        if (!q.findField(c)) {
            ADD_FAILURE() << what << ": no column " << c;
            return;
        }
    // The counts must agree before the loop, since in ordered mode the dataset's row number is
    // used directly as an index into rows. The ASSERT leaves only this function; the calling test
    // carries on with its later checks.
    ASSERT_EQ(static_cast<std::size_t>(q.recordCount()), rows.size()) << what << ": row count";
    // Marks expected rows already paired in unordered mode. Without it two result rows with the
    // same first column would both pair with the first expected row, and the second expected row
    // would never be compared.
    std::vector<bool> used(rows.size(), false);
    int r = 0;
    // The dataset is rewound first and is left at its end afterwards, so a check that walks the
    // rows again has to call first() itself. The row counter is advanced in the loop header, so it
    // also moves on when a row is skipped with continue.
    for (q.first(); !q.eof(); q.next(), ++r) {
        std::size_t want = static_cast<std::size_t>(r);
        if (unordered) {
            // rows.size() stands for "not found", as it can never be a valid index. The search
            // takes the first unpaired row whose first cell matches: if check item 12 is fetched
            // before 11, it pairs with the second expected row and leaves the first one free.
            want = rows.size();
            for (std::size_t i = 0; i < rows.size(); ++i)
                if (!used[i] && matches(rows[i][0], q.field(cols[0]))) {
                    want = i;
                    break;
                }
            if (want == rows.size()) {
                ADD_FAILURE() << what << ": unexpected row with " << cols[0] << " = "
                              << shown(q.field(cols[0]));
                // No expected row belongs to this result row, so there is nothing to compare its
                // other cells with. The failure is already recorded and the remaining rows are
                // still checked.
                continue;
            }
            used[want] = true;
        }
        const auto& row = rows[want];
        // Stops at the shorter of the two lists. An expected row with fewer cells than there are
        // columns leaves the last columns unchecked, so a new column in a list needs a matching
        // cell in each of its rows.
        for (std::size_t c = 0; c < cols.size() && c < row.size(); ++c) {
            const db::Field& f = q.field(cols[c]);
            // EXPECT instead of ASSERT, so one run lists all the wrong cells. The row number in
            // the message is the position in the expected list counted from 1, which in unordered
            // mode can differ from the fetch position.
            EXPECT_TRUE(matches(row[c], f)) << what << ": row " << want + 1 << " column " << cols[c]
                                            << ": expected " << wanted(row[c]) << ", got " << shown(f);
        }
    }
}

// ----------------------------------------------------------------------------- cases

struct Case {
    // The cases fill this struct with designated initialisers, which C++ requires in declaration
    // order. Moving a member breaks the cases that name it, and a new one has to be written in a
    // case at the same place it has here. The name also becomes part of the test's name.
    const char* name{};
    std::function<void(server::SqliteConnection&)> prepare{};  // state the statement works on
    std::vector<std::string> setup{};                          // Oracle SQL run before
    // Handed to the query as separate lines, as the library does. The line breaks matter where a
    // statement holds a "--" comment.
    std::vector<std::string> sql{};                            // statement lines
    std::vector<P> params{};
    bool exec = false;  // execSql instead of open
    std::vector<std::string> columns{};
    Rows rows{};
    // For statements without an ORDER BY that covers the rows. The first listed column is then the
    // pairing key, so it should tell the rows apart.
    bool unordered = false;
    long long affected = -1;  // exec: rows changed, -1 unchecked
    int error = 0;            // ORA code expected; -1 any error
    // Run in a second query after the statement, on the same connection. Its rows are compared in
    // order, so it needs an ORDER BY as soon as it returns more than one.
    std::string afterSql{};   // a query that shows the statement's effect
    std::vector<std::string> afterColumns{};
    Rows afterRows{};
    // Runs after the rows have been compared and before afterSql. It gets the query in the state
    // the comparison left it and may close and reopen it, or look at the connection directly.
    std::function<void(db::Query&, server::SqliteConnection&)> check{};
};

// GoogleTest finds this overload by argument-dependent lookup when it prints a parameter. Without
// it a failing case would be shown as a dump of the struct's bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

// Cuts text at line breaks, keeping empty lines. "a\nb" gives two lines, "a\n" gives "a" and an
// empty line, and an empty text gives one empty line, because the last piece is added without a
// test.
std::vector<std::string> split(const std::string& text) {
    std::vector<std::string> out;
    std::string cur;
    for (char ch : text) {
        if (ch == '\n') {
            out.push_back(cur);
            cur.clear();
        } else {
            cur += ch;
        }
    }
    out.push_back(cur);
    return out;
}

// The reverse of split, except that the last line gets a line break too, so splitting the result
// again yields one more, empty, line. When a list is wrapped in a subquery, the closing bracket
// therefore starts on a line of its own.
std::string text(const std::vector<std::string>& lines) {
    std::string t;
    for (const auto& l : lines)
        t += l + "\n";
    return t;
}

// Appends lines to a statement. The left side is taken by value, so the shared constant it usually
// is stays as it was for the other cases. It is used to add one more AND condition, which works
// because those statements end inside their WHERE clause.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The register's bordero list.
const std::vector<std::string> kQBordero = {
    "SELECT /*PRG# 3470*/ V.*,",
    "       0 VALOR_TAXA_BANCO,",
    "       CASE WHEN PF.ID_PRODUTO_FINANCEIRO IS NULL THEN NULL",
    "            ELSE PF.ID_PRODUTO_FINANCEIRO || ' - ' || PF.DESCRICAO END PRODUTO_FINANCEIRO,",
    "       0 qtd_titulos,",
    "       R.FORMULA, PF.INICIO_VIGENCIA, PF.FLOAT_DIAS, PF.PERCENTUAL_CDI, PF.SPREAD, PF.TARIFA,",
    "       PF.OUTRAS_TARIFAS,",
    "       0 VALOR_BRUTO_ZERO, 0 VALOR_LIQUIDO_ZERO, 0 VALOR_JUROS_ZERO, 0 VALOR_TARIFA_ZERO,",
    "       HB.DESCRICAO DESCRICAO_HISTORICO,",
    "       CC.CONTA CONTA_CONTABIL_MOVIMENTO,",
    "       CC.DESCRICAO DESCRICAO_CONTABIL_MOVIMENTO,",
    "       OB.DESCRICAO DESC_OBJETO_CUSTO",
    "  FROM VELTA_FIN.V_BORDERO V",
    "  LEFT JOIN VELTA_FIN.PRODUTO_FINANCEIRO PF ON PF.ID_PRODUTO_FINANCEIRO = V.ID_PRODUTO_FINANCEIRO",
    "  LEFT JOIN VELTA_FIN.ROTINA_CALCULO R ON R.ID_ROTINA_CALCULO = PF.ID_ROTINA_CALCULO",
    "  LEFT JOIN VELTA_FIN.HISTORICO_BANCARIO HB ON HB.CODIGO_HISTORICO_BANCARIO = V.CODIGO_HISTORICO",
    "  LEFT JOIN VELTA_FIS.CONTA_CONTABIL CC ON CC.CODIGO_CONTA_CONTABIL = V.CODIGO_CONTA_CONTABIL",
    "  LEFT JOIN VELTA_GER.OBJETO_CUSTO OB ON OB.CODIGO_OBJETO_CUSTO = V.CODIGO_OBJETO_CUSTO",
    " WHERE V.CODIGO_EMPRESA        = DECODE(:EMPRESA,0,V.CODIGO_EMPRESA,:EMPRESA)",
    " ORDER BY V.SEQUENCIAL_BORDERO",
};

// The same list with the product's TAC and TAXA under the names V already has.
std::vector<std::string> qBorderoWithProductCopies() {
    std::vector<std::string> l = kQBordero;
    // The insertion point is counted in lines: index 7 lies just after the line with
    // PF.OUTRAS_TARIFAS, which ends in a comma, and before the zero columns. Adding or removing a
    // line above that point in kQBordero means changing the 7, or the select list breaks.
    l.insert(l.begin() + 7, "       PF.TAC, PF.TAXA,");
    return l;
}

// TAXA and CUSTO_REGISTRO go through DECODE, which unlike "=" treats two nulls as equal, so a null
// parameter is stored as 0 and any other value as itself. Both parameters appear twice under one
// name, and a single bind has to fill both places. The other columns store a null as null.
const std::string kInsertBordero =
    "INSERT INTO VELTA_FIN.BORDERO (SEQUENCIAL_BORDERO, CODIGO_BANCO, CODIGO_EMPRESA_COLIGADA, "
    "CODIGO_FACTORING, CODIGO_CARTEIRA, CODIGO_EMPRESA, TAXA, DATA, CUSTO_REGISTRO, CODIGO_REPRESENTANTE, "
    "SEQUENCIAL_AGENCIA, VALOR_BRUTO, VALOR_JUROS, VALOR_TARIFA, RECOMPRA, OUTRAS_TAXAS, JUSTIFICATIVA, "
    "VALOR_LIQUIDO, ID_PRODUTO_FINANCEIRO, TARIFA_TITULO, TAC, SEQUENCIAL_CONTA_CORRENTE, "
    "OUTRAS_TAXAS_PRODUTO, NUMERO_BORDERO_BANCO, CODIGO_BANCO_MOVIMENTO, CONTA_CORRENTE_MOVIMENTO, "
    "CODIGO_HISTORICO, CODIGO_CONTA_CONTABIL, CODIGO_OBJETO_CUSTO, DATA_LIBERACAO_MOVIMENTO, "
    "SEQUENCIAL_MOVIMENTO_BANCARIO, USUARIO_LIBERACAO, DATA_LIBERACAO_USUARIO)\n"
    "VALUES (:SEQUENCIAL_BORDERO, :CODIGO_BANCO, :CODIGO_EMPRESA_COLIGADA, :CODIGO_FACTORING, "
    ":CODIGO_CARTEIRA, :CODIGO_EMPRESA, DECODE(:TAXA,NULL,0,:TAXA), :DATA, "
    "DECODE(:CUSTO_REGISTRO,NULL,0,:CUSTO_REGISTRO), :CODIGO_REPRESENTANTE, :SEQUENCIAL_AGENCIA, "
    ":VALOR_BRUTO, :VALOR_JUROS, :VALOR_TARIFA, :RECOMPRA, :OUTRAS_TAXAS, :JUSTIFICATIVA, :VALOR_LIQUIDO, "
    ":ID_PRODUTO_FINANCEIRO, :TARIFA_TITULO, :TAC, :SEQUENCIAL_CONTA_CORRENTE, :OUTRAS_TAXAS_PRODUTO, "
    ":NUMERO_BORDERO_BANCO, :CODIGO_BANCO_MOVIMENTO, :CONTA_CORRENTE_MOVIMENTO, :CODIGO_HISTORICO, "
    ":CODIGO_CONTA_CONTABIL, :CODIGO_OBJETO_CUSTO, :DATA_LIBERACAO_MOVIMENTO, "
    ":SEQUENCIAL_MOVIMENTO_BANCARIO, :USUARIO_LIBERACAO, :DATA_LIBERACAO_USUARIO)";

// Sets every column of the row other than its key, so a parameter left null wipes what was stored.
// In BorderoModified the row starts with CUSTO_REGISTRO 5, gets no value for it and ends at 0
// through the DECODE. The key is matched through :OLD_SEQUENCIAL_BORDERO and is not changed.
const std::string kModifyBordero =
    "UPDATE VELTA_FIN.BORDERO SET CODIGO_BANCO = :CODIGO_BANCO, "
    "CODIGO_EMPRESA_COLIGADA = :CODIGO_EMPRESA_COLIGADA, CODIGO_FACTORING = :CODIGO_FACTORING, "
    "CODIGO_CARTEIRA = :CODIGO_CARTEIRA, CODIGO_EMPRESA = :CODIGO_EMPRESA, "
    "TAXA = DECODE(:TAXA,NULL,0,:TAXA), DATA = :DATA, "
    "CUSTO_REGISTRO = DECODE(:CUSTO_REGISTRO,NULL,0,:CUSTO_REGISTRO), "
    "CODIGO_REPRESENTANTE = :CODIGO_REPRESENTANTE, SEQUENCIAL_AGENCIA = :SEQUENCIAL_AGENCIA, "
    "VALOR_BRUTO = :VALOR_BRUTO, VALOR_JUROS = :VALOR_JUROS, VALOR_TARIFA = :VALOR_TARIFA, "
    "RECOMPRA = :RECOMPRA, OUTRAS_TAXAS = :OUTRAS_TAXAS, JUSTIFICATIVA = :JUSTIFICATIVA, "
    "VALOR_LIQUIDO = :VALOR_LIQUIDO, ID_PRODUTO_FINANCEIRO = :ID_PRODUTO_FINANCEIRO, "
    "TARIFA_TITULO = :TARIFA_TITULO, TAC = :TAC, SEQUENCIAL_CONTA_CORRENTE = :SEQUENCIAL_CONTA_CORRENTE, "
    "OUTRAS_TAXAS_PRODUTO = :OUTRAS_TAXAS_PRODUTO, NUMERO_BORDERO_BANCO = :NUMERO_BORDERO_BANCO, "
    "CODIGO_BANCO_MOVIMENTO = :CODIGO_BANCO_MOVIMENTO, CONTA_CORRENTE_MOVIMENTO = :CONTA_CORRENTE_MOVIMENTO, "
    "CODIGO_HISTORICO = :CODIGO_HISTORICO, CODIGO_CONTA_CONTABIL = :CODIGO_CONTA_CONTABIL, "
    "CODIGO_OBJETO_CUSTO = :CODIGO_OBJETO_CUSTO, DATA_LIBERACAO_MOVIMENTO = :DATA_LIBERACAO_MOVIMENTO, "
    "SEQUENCIAL_MOVIMENTO_BANCARIO = :SEQUENCIAL_MOVIMENTO_BANCARIO, USUARIO_LIBERACAO = :USUARIO_LIBERACAO, "
    "DATA_LIBERACAO_USUARIO = :DATA_LIBERACAO_USUARIO\n"
    "WHERE SEQUENCIAL_BORDERO = :OLD_SEQUENCIAL_BORDERO";

// Every column of the bordero row typed and null, then the given values.
std::vector<P> borderoParams(const std::vector<P>& values, bool withKey = true) {
    // The names must be those of the parameters in kInsertBordero and kModifyBordero, and the
    // types are what a null is bound with. A column added to those statements has to be added here
    // too, or it is left unbound.
    static const std::vector<std::pair<const char*, FieldType>> columns = {
        {"SEQUENCIAL_BORDERO", FieldType::Integer},
        {"CODIGO_BANCO", FieldType::Integer},
        {"CODIGO_EMPRESA_COLIGADA", FieldType::Integer},
        {"CODIGO_FACTORING", FieldType::Integer},
        {"CODIGO_CARTEIRA", FieldType::Integer},
        {"CODIGO_EMPRESA", FieldType::Integer},
        {"TAXA", FieldType::Number},
        {"DATA", FieldType::DateTime},
        {"CUSTO_REGISTRO", FieldType::Number},
        {"CODIGO_REPRESENTANTE", FieldType::Integer},
        {"SEQUENCIAL_AGENCIA", FieldType::Integer},
        {"VALOR_BRUTO", FieldType::Number},
        {"VALOR_JUROS", FieldType::Number},
        {"VALOR_TARIFA", FieldType::Number},
        {"RECOMPRA", FieldType::Number},
        {"OUTRAS_TAXAS", FieldType::Number},
        {"JUSTIFICATIVA", FieldType::Text},
        {"VALOR_LIQUIDO", FieldType::Number},
        {"ID_PRODUTO_FINANCEIRO", FieldType::Integer},
        {"TARIFA_TITULO", FieldType::Number},
        {"TAC", FieldType::Number},
        {"SEQUENCIAL_CONTA_CORRENTE", FieldType::Integer},
        {"OUTRAS_TAXAS_PRODUTO", FieldType::Number},
        {"NUMERO_BORDERO_BANCO", FieldType::Text},
        {"CODIGO_BANCO_MOVIMENTO", FieldType::Integer},
        {"CONTA_CORRENTE_MOVIMENTO", FieldType::Integer},
        {"CODIGO_HISTORICO", FieldType::Integer},
        {"CODIGO_CONTA_CONTABIL", FieldType::Integer},
        {"CODIGO_OBJETO_CUSTO", FieldType::Integer},
        {"DATA_LIBERACAO_MOVIMENTO", FieldType::DateTime},
        {"SEQUENCIAL_MOVIMENTO_BANCARIO", FieldType::Integer},
        {"USUARIO_LIBERACAO", FieldType::Text},
        {"DATA_LIBERACAO_USUARIO", FieldType::DateTime},
    };
    std::vector<P> out;
    // The key is left out for the update, whose text has no :SEQUENCIAL_BORDERO parameter; there
    // the row is addressed by the OLD_ name, which the caller supplies as an extra value.
    for (const auto& [name, type] : columns)
        if (withKey || std::string(name) != "SEQUENCIAL_BORDERO")
            out.push_back(pNull(name, type));
    // Given values replace the typed null of the same name, type included. A name not in the list
    // is appended, which is how OLD_SEQUENCIAL_BORDERO gets in. A misspelt column name is
    // therefore appended as well, while the intended column stays null.
    for (const P& v : values) {
        bool found = false;
        for (P& p : out)
            if (p.name == v.name) {
                p = v;
                found = true;
            }
        if (!found)
            out.push_back(v);
    }
    return out;
}

// The titles of one bordero with everything an interest formula may use.
const std::vector<std::string> kQTituloReceber = {
    "SELECT /*PRG# 3470*/ 0 SELECAO, TT.*,",
    "       COUNT(1) OVER () qtd_titulos,",
    "       R.NUMERO_REMESSA,",
    "       TRUNC(R.DATA) DATA_REMESSA,",
    "       velta_fin.pkg_bordero.dias_antecipacao(TT.CODIGO_EMPRESA, TRUNC(TT.DATA_VENCIMENTO),",
    "           NVL(TRUNC(R.DATA), TRUNC(TT.DATA_VENCIMENTO)), NVL(PF.FLOAT_DIAS, 0)) "
    "ANTECIPACAO_DIAS_UTEIS,",
    "       0 VALOR_JUROS,",
    "       PF.FLOAT_DIAS \"FLOAT\",",
    "       PF.PERCENTUAL_CDI, PF.SPREAD, PF.OUTRAS_TARIFAS,",
    "       PF.TARIFA TARIFA_TITULO, PF.TAC, PF.TAXA OUTRAS_TAXAS,",
    "       (SELECT MI.VALOR FROM VELTA_FIN.MOVIMENTO_INDICE MI",
    "         WHERE MI.CODIGO_INDICE = PR.PRODUTO_FINANCEIRO_COD_INDICE",
    "           AND MI.DATA = NVL(B.DATA, TRUNC(SYSDATE))) VALOR_CDI,",
    "       B.DATA DATA_BORDERO,",
    "       VELTA_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(TT.SEQUENCIAL_TITULO_RECEBER, TRUNC(SYSDATE))",
    "           VALOR_PENDENTE_TITULO,",
    "       NVL(TRUNC(TT.DATA_VENCIMENTO) - TRUNC(R.DATA), 0) ANTECIPACAO_DIAS_CORRIDOS,",
    "       RC.FORMULA, RC.ID_ROTINA_CALCULO,",
    "       NVL(B.DATA, TRUNC(SYSDATE)) DATA_INDICE",
    "  FROM (SELECT T.*,",
    "               (SELECT MIN(I.SEQUENCIAL_REMESSA) FROM VELTA_FIN.INSTRUCAO_TITULO I",
    "                 WHERE I.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER",
    "                   AND I.CODIGO_INSTRUCAO_COBRANCA = 1) SEQUENCIAL_REMESSA",
    "          FROM VELTA_FIN.V_TITULO_RECEBER T",
    "         WHERE T.SEQUENCIAL_BORDERO = :BORDERO) TT",
    "  LEFT JOIN VELTA_FIN.REMESSA R ON R.SEQUENCIAL_REMESSA = TT.SEQUENCIAL_REMESSA",
    " INNER JOIN VELTA_FIN.BORDERO B ON B.SEQUENCIAL_BORDERO = :BORDERO",
    " INNER JOIN VELTA_FIN.PARAMETROS PR ON PR.CODIGO_EMPRESA = B.CODIGO_EMPRESA",
    "  LEFT JOIN VELTA_FIN.PRODUTO_FINANCEIRO PF ON PF.ID_PRODUTO_FINANCEIRO = B.ID_PRODUTO_FINANCEIRO",
    "  LEFT JOIN VELTA_FIN.ROTINA_CALCULO RC ON RC.ID_ROTINA_CALCULO = PF.ID_ROTINA_CALCULO",
    " ORDER BY TT.NUMERO_TITULO",
};

// Column names for the full comparison in TitlesOfBankBordero. Its expected rows are written by
// position, so the order here and the order of the cells there have to change together.
const std::vector<std::string> kTituloColumns = {
    "SELECAO",
    "SEQUENCIAL_TITULO_RECEBER",
    "NUMERO_TITULO",
    "VALOR",
    "DESCRICAO_TITULO",
    "VALOR_LIQUIDO",
    "DATA_BAIXA",
    "SEQUENCIAL_REMESSA",
    "QTD_TITULOS",
    "NUMERO_REMESSA",
    "DATA_REMESSA",
    "ANTECIPACAO_DIAS_UTEIS",
    "VALOR_JUROS",
    "FLOAT",
    "PERCENTUAL_CDI",
    "SPREAD",
    "OUTRAS_TARIFAS",
    "TARIFA_TITULO",
    "TAC",
    "OUTRAS_TAXAS",
    "VALOR_CDI",
    "DATA_BORDERO",
    "VALOR_PENDENTE_TITULO",
    "ANTECIPACAO_DIAS_CORRIDOS",
    "FORMULA",
    "ID_ROTINA_CALCULO",
    "DATA_INDICE",
};

// The fixture stores this text in the calculation routine and the cases expect it back unchanged.
// The statements here only carry the formula; they do not evaluate it.
const char* const kFormula = "=VALOR*ANTECIPACAO_DIAS_UTEIS*0.001";

// Picks the latest product already started on :DATA. The ORDER BY sits in the inner query because
// Oracle assigns ROWNUM before sorting; with both in one block, ROWNUM = 1 would keep an arbitrary
// row. A product number of 0 or null means "any". The start date itself is accepted (<=) and ATIVO
// is not looked at, both unlike kValidaDataProduto.
const std::vector<std::string> kQProdutoFinanceiro = {
    "SELECT /*PRG# 3470*/ X.*",
    "  FROM (SELECT PF.ID_PRODUTO_FINANCEIRO, PF.DESCRICAO, PF.INICIO_VIGENCIA, PF.FLOAT_DIAS,",
    "               PF.PERCENTUAL_CDI, PF.SPREAD, PF.TARIFA, PF.TAC, PF.TAXA, PF.OUTRAS_TARIFAS,",
    "               PF.TARIFA TARIFA_TITULO, PF.TAXA OUTRAS_TAXAS,",
    "               RC.ID_ROTINA_CALCULO, RC.FORMULA, RC.FORMULA_VALIDA, RC.NOME_ROTINA",
    "          FROM VELTA_FIN.PRODUTO_FINANCEIRO PF",
    "         INNER JOIN VELTA_FIN.CONTA_CORRENTE CC",
    "            ON CC.SEQUENCIAL_CONTA_CORRENTE = PF.SEQUENCIAL_CONTA_CORRENTE",
    "          LEFT JOIN VELTA_FIN.ROTINA_CALCULO RC ON RC.ID_ROTINA_CALCULO = PF.ID_ROTINA_CALCULO",
    "         WHERE PF.OPERACAO = 'DD'",
    "           AND PF.CODIGO_BANCO = :CODIGO_BANCO",
    "           AND PF.SEQUENCIAL_CONTA_CORRENTE = :SEQUENCIAL_CONTA_CORRENTE",
    "           AND PF.INICIO_VIGENCIA <= :DATA",
    "           AND (NVL(:ID_PRODUTO_FINANCEIRO,0) = 0 OR PF.ID_PRODUTO_FINANCEIRO = :ID_PRODUTO_FINANCEIRO)",
    "         ORDER BY PF.INICIO_VIGENCIA DESC) X",
    " WHERE ROWNUM = 1",
};
// TARIFA and TAXA are listed next to TARIFA_TITULO and OUTRAS_TAXAS because the statement returns
// the same product column under both names; the expected rows repeat the value, such as 4.5 and
// 4.5.
const std::vector<std::string> kProdutoColumns = {
    "ID_PRODUTO_FINANCEIRO",
    "DESCRICAO",
    "INICIO_VIGENCIA",
    "FLOAT_DIAS",
    "TARIFA",
    "TARIFA_TITULO",
    "TAXA",
    "OUTRAS_TAXAS",
    "TAC",
    "ID_ROTINA_CALCULO",
    "FORMULA",
    "FORMULA_VALIDA",
    "NOME_ROTINA",
};

// An account is accepted if it belongs to the company or to a company that has it as a branch.
// With company 2 a branch of 1, "1.1.01" asked for company 2 finds account 11 of company 1, while
// company 3, which is nobody's branch, finds its own account 20. The second column counts
// sub-accounts.
const std::vector<std::string> kQValidaConta = {
    "SELECT /*PRG #4086*/ c.codigo_conta_contabil,",
    "       velta_fis.pkg_conta_contabil.possui_filhos(c.codigo_conta_contabil) possui_filhos",
    "  FROM velta_fis.conta_contabil c",
    " WHERE c.conta = :numero_conta",
    "   AND (c.codigo_empresa = :codigo_empresa",
    "        OR c.codigo_empresa IN (SELECT e.codigo_empresa FROM velta_fis.filial e",
    "                                 WHERE e.codigo_empresa_filial = :codigo_empresa))",
};

// A null flag is read as 0, but a company without a row gives no row at all. Both situations have
// a case, since a caller must tell "switched off" from "not set up".
const std::vector<std::string> kQParametroFinanceiro = {
    "SELECT /*PRG# 3470*/ nvl(p.GERA_MOVIMENTOBANC_LIB_CREDITO,0) GERA_MOVIMENTOBANC_LIB_CREDITO,",
    "       p.DATA_INCIO_MOVI_LIB_CREDITO",
    "  FROM velta_fin.parametros p",
    " WHERE p.codigo_empresa = :codigo_empresa",
};

// An inactive account gives no row, just like an unknown one. The branch and bank are reached by
// inner joins, so an account whose branch or bank were missing would not be returned either.
const std::vector<std::string> kQConta = {
    "SELECT /*PRG# 3470*/ c.sequencial_conta_corrente, c.numero_conta, c.nome nome_conta,",
    "       b.codigo_banco, b.nome nome_banco, a.codigo_agencia, a.nome nome_agencia, a.sequencial_agencia",
    "  FROM VELTA_FIN.CONTA_CORRENTE c",
    " INNER JOIN VELTA_FIN.AGENCIA a ON a.sequencial_agencia = c.sequencial_agencia",
    " INNER JOIN VELTA_FIN.BANCO b ON b.codigo_banco = a.codigo_banco",
    " WHERE c.sequencial_conta_corrente = :sequencial_conta_corrente",
    "   AND c.ativa = 'S'",
};

// The account of a bank bordero (or of a release movement) must be the bank's and the company's.
const std::vector<std::string> kContaDoBanco = {
    "SELECT /*PRG# 3470*/ C.SEQUENCIAL_CONTA_CORRENTE",
    "  FROM VELTA_FIN.CONTA_CORRENTE C",
    " INNER JOIN VELTA_FIN.AGENCIA A ON A.SEQUENCIAL_AGENCIA = C.SEQUENCIAL_AGENCIA",
    " WHERE C.SEQUENCIAL_CONTA_CORRENTE = :SEQUENCIAL_CONTA_CORRENTE",
    "   AND A.CODIGO_BANCO = :CODIGO_BANCO",
    "   AND C.CODIGO_EMPRESA = :CODIGO_EMPRESA",
};

// Accepts a product only if it started strictly before :DATA and is active, where a null ATIVO
// counts as active. Of the five fixture products, on the start date of product 2, only 1 passes: 2
// starts that day, 3 starts later, 4 has another OPERACAO and 5 is inactive. The text ends in its
// WHERE clause so that a case can append a condition.
const std::vector<std::string> kValidaDataProduto = {
    "SELECT /*PRG# 3470*/ prf.ID_PRODUTO_FINANCEIRO",
    "  FROM VELTA_FIN.PRODUTO_FINANCEIRO prf",
    " WHERE NVL(prf.ATIVO,1) = 1",
    "   AND prf.OPERACAO = 'DD'",
    "   AND prf.CODIGO_BANCO = :CODIGO_BANCO",
    "   AND prf.SEQUENCIAL_CONTA_CORRENTE = :SEQUENCIAL_CONTA_CORRENTE",
    "   AND prf.INICIO_VIGENCIA < :DATA",
};

// Tells whether anything of a bordero has gone out in a remittance. ROWNUM = 1 without an order
// returns any one matching instruction, so a case may pin the remittance number only when an added
// title condition leaves a single candidate.
const std::vector<std::string> kVerificaRemessa = {
    "SELECT /*PRG# 3470*/ R.SEQUENCIAL_REMESSA, R.DATA, B.CODIGO_BANCO || '-' || B.NOME BANCO",
    "  FROM VELTA_FIN.INSTRUCAO_TITULO I",
    " INNER JOIN VELTA_FIN.REMESSA R ON R.SEQUENCIAL_REMESSA = I.SEQUENCIAL_REMESSA",
    " INNER JOIN VELTA_FIN.BANCO B ON B.CODIGO_BANCO = R.CODIGO_BANCO",
    " WHERE I.SEQUENCIAL_BORDERO = :SEQUENCIAL_BORDERO",
    "   AND I.SEQUENCIAL_REMESSA IS NOT NULL",
    "   AND ROWNUM = 1",
};

// The custody remittance: one row per check of a batch, shaped for the bank's file.
const std::vector<std::string> kQRemessaChequesCustodia = {
    "SELECT /*PRG# 8802*/ CI.ID_CUSTODIA_CHEQUE_ITEM, CC.CODIGO_EMPRESA_CUSTODIA, CC.NUMERO_CONTA, "
    "CC.DIGITO,",
    "       CC.CODIGO_FILIAL_CUSTODIA, A.CODIGO_AGENCIA, CP.CODIGO_BARRA,",
    "       TRIM(TO_CHAR(CP.VALOR,'FM00000000000V00')) VALOR_CHEQUE,",
    "       CP.DATA, CP.VENCIMENTO, CP.CODIGO_CLIENTE_EMITENTE, CL.CGC, CL.TIPO_PESSOA,",
    "       CH.ID_CUSTODIA_CHEQUE,",
    "       ROWNUM + 1 SEQUENCIAL_LINHA,",
    "       COUNT(1) OVER() + 2 TOTAL_LINHAS,",
    "       COUNT(1) OVER() QTDE_REGISTROS,",
    "       TRIM(TO_CHAR(SUM(CP.VALOR) OVER(),'FM00000000000V00')) VALOR_TOTAL",
    "  FROM VELTA_FIN.CUSTODIA_CHEQUE CH",
    " INNER JOIN VELTA_FIN.CONTA_CORRENTE CC ON CC.SEQUENCIAL_CONTA_CORRENTE = CH.SEQUENCIAL_CONTA_CORRENTE",
    " INNER JOIN VELTA_FIN.AGENCIA A ON A.SEQUENCIAL_AGENCIA = CC.SEQUENCIAL_AGENCIA",
    " INNER JOIN VELTA_FIN.CUSTODIA_CHEQUE_ITEM CI ON CI.ID_CUSTODIA_CHEQUE = CH.ID_CUSTODIA_CHEQUE",
    " INNER JOIN VELTA_FIN.CHEQUE_PRE CP ON CP.SEQUENCIAL_CHEQUE_PRE = CI.SEQUENCIAL_CHEQUE_PRE",
    "  LEFT JOIN VELTA_FIN.CLIENTE CL ON CL.CODIGO_CLIENTE = CP.CODIGO_CLIENTE_EMITENTE",
    " WHERE CH.ID_CUSTODIA_CHEQUE = :ID_CUSTODIA_CHEQUE",
};

// Lists the batches of one status, newest number first. The join accepts active accounts only, so
// batch 4, which is pending on inactive account 2, must not appear. The NVL turns the null sum of
// a batch without checks into 0.
const std::vector<std::string> kQMainTableCustodia = {
    "SELECT /*PRG# 8802*/ CH.ID_CUSTODIA_CHEQUE, CH.DATA, CH.SEQUENCIAL_CONTA_CORRENTE, CH.SITUACAO,",
    "       CH.ARQUIVO, CH.DATA_ENVIO, CH.USUARIO_ENVIO, B.CODIGO_BANCO, A.CODIGO_AGENCIA, CC.NUMERO_CONTA,",
    "       CC.NOME CONTA, CC.REMESSA_CUSTODIA_CHEQUE, E.RAZAO_SOCIAL EMPRESA,",
    "       NVL((SELECT SUM(CP.VALOR)",
    "              FROM VELTA_FIN.CUSTODIA_CHEQUE_ITEM CI",
    "             INNER JOIN VELTA_FIN.CHEQUE_PRE CP ON CP.SEQUENCIAL_CHEQUE_PRE = CI.SEQUENCIAL_CHEQUE_PRE",
    "             WHERE CI.ID_CUSTODIA_CHEQUE = CH.ID_CUSTODIA_CHEQUE), 0) VALOR_TOTAL",
    "  FROM VELTA_FIN.CUSTODIA_CHEQUE CH",
    " INNER JOIN VELTA_FIS.EMPRESA E ON E.CODIGO_EMPRESA = CH.CODIGO_EMPRESA",
    " INNER JOIN VELTA_FIN.CONTA_CORRENTE CC",
    "    ON CC.SEQUENCIAL_CONTA_CORRENTE = CH.SEQUENCIAL_CONTA_CORRENTE AND CC.ATIVA = 'S'",
    " INNER JOIN VELTA_FIN.AGENCIA A ON A.SEQUENCIAL_AGENCIA = CC.SEQUENCIAL_AGENCIA",
    " INNER JOIN VELTA_FIN.BANCO B ON B.CODIGO_BANCO = A.CODIGO_BANCO",
    " WHERE CH.SITUACAO = :SITUACAO",
    " ORDER BY CH.ID_CUSTODIA_CHEQUE DESC",
};

// Shared by the fixture and the expected rows so that both hold the same text. The columns must
// stay text all the way, since a code starting with zeros would lose them as a number.
const std::string kBarra1 = "341150020180001015900000123453";
const std::string kBarra2 = "104002040180002026100000998871";
const std::string kBarra3 = "001300030180003037200000055446";
const std::string kBarra4 = "237123410180004041300000111118";

const std::string kSessionRows = "INSERT INTO velta.velta_session (name, c_value, n_value) VALUES ";

// Rows that set Oracle's LIKE apart. The star is an ordinary character there, so '*BDE*%' means
// "starts with *BDE*". It takes the rows numbered 1, 2, 4 and 6 and leaves OUTRA, the lower-case
// *bde* row, which needs a case-sensitive match, and A*BDE*, where the text is not at the start.
// Hence 4 rows are deleted and 3 remain.
std::vector<std::string> sessionRows() {
    return {
        kSessionRows + "('*BDE*LANGUAGE', '2', 2)",         kSessionRows + "('OUTRA', 'x', 0)",
        kSessionRows + "('*BDE*SERVER NAME', 'ERP', 1)",    kSessionRows + "('*bde*USER NAME', 'y', 3)",
        kSessionRows + "('*BDE*X*BDE*Y', 'z', 4)",          kSessionRows + "('A*BDE*', 'w', 5)",
        kSessionRows + "('*BDE*DEFAULT COMPANY', NULL, 6)",
    };
}

// Tables of cases and fixture rows keep one row a line.
// clang-format off
std::vector<Case> sessionAndUtilityCases() {
    // The two grouped-amount cases run the same TO_CHAR: in a default session 1234.56 gives
    // 1,234.56, and after the SET_NLS_PARAMETERS block 1.234,56. Each test has its own database,
    // so the setting does not reach the next case. 0.5 gives .50, as a 9 before the decimal mark
    // prints no leading zero. Error numbers are Oracle's: 904 for an invalid identifier, 2289 for
    // a missing sequence.
    return {
        {.name = "SessionRowsOfTheLibrary",
         .setup = sessionRows(),
         .sql = {"select * from velta.velta_session where name like '*BDE*%' order by n_value"},
         .columns = {"NAME", "C_VALUE", "N_VALUE"},
         .rows = {{Txt("*BDE*SERVER NAME"), Txt("ERP"), Num(1)}, {Txt("*BDE*LANGUAGE"), Txt("2"), Num(2)},
                  {Txt("*BDE*X*BDE*Y"), Txt("z"), Num(4)},
                  {Txt("*BDE*DEFAULT COMPANY"), Nul, Num(6)}}},
        {.name = "SessionRowsDeleted",
         .setup = sessionRows(),
         .sql = {"delete velta.velta_session where name like '*BDE*%'"},
         .exec = true,
         .affected = 4,
         .afterSql = "SELECT NAME FROM VELTA.VELTA_SESSION ORDER BY N_VALUE",
         .afterColumns = {"NAME"},
         .afterRows = {{Txt("OUTRA")}, {Txt("*bde*USER NAME")}, {Txt("A*BDE*")}}},
        {.name = "NlsParametersBlock",
         .sql = {"BEGIN VELTA.SET_NLS_PARAMETERS; END;"},
         .exec = true,
         .afterSql = "SELECT TO_CHAR(VALOR, 'FM999G999G999D90') VALOR_TEXTO FROM VELTA_FIN.CHEQUE_PRE "
                     "ORDER BY SEQUENCIAL_CHEQUE_PRE",
         .afterColumns = {"VALOR_TEXTO"},
         .afterRows = {{Txt("1.234,56")}, {Txt("100,00")}, {Txt(",50")}, {Txt("10,00")}}},
        {.name = "GroupedAmountInDefaultSession",
         .sql = {"SELECT TO_CHAR(VALOR, 'FM999G999G999D90') VALOR_TEXTO FROM VELTA_FIN.CHEQUE_PRE",
                 " ORDER BY SEQUENCIAL_CHEQUE_PRE"},
         .columns = {"VALOR_TEXTO"},
         .rows = {{Txt("1,234.56")}, {Txt("100.00")}, {Txt(".50")}, {Txt("10.00")}}},
        {.name = "SetCompanyBlock",
         .sql = {"BEGIN VELTA.PKG_VELTA.SET_EMPRESA(:empresa); END;"},
         .params = {pFloat("empresa", 3.0)},
         .exec = true,
         .afterSql = "select VELTA.PKG_VELTA.Get_Empresa EMPRESA from dual",
         .afterColumns = {"EMPRESA"},
         .afterRows = {{Num(3)}}},
        {.name = "CurrentCompany",
         .setup = {"BEGIN VELTA.PKG_VELTA.SET_EMPRESA(2); END;"},
         .sql = {"select VELTA.PKG_VELTA.Get_Empresa EMPRESA from dual"},
         .columns = {"EMPRESA"},
         .rows = {{Num(2)}}},
        {.name = "CompanyName",
         .sql = {"select RAZAO_SOCIAL NOME from VELTA_FIS.EMPRESA WHERE Codigo_Empresa=:empresa"},
         .params = {pFloat("empresa", 2.0)},
         .columns = {"NOME"},
         .rows = {{Txt("Beta Comércio S.A.")}}},
        {.name = "CompanyNameOfUnknownCode",
         .sql = {"select RAZAO_SOCIAL NOME from VELTA_FIS.EMPRESA WHERE Codigo_Empresa=:empresa"},
         .params = {pFloat("empresa", 99.0)},
         .columns = {"NOME"},
         .rows = {}},
        {.name = "CompanyLogo",
         .setup = {"BEGIN VELTA.PKG_VELTA.SET_EMPRESA(1); END;"},
         .sql = {"SELECT LOGOTIPO FROM VELTA_FIS.EMPRESA",
                 " WHERE CODIGO_EMPRESA = VELTA.PKG_VELTA.GET_EMPRESA"},
         .columns = {"LOGOTIPO"},
         .rows = {{Txt(std::string("BM\x01\x02\x03", 5))}}},
        {.name = "CompanyWithoutLogo",
         .setup = {"BEGIN VELTA.PKG_VELTA.SET_EMPRESA(2); END;"},
         .sql = {"SELECT LOGOTIPO FROM VELTA_FIS.EMPRESA",
                 " WHERE CODIGO_EMPRESA = VELTA.PKG_VELTA.GET_EMPRESA"},
         .columns = {"LOGOTIPO"},
         .rows = {{Nul}}},
        {.name = "CurrentUser",
         .sql = {"select user \"USER\" from dual"},
         .columns = {"USER"},
         .rows = {{Txt("VELTA")}}},
        {.name = "ServerDateTime",
         .sql = {"SELECT SYSDATE \"Data\" FROM DUAL"},
         .columns = {"Data"},
         .rows = {{Any}},  // the time of day: checked against the clock below
         .check =
             [](db::Query& q, server::SqliteConnection&) {
                 // The column was aliased with a quoted mixed-case name, so it is read back as
                 // "Data". Five seconds, written as a fraction of a day, leave room for the time
                 // between the statement and this comparison.
                 double server = q.field("Data").asDateTime().days;
                 EXPECT_NEAR(server, db::DateTime::now().days, 5.0 / 86400) << "SYSDATE is the wall clock";
             }},
        {.name = "ConfigurationValue",
         .sql = {"SELECT PLANO_CONTAS_UNIFICADO FROM VELTA.CONFIG_VELTA"},
         .columns = {"PLANO_CONTAS_UNIFICADO"},
         .rows = {{Num(1)}}},
        {.name = "ConfigurationTableEmpty",
         .setup = {"DELETE FROM VELTA.CONFIG_VELTA"},
         .sql = {"SELECT PLANO_CONTAS_UNIFICADO FROM VELTA.CONFIG_VELTA"},
         .columns = {"PLANO_CONTAS_UNIFICADO"},
         .rows = {}},
        {.name = "ConfigurationColumnMissing",
         .sql = {"SELECT NAO_EXISTE FROM VELTA.CONFIG_VELTA"},
         .error = 904},
        {.name = "NextSequenceValue",
         .sql = {"SELECT VELTA_FIN.SQ_CUSTODIA_RETORNO_ITEM.NEXTVAL SEQUENCIAL FROM DUAL"},
         .columns = {"SEQUENCIAL"},
         .rows = {{Num(1)}},
         .check =
             [](db::Query& q, server::SqliteConnection&) {
                 // Closing and opening again runs the statement a second time. The first open drew
                 // 1, so 2 proves that the sequence advances with each execution and that no
                 // earlier result is reused.
                 q.close();
                 q.open();
                 EXPECT_EQ(q.field("SEQUENCIAL").asFloat(), 2.0) << "each read draws a new value";
             }},
        {.name = "NextValueOfMissingSequence",
         .sql = {"SELECT VELTA_FIN.SQ_NAO_EXISTE.NEXTVAL SEQUENCIAL FROM DUAL"},
         .error = 2289},
        {.name = "LookupBankName",
         .sql = {"SELECT Nome FROM VELTA_FIN.Banco WHERE Codigo_Banco = :1"},
         .params = {pText("1", "237")},
         .columns = {"NOME"},
         .rows = {{Txt("BANCO BRADESCO S.A.")}}},
        {.name = "LookupWithCondition",
         .sql = {"SELECT SEQUENCIAL_CONTA_CORRENTE FROM VELTA_FIN.CONTA_CORRENTE WHERE NUMERO_CONTA = :1",
                 "AND (CODIGO_EMPRESA = 1 AND ATIVA = 'S')"},
         .params = {pText("1", "123456")},
         .columns = {"SEQUENCIAL_CONTA_CORRENTE"},
         .rows = {{Num(1)}}},
        {.name = "LookupConditionExcludes",
         .sql = {"SELECT SEQUENCIAL_CONTA_CORRENTE FROM VELTA_FIN.CONTA_CORRENTE WHERE NUMERO_CONTA = :1",
                 "AND (CODIGO_EMPRESA = 1 AND ATIVA = 'S')"},
         .params = {pText("1", "654321")},
         .columns = {"SEQUENCIAL_CONTA_CORRENTE"},
         .rows = {}},
        {.name = "LookupTextKey",
         .sql = {"SELECT RAZAO_SOCIAL FROM VELTA_FIN.CLIENTE WHERE CGC = :1"},
         .params = {pText("1", "12345678909")},
         .columns = {"RAZAO_SOCIAL"},
         .rows = {{Txt("Maria Souza")}}},
        {.name = "LookupOfEmptyValue",
         .sql = {"SELECT Nome FROM VELTA_FIN.Banco WHERE Codigo_Banco = :1"},
         .params = {pText("1", "")},
         .columns = {"NOME"},
         .rows = {}},
    };
}

std::vector<Case> errorFormCases() {
    // mensagem_erro is expected to cut the "ORA-20101: " prefix and the ORA-06512 line that
    // follows, leaving the sentence meant for the user; a text without such a code comes back
    // unchanged. The two accounting blocks are glued together without line breaks, so they reach
    // the engine as one line.
    return {
        {.name = "ErrorTextOfBusinessError",
         .sql = {"select velta.pkg_erro.mensagem_erro(:1) mensagem from dual"},
         .params = {pText("1",
                          "ORA-20101: O valor do movimento bancário deve ser maior que zero.\n"
                          "ORA-06512: at \"VELTA_FIN.PKG_BORDERO\", line 10")},
         .columns = {"MENSAGEM"},
         .rows = {{Txt("O valor do movimento bancário deve ser maior que zero.")}}},
        {.name = "ErrorTextUnknownKept",
         .sql = {"select velta.pkg_erro.mensagem_erro(:1) mensagem from dual"},
         .params = {pText("1", "Campo 'X' não encontrado")},
         .columns = {"MENSAGEM"},
         .rows = {{Txt("Campo 'X' não encontrado")}}},
        {.name = "InconsistenciesRecorded",
         .prepare =
             [](server::SqliteConnection& c) {
                 // Two entries for the same document, differing only in their message. Both must
                 // be written by the block and in this order, which afterSql checks by sorting on
                 // the generated ID.
                 server::registraInconsistencia(
                     c, {1, 45357, 1, "LIBERAÇÃO DE CRÉDITO", "Borderô 1", "Primeira"});
                 server::registraInconsistencia(
                     c, {1, 45357, 1, "LIBERAÇÃO DE CRÉDITO", "Borderô 1", "Segunda"});
             },
         .sql = {std::string("BEGIN") + "  VELTA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;" +
                 "END;"},
         .exec = true,
         .afterSql = "SELECT DESCRICAO_ERRO, DOCUMENTO FROM VELTA_FIS.INCONSISTENCIA_CONTABILIZACAO "
                     "ORDER BY ID_INCONSISTENCIA",
         .afterColumns = {"DESCRICAO_ERRO", "DOCUMENTO"},
         .afterRows = {{Txt("Primeira"), Txt("Borderô 1")}, {Txt("Segunda"), Txt("Borderô 1")}}},
        {.name = "InconsistenciesCleared",
         .prepare =
             [](server::SqliteConnection& c) {
                 // Prepares both places an inconsistency can be in: one still pending in the
                 // package state and one already stored in the table. The block has a statement
                 // for each, zera_inconsistencia and the DELETE, and leaving out either would
                 // leave one of the two behind.
                 server::registraInconsistencia(
                     c, {1, 45357, 1, "LIBERAÇÃO DE CRÉDITO", "Borderô 1", "Pendente"});
                 c.exec(
                     "INSERT INTO VELTA_FIS.INCONSISTENCIA_CONTABILIZACAO (ID_INCONSISTENCIA, "
                     "DESCRICAO_ERRO) "
                     "VALUES (500, 'Gravada')");
             },
         .sql = {std::string("BEGIN") + "  VELTA_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;" +
                 "  DELETE VELTA_FIS.INCONSISTENCIA_CONTABILIZACAO;" + "END;"},
         .exec = true,
         .afterSql = "SELECT COUNT(1) N FROM VELTA_FIS.INCONSISTENCIA_CONTABILIZACAO",
         .afterColumns = {"N"},
         .afterRows = {{Num(0)}},
         .check =
             [](db::Query&, server::SqliteConnection& c) {
                 // The row count in afterSql sees only the table, so the pending list is read from
                 // the connection here.
                 EXPECT_TRUE(server::inconsistenciasPendentes(c).empty()) << "package state cleared";
             }},
    };
}

std::vector<Case> browseAndFilterCases() {
    // The whole list as one text, ORDER BY included, to be wrapped as an inline view. Its last
    // line ends with a line break, so the text a case adds after it starts on a new line.
    const std::string base = text(kQBordero);
    // Reads the three restrictions of the current user from package functions. The NVL makes both
    // a null flag and a user without a row come out as 0, which the two permission cases check
    // separately.
    const std::string noInsert =
        "SELECT NVL(velta.pkg_velta.get_NO_INSERT,0) NO_INSERT, NVL(velta.pkg_velta.get_NO_UPDATE,0) "
        "NO_UPDATE, "
        "NVL(velta.pkg_velta.get_NO_DELETE,0) NO_DELETE from DUAL";
    // The key alone is enough here: most of these cases are about which rows a wrapper returns and
    // in what order, and the other columns are compared in borderoCases.
    const std::vector<std::string> allCols = {"SEQUENCIAL_BORDERO"};
    // Several cases sit where SQLite's defaults differ from Oracle's. Bordero 3 has no date:
    // Oracle sorts nulls last ascending and first descending, SQLite the other way round. LIKE is
    // case-sensitive in Oracle but not by default in SQLite, so '%BANCO%' may find bordero 1 only.
    // The range filter finds 2 by its 800 and 1 and 3 by type, sorted 3, 2, 1 with the undated one
    // first.
    return {
        {.name = "PermissionsRestricted",
         .setup = {"INSERT INTO VELTA.PERMISSAO_USUARIO (USUARIO, NO_INSERT, NO_UPDATE, NO_DELETE) "
                   "VALUES ('VELTA', 1, NULL, 0)"},
         .sql = {noInsert},
         .columns = {"NO_INSERT", "NO_UPDATE", "NO_DELETE"},
         .rows = {{Num(1), Num(0), Num(0)}}},
        {.name = "PermissionsWithoutRow",
         .sql = {noInsert},
         .columns = {"NO_INSERT", "NO_UPDATE", "NO_DELETE"},
         .rows = {{Num(0), Num(0), Num(0)}}},
        {.name = "TitleClickAscending",
         .sql = split("SELECT * FROM (" + base +
                      ") X\n/* Clausula ORDER BY */\nORDER BY \"DATA\" ASC /* ORDER ASC */"),
         .params = {pInt("EMPRESA", 0)},
         .columns = allCols,
         .rows = {{Num(1)}, {Num(2)}, {Num(4)}, {Num(3)}}},  // nulls last
        {.name = "TitleClickDescending",
         .sql = split("SELECT * FROM (" + base +
                      ") X\n/* Clausula ORDER BY */\nORDER BY \"DATA\" DESC /* ORDER DESC */"),
         .params = {pInt("EMPRESA", 0)},
         .columns = allCols,
         .rows = {{Num(3)}, {Num(4)}, {Num(2)}, {Num(1)}}},  // nulls first
        {.name = "RowReload",
         .sql = split("SELECT * FROM ( " + base + " )\n WHERE SEQUENCIAL_BORDERO = :pChaveUnica"),
         .params = {pInt("EMPRESA", 0), pInt("pChaveUnica", 3)},
         .columns = {"SEQUENCIAL_BORDERO", "CODIGO_EMPRESA", "NEGOCIADO"},
         .rows = {{Num(3), Num(1), Txt("Banco do Brasil S.A.")}}},
        {.name = "HarmlessUpdate",
         .sql = {"UPDATE DUAL SET DUMMY = DUMMY"},
         .exec = true,
         .affected = 1,
         .afterSql = "SELECT DUMMY FROM DUAL",
         .afterColumns = {"DUMMY"},
         .afterRows = {{Txt("X")}}},
        {.name = "FilterTestStatement",
         .sql = split("SELECT * FROM ( " + base + ") X where ( \"NEGOCIADO\" like 'B%') and 1 = 0" +
                      "/* Clausula ORDER BY */ order by CODIGO_EMPRESA,\"SEQUENCIAL_BORDERO\" desc"),
         .params = {pInt("EMPRESA", 0)},
         .columns = {"SEQUENCIAL_BORDERO", "NEGOCIADO", "CODIGO_EMPRESA"},
         .rows = {}},
        {.name = "FilterTestWithoutCondition",
         .sql = split("SELECT * FROM ( " + base + ") X where 1 = 0"),
         .params = {pInt("EMPRESA", 0)},
         .columns = allCols,
         .rows = {}},
        {.name = "FilterWrappedOnly",
         .sql = split("SELECT * FROM ( " + base + ") X"),
         .params = {pInt("EMPRESA", 0)},
         .columns = allCols,
         .rows = {{Num(1)}, {Num(2)}, {Num(3)}, {Num(4)}},
         .unordered = true},
        {.name = "FilterCriterionAndExtraCondition",
         .sql = split("SELECT * FROM ( " + base +
                      ") X where ( \"NEGOCIADO\" like 'B%') AND (CODIGO_EMPRESA = 1)" +
                      "/* Clausula ORDER BY */ order by CODIGO_EMPRESA,\"SEQUENCIAL_BORDERO\" desc"),
         .params = {pInt("EMPRESA", 0)},
         .columns = allCols,
         .rows = {{Num(3)}, {Num(1)}}},
        {.name = "FilterLikeIsCaseSensitive",
         .sql = split("SELECT * FROM ( " + base + ") X where ( \"NEGOCIADO\" like '%BANCO%')"),
         .params = {pInt("EMPRESA", 0)},
         .columns = allCols,
         .rows = {{Num(1)}}},
        {.name = "FilterDateTyped",
         .sql =
             split("SELECT * FROM ( " + base + ") X where ( \"DATA\" = TO_DATE('05/03/2024', 'DD-MM-YYYY'))"),
         .params = {pInt("EMPRESA", 0)},
         .columns = {"SEQUENCIAL_BORDERO", "DATA"},
         .rows = {{Num(1), Day(2024, 3, 5)}}},
        {.name = "FilterRangeOrDescendingDate",
         .sql = split("SELECT * FROM ( " + base +
                      ") X where ( \"VALOR_BRUTO\" BETWEEN 700 AND 900 OR  \"TIPO_ENTIDADE\" = 'Banco')" +
                      "/* Clausula ORDER BY */ order by \"DATA\" desc"),
         .params = {pInt("EMPRESA", 0)},
         .columns = allCols,
         .rows = {{Num(3)}, {Num(2)}, {Num(1)}}},
        {.name = "FilterEmptyRangeRejected",
         .sql = split("SELECT * FROM ( " + base + ") X where ( \"DATA\" BETWEEN  AND ) and 1 = 0"),
         .params = {pInt("EMPRESA", 0)},
         .error = -1},
        {.name = "SearchMarkers",
         .sql = {"SELECT * FROM (", "SELECT CODIGO_BANCO, NOME FROM VELTA_FIN.BANCO", ")",
                 "/* Clausula WHERE */", "WHERE \"NOME\" LIKE 'BANCO%'", "/* Clausula ORDER BY */",
                 "ORDER BY \"NOME\""},
         .columns = {"CODIGO_BANCO"},
         .rows = {{Num(237)}}},
        // Oracle refuses to expand * over an inline view with two columns of one name: the product's
        // TAC and TAXA must not come back under the bordero's names if the list is ever wrapped.
        {.name = "WrapperRefusesDuplicateNames",
         .sql = split("SELECT * FROM (" + text(qBorderoWithProductCopies()) +
                      ") X\n/* Clausula ORDER BY */\nORDER BY \"DATA\" ASC /* ORDER ASC */"),
         .params = {pInt("EMPRESA", 0)},
         .error = 918},
    };
}

std::vector<Case> borderoCases() {
    // The expected rows of BorderosOfEveryCompany follow this order cell by cell. TAC and TAXA are
    // the bordero's own values: TAC is 15 for bordero 1, although its product has 25, which shows
    // that the two are not mixed up.
    const std::vector<std::string> bCols = {"SEQUENCIAL_BORDERO", "CODIGO_EMPRESA", "NUMERO_CONTA",
        "NOME_CONTA", "NUMERO_CONTA_MOVIMENTO", "NOME_CONTA_MOVIMENTO", "TIPO_ENTIDADE", "NEGOCIADO",
        "VALOR_TAXA_BANCO", "PRODUTO_FINANCEIRO", "QTD_TITULOS", "FORMULA", "INICIO_VIGENCIA", "FLOAT_DIAS",
        "TAC", "TAXA", "VALOR_BRUTO_ZERO", "DESCRICAO_HISTORICO", "CONTA_CONTABIL_MOVIMENTO",
        "DESCRICAO_CONTABIL_MOVIMENTO", "DESC_OBJETO_CUSTO",
    };
    // Kept in the mixed spelling the library sends, so NextVal and Dual also test that names are
    // matched without regard to case.
    const std::string nextBordero = "SELECT VELTA_FIN.SQ_BORDERO.NextVal SEQUENCIAL FROM Dual";
    // TitlesOfBankBordero worked out for title 1: 1000 less a payment of 300 leaves 700 open; due
    // on the 15th and sent on the 1st gives 14 calendar days; the ten weekdays between them plus
    // the product's float of 2 give 12. Titles 2 and 3 have no remittance, so their dates cancel
    // out and only the float of 2 remains. QTD_TITULOS is 3 on every row, as the window covers the
    // whole result.
    return {
        {.name = "BorderosOfEveryCompany",
         .sql = kQBordero,
         .params = {pInt("EMPRESA", 0)},
         .columns = bCols,
         .rows = {{Num(1), Num(1), Num(123456), Txt("Bradesco Movimento"), Num(123456),
                   Txt("Bradesco Movimento"), Txt("Banco"), Txt("BANCO BRADESCO S.A."), Num(0),
                   Txt("2 - Desconto 30d"), Num(0), Txt(kFormula), Day(2024, 3, 5), Num(2), Num(15), Num(0),
                   Num(0), Txt("Liberação de borderô"), Txt("1.1.01"), Txt("Bancos"), Txt("Administração")},
                   {Num(2), Num(2), Nul, Nul, Num(777), Txt("BB Beta"), Txt("Factoring"),
                   Txt("Fomento Sul Ltda"), Num(0), Nul, Num(0), Nul, Nul, Nul, Nul, Num(30), Num(0),
                   Txt("Crédito diverso"), Nul, Nul, Nul},
                   {Num(3), Num(1), Nul, Nul, Nul, Nul, Txt("Banco"), Txt("Banco do Brasil S.A."), Num(0),
                   Nul, Num(0), Nul, Nul, Nul, Nul, Num(0), Num(0), Nul, Nul, Nul, Nul},
                   {Num(4), Num(3), Nul, Nul, Nul, Nul, Txt("Factoring"), Txt("Fomento Sul Ltda"), Num(0),
                   Nul, Num(0), Nul, Nul, Nul, Nul, Num(0), Num(0), Nul, Nul, Nul, Nul}}},
        {.name = "BorderosOfOneCompany",
         .sql = kQBordero,
         .params = {pInt("EMPRESA", 1)},
         .columns = {"SEQUENCIAL_BORDERO"},
         .rows = {{Num(1)}, {Num(3)}}},
        {.name = "BorderoProductCopiesNotReadAsBorderoFees",
         .sql = qBorderoWithProductCopies(),
         .params = {pInt("EMPRESA", 1)},
         .columns = {"SEQUENCIAL_BORDERO", "TAC", "TAXA"},
         .rows = {{Num(1), Num(15), Num(0)}, {Num(3), Nul, Num(0)}}},
        {.name = "NextBorderoKey",
         .sql = {nextBordero},
         .columns = {"SEQUENCIAL"},
         .rows = {{Num(1)}},
         .check =
             [](db::Query& q, server::SqliteConnection&) {
                 // A second execution has to draw the next key. If the reopened query still showed
                 // 1, two new borderos would get the same key.
                 q.close();
                 q.open();
                 EXPECT_EQ(q.field("SEQUENCIAL").asFloat(), 2.0);
             }},
        {.name = "BorderoInsertedWithZeroFees",
         .sql = split(kInsertBordero),
         .params = borderoParams({pInt("SEQUENCIAL_BORDERO", 10), pInt("CODIGO_FACTORING", 1),
                                  pInt("CODIGO_CARTEIRA", 1), pInt("CODIGO_EMPRESA", 1),
                                  pDate("DATA", 2024, 3, 8), pFloat("VALOR_BRUTO", 0),
                                  pText("JUSTIFICATIVA", ""), pText("NUMERO_BORDERO_BANCO", "F-10")}),
         .exec = true,
         .affected = 1,
         .afterSql =
             "SELECT TAXA, CUSTO_REGISTRO, JUSTIFICATIVA, CODIGO_FACTORING, DATA, NUMERO_BORDERO_BANCO, "
             "CODIGO_BANCO FROM VELTA_FIN.BORDERO WHERE SEQUENCIAL_BORDERO = 10",
         .afterColumns = {"TAXA", "CUSTO_REGISTRO", "JUSTIFICATIVA", "CODIGO_FACTORING", "DATA",
                          "NUMERO_BORDERO_BANCO", "CODIGO_BANCO"},
         .afterRows = {{Num(0), Num(0), Nul, Num(1), Day(2024, 3, 8), Txt("F-10"), Nul}}},
        {.name = "BorderoModified",
         .sql = split(kModifyBordero),
         .params =
             borderoParams({pInt("OLD_SEQUENCIAL_BORDERO", 2), pInt("CODIGO_FACTORING", 1),
                            pInt("CODIGO_CARTEIRA", 2), pInt("CODIGO_EMPRESA", 2), pDate("DATA", 2024, 3, 6),
                            pFloat("TAXA", 12.5), pFloat("VALOR_BRUTO", 800), pFloat("OUTRAS_TAXAS", 20),
                            pText("JUSTIFICATIVA", "Taxa de cadastro extra"), pFloat("VALOR_LIQUIDO", 767.5),
                            pInt("CODIGO_BANCO_MOVIMENTO", 1), pInt("CONTA_CORRENTE_MOVIMENTO", 3),
                            pInt("CODIGO_HISTORICO", 3), pInt("SEQUENCIAL_MOVIMENTO_BANCARIO", 901)},
                           false),
         .exec = true,
         .affected = 1,
         .afterSql = "SELECT TAXA, CUSTO_REGISTRO, OUTRAS_TAXAS, JUSTIFICATIVA, VALOR_LIQUIDO "
                     "FROM VELTA_FIN.BORDERO WHERE SEQUENCIAL_BORDERO = 2",
         .afterColumns = {"TAXA", "CUSTO_REGISTRO", "OUTRAS_TAXAS", "JUSTIFICATIVA", "VALOR_LIQUIDO"},
         .afterRows = {{Num(12.5), Num(0), Num(20), Txt("Taxa de cadastro extra"), Num(767.5)}}},
        {.name = "BorderoModifyOfVanishedRow",
         .sql = split(kModifyBordero),
         .params = borderoParams(
             {pInt("OLD_SEQUENCIAL_BORDERO", 99), pInt("CODIGO_CARTEIRA", 1), pInt("CODIGO_EMPRESA", 1)},
             false),
         .exec = true,
         .affected = 0},
        {.name = "BorderoDeletedFreesTitles",
         .sql = {"DELETE FROM VELTA_FIN.BORDERO WHERE SEQUENCIAL_BORDERO = :OLD_SEQUENCIAL_BORDERO"},
         .params = {pInt("OLD_SEQUENCIAL_BORDERO", 3)},
         .exec = true,
         .affected = 1,
         .afterSql = "SELECT SEQUENCIAL_TITULO_RECEBER, SEQUENCIAL_BORDERO FROM VELTA_FIN.TITULO_RECEBER "
                     "WHERE SEQUENCIAL_TITULO_RECEBER = 4",
         .afterColumns = {"SEQUENCIAL_TITULO_RECEBER", "SEQUENCIAL_BORDERO"},
         .afterRows = {{Num(4), Nul}}},
        {.name = "TitleAttached",
         .sql = {"UPDATE VELTA_FIN.TITULO_RECEBER SET SEQUENCIAL_BORDERO = :SEQUENCIAL_BORDERO",
                 " WHERE SEQUENCIAL_TITULO_RECEBER = :OLD_SEQUENCIAL_TITULO_RECEBER"},
         .params = {pInt("SEQUENCIAL_BORDERO", 1), pInt("OLD_SEQUENCIAL_TITULO_RECEBER", 6)},
         .exec = true,
         .affected = 1,
         .afterSql =
             "SELECT SEQUENCIAL_BORDERO FROM VELTA_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = 6",
         .afterColumns = {"SEQUENCIAL_BORDERO"},
         .afterRows = {{Num(1)}}},
        {.name = "TitleDetached",
         .sql = {"UPDATE VELTA_FIN.TITULO_RECEBER SET SEQUENCIAL_BORDERO = :SEQUENCIAL_BORDERO",
                 " WHERE SEQUENCIAL_TITULO_RECEBER = :OLD_SEQUENCIAL_TITULO_RECEBER"},
         .params = {pNull("SEQUENCIAL_BORDERO", FieldType::Integer),
                    pInt("OLD_SEQUENCIAL_TITULO_RECEBER", 2)},
         .exec = true,
         .affected = 1,
         .afterSql =
             "SELECT SEQUENCIAL_BORDERO FROM VELTA_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = 2",
         .afterColumns = {"SEQUENCIAL_BORDERO"},
         .afterRows = {{Nul}}},
        {.name = "TitlesOfBankBordero",
         .sql = kQTituloReceber,
         .params = {pInt("BORDERO", 1)},
         .columns = kTituloColumns,
         .rows = {{Num(0), Num(1), Txt("000123"), Num(1000), Txt("Delta Comércio Ltda"), Num(1000), Nul,
                   Num(2), Num(3), Num(56), Day(2024, 3, 1), Num(12), Num(0), Num(2), Num(110), Num(1.2),
                   Num(1), Num(4.5), Num(25), Num(2), Num(10.65), Day(2024, 3, 5), Num(700), Num(14),
                   Txt(kFormula), Num(1), Day(2024, 3, 5)},
                   {Num(0), Num(3), Txt("000150"), Num(99.5), Txt("Delta Comércio Ltda"), Num(99.5),
                   Day(2024, 2, 10), Nul, Num(3), Nul, Nul, Num(2), Num(0), Num(2), Num(110), Num(1.2),
                   Num(1), Num(4.5), Num(25), Num(2), Num(10.65), Day(2024, 3, 5), Num(0), Num(0),
                   Txt(kFormula), Num(1), Day(2024, 3, 5)},
                   {Num(0), Num(2), Txt("000200"), Num(500.5), Txt("Maria Souza"), Num(500), Nul, Nul, Num(3),
                   Nul, Nul, Num(2), Num(0), Num(2), Num(110), Num(1.2), Num(1), Num(4.5), Num(25), Num(2),
                   Num(10.65), Day(2024, 3, 5), Num(500.5), Num(0), Txt(kFormula), Num(1), Day(2024, 3, 5)}},
         .check =
             [](db::Query& q, server::SqliteConnection&) {
                 // expectRows finds columns by name and cannot see their positions, so these are
                 // checked here: the literal SELECAO first, then the columns expanded from TT.* in
                 // the view's order, then the computed ones with DATA_INDICE last. The count is
                 // asserted first because the next lines index the fields; a failure leaves only
                 // this lambda.
                 ASSERT_GE(q.fieldCount(), 3);
                 EXPECT_EQ(q.fieldAt(0).name(), "SELECAO");
                 EXPECT_EQ(q.fieldAt(1).name(), "SEQUENCIAL_TITULO_RECEBER");
                 EXPECT_EQ(q.fieldAt(2).name(), "NUMERO_TITULO");
                 EXPECT_EQ(q.fieldAt(q.fieldCount() - 1).name(), "DATA_INDICE");
             }},
        {.name = "TitlesOfUndatedBordero",
         .sql = kQTituloReceber,
         .params = {pInt("BORDERO", 3)},
         .columns = {"SEQUENCIAL_TITULO_RECEBER", "QTD_TITULOS", "NUMERO_REMESSA", "ANTECIPACAO_DIAS_UTEIS",
                     "FLOAT", "TAC", "VALOR_CDI", "DATA_BORDERO", "VALOR_PENDENTE_TITULO",
                     "ANTECIPACAO_DIAS_CORRIDOS", "FORMULA", "DATA_INDICE"},
         .rows = {{Num(4), Num(1), Nul, Num(0), Nul, Nul, Nul, Nul, Num(250), Num(0), Nul, Today}}},
        {.name = "TitlesOfCompanyWithoutParameters",
         .sql = kQTituloReceber,
         .params = {pInt("BORDERO", 4)},
         .columns = {"SEQUENCIAL_TITULO_RECEBER"},
         .rows = {}},
        {.name = "CompanyChoice",
         .sql = {"SELECT /*PRG# 3470*/ CODIGO_EMPRESA,",
                 "       '('||to_char(codigo_empresa,'09')||') '||razao_social RAZAO_SOCIAL",
                 "  FROM VELTA_FIS.EMPRESA", " WHERE VELTA.PERMISSAO_EMPRESA(CODIGO_EMPRESA) = 1",
                 "UNION ALL", "SELECT 0, '<Todas>' FROM DUAL", " ORDER BY RAZAO_SOCIAL"},
         .columns = {"CODIGO_EMPRESA", "RAZAO_SOCIAL"},
         .rows = {{Num(1), Txt("( 01) Alfa Indústria Ltda")},
                  {Num(2), Txt("( 02) Beta Comércio S.A.")},
                  {Num(0), Txt("<Todas>")}}},
        {.name = "TotalsCountSettledTitles",
         .sql = {"SELECT /*PRG# 3470*/ SUM(VALOR) VALOR_TOTAL, COUNT(1) QTDE",
                 "  FROM VELTA_FIN.V_TITULO_RECEBER WHERE SEQUENCIAL_BORDERO = :BORDERO"},
         .params = {pInt("BORDERO", 1)},
         .columns = {"VALOR_TOTAL", "QTDE"},
         .rows = {{Num(1600), Num(3)}}},
        {.name = "TotalsOfEmptyBordero",
         .sql = {"SELECT /*PRG# 3470*/ SUM(VALOR) VALOR_TOTAL, COUNT(1) QTDE",
                 "  FROM VELTA_FIN.V_TITULO_RECEBER WHERE SEQUENCIAL_BORDERO = :BORDERO"},
         .params = {pInt("BORDERO", 2)},
         .columns = {"VALOR_TOTAL", "QTDE"},
         .rows = {{Nul, Num(0)}}},
        {.name = "TotalsOfCompanyWithoutParameters",
         .sql = {"SELECT /*PRG# 3470*/ SUM(VALOR) VALOR_TOTAL, COUNT(1) QTDE",
                 "  FROM VELTA_FIN.V_TITULO_RECEBER WHERE SEQUENCIAL_BORDERO = :BORDERO"},
         .params = {pInt("BORDERO", 4)},
         .columns = {"VALOR_TOTAL", "QTDE"},
         .rows = {{Num(75.25), Num(1)}}},
        {.name = "FinancialParameters",
         .sql = kQParametroFinanceiro,
         .params = {pInt("codigo_empresa", 1)},
         .columns = {"GERA_MOVIMENTOBANC_LIB_CREDITO", "DATA_INCIO_MOVI_LIB_CREDITO"},
         .rows = {{Num(1), Day(2024, 1, 1)}}},
        {.name = "FinancialParametersNull",
         .sql = kQParametroFinanceiro,
         .params = {pInt("codigo_empresa", 2)},
         .columns = {"GERA_MOVIMENTOBANC_LIB_CREDITO", "DATA_INCIO_MOVI_LIB_CREDITO"},
         .rows = {{Num(0), Nul}}},
        {.name = "FinancialParametersMissing",
         .sql = kQParametroFinanceiro,
         .params = {pInt("codigo_empresa", 3)},
         .columns = {"GERA_MOVIMENTOBANC_LIB_CREDITO"},
         .rows = {}},
        {.name = "AccountingAccountWithChildren",
         .sql = kQValidaConta,
         .params = {pText("numero_conta", "1.1"), pInt("codigo_empresa", 1)},
         .columns = {"CODIGO_CONTA_CONTABIL", "POSSUI_FILHOS"},
         .rows = {{Num(10), Num(2)}}},
        {.name = "AccountingAccountOfHeadOffice",
         .sql = kQValidaConta,
         .params = {pText("numero_conta", "1.1.01"), pInt("codigo_empresa", 2)},
         .columns = {"CODIGO_CONTA_CONTABIL", "POSSUI_FILHOS"},
         .rows = {{Num(11), Num(0)}}},
        {.name = "AccountingAccountOfOwnCompany",
         .sql = kQValidaConta,
         .params = {pText("numero_conta", "1.1.01"), pInt("codigo_empresa", 3)},
         .columns = {"CODIGO_CONTA_CONTABIL", "POSSUI_FILHOS"},
         .rows = {{Num(20), Num(0)}}},
        {.name = "AccountingAccountUnknown",
         .sql = kQValidaConta,
         .params = {pText("numero_conta", "9.9"), pInt("codigo_empresa", 1)},
         .columns = {"CODIGO_CONTA_CONTABIL"},
         .rows = {}},
        {.name = "ProductStartingOnTheDate",
         .sql = kQProdutoFinanceiro,
         .params = {pInt("CODIGO_BANCO", 237), pInt("SEQUENCIAL_CONTA_CORRENTE", 1),
                    pDate("DATA", 2024, 3, 5), pInt("ID_PRODUTO_FINANCEIRO", 0)},
         .columns = kProdutoColumns,
         .rows = {{Num(2), Txt("Desconto 30d"), Day(2024, 3, 5), Num(2), Num(4.5), Num(4.5), Num(2), Num(2),
                   Num(25), Num(1), Txt(kFormula), Txt("S"), Txt("Juros simples")}}},
        {.name = "ProductLatestBeforeTheDate",
         .sql = kQProdutoFinanceiro,
         .params = {pInt("CODIGO_BANCO", 237), pInt("SEQUENCIAL_CONTA_CORRENTE", 1),
                    pDate("DATA", 2024, 3, 4), pNull("ID_PRODUTO_FINANCEIRO", FieldType::Integer)},
         .columns = kProdutoColumns,
         .rows = {{Num(1), Txt("Desconto 2023"), Day(2024, 1, 1), Num(1), Num(3.5), Num(3.5), Num(1.25),
                   Num(1.25), Num(20), Num(1), Txt(kFormula), Txt("S"), Txt("Juros simples")}}},
        {.name = "ProductChosenByNumber",
         .sql = kQProdutoFinanceiro,
         .params = {pInt("CODIGO_BANCO", 237), pInt("SEQUENCIAL_CONTA_CORRENTE", 1),
                    pDate("DATA", 2024, 3, 5), pInt("ID_PRODUTO_FINANCEIRO", 1)},
         .columns = {"ID_PRODUTO_FINANCEIRO"},
         .rows = {{Num(1)}}},
        {.name = "ProductWithoutRoutine",
         .sql = kQProdutoFinanceiro,
         .params = {pInt("CODIGO_BANCO", 237), pInt("SEQUENCIAL_CONTA_CORRENTE", 1),
                    pDate("DATA", 2024, 7, 1), pInt("ID_PRODUTO_FINANCEIRO", 0)},
         .columns = {"ID_PRODUTO_FINANCEIRO", "ID_ROTINA_CALCULO", "FORMULA", "NOME_ROTINA"},
         .rows = {{Num(3), Nul, Nul, Nul}}},
        {.name = "ProductNoneYet",
         .sql = kQProdutoFinanceiro,
         .params = {pInt("CODIGO_BANCO", 237), pInt("SEQUENCIAL_CONTA_CORRENTE", 1),
                    pDate("DATA", 2023, 1, 1), pInt("ID_PRODUTO_FINANCEIRO", 0)},
         .columns = {"ID_PRODUTO_FINANCEIRO"},
         .rows = {}},
        {.name = "FormulaVariables",
         .sql = {"SELECT /*PRG# 3470*/ * FROM VELTA_FIN.V_VARIAVEIS_CALCULO_CUSTO WHERE OPERACAO = 'DD'"},
         .columns = {"NOME", "OPERACAO"},
         .rows = {{Txt("VALOR"), Txt("DD")}, {Txt("VALOR_PENDENTE_TITULO"), Txt("DD")},
                  {Txt("ANTECIPACAO_DIAS_UTEIS"), Txt("DD")},
                  {Txt("ANTECIPACAO_DIAS_CORRIDOS"), Txt("DD")},
                  {Txt("FLOAT"), Txt("DD")},
                  {Txt("VALOR_CDI"), Txt("DD")},
                  {Txt("PERCENTUAL_CDI"), Txt("DD")},
                  {Txt("SPREAD"), Txt("DD")},
                  {Txt("TARIFA_TITULO"), Txt("DD")},
                  {Txt("TAC"), Txt("DD")},
                  {Txt("OUTRAS_TAXAS"), Txt("DD")},
                  {Txt("OUTRAS_TARIFAS"), Txt("DD")},
                  {Txt("ALIQUOTA_IOF"), Txt("DD")}}},
        {.name = "ActiveAccount",
         .sql = kQConta,
         .params = {pFloat("sequencial_conta_corrente", 1)},
         .columns = {"SEQUENCIAL_CONTA_CORRENTE", "NUMERO_CONTA", "NOME_CONTA", "CODIGO_BANCO", "NOME_BANCO",
                     "CODIGO_AGENCIA", "NOME_AGENCIA", "SEQUENCIAL_AGENCIA"},
         .rows = {{Num(1), Num(123456), Txt("Bradesco Movimento"), Num(237), Txt("BANCO BRADESCO S.A."),
                   Num(1234), Txt("Centro"), Num(1)}}},
        {.name = "InactiveAccount",
         .sql = kQConta,
         .params = {pFloat("sequencial_conta_corrente", 2)},
         .columns = {"SEQUENCIAL_CONTA_CORRENTE"},
         .rows = {}},
    };
}

std::vector<Case> postingAndReleaseCases() {
    // The fixture has a bank history for each state of the flag: null, 1 and 0. The NVL makes null
    // count as 0, so only history 2 is found.
    const std::vector<std::string> historico = {
        "SELECT /*PRG #4087*/ codigo_historico_bancario FROM VELTA_FIN.Historico_Bancario",
        " WHERE codigo_historico_bancario = :codigo_historico AND nvl(gerar_movimento_bancario,0) = 1"};
    // Returns a row only for a movement in status 'C'. The caller learns from the presence of a
    // row whether the movement is reconciled and from the date when it took place.
    const std::vector<std::string> conciliado = {
        "select /*PRG# 3470*/ m.data from velta_fin.movimento_bancario m",
        " where m.sequencial_movimento_bancario = :sequencial_movimento_bancario and m.situacao = 'C'"};
    // Begins with a "--" comment, which runs to the end of its line. If the lines were joined with
    // spaces the whole delete would become part of the comment, so the line break between the
    // first two entries has to survive on the way to the engine.
    const std::vector<std::string> excluiMovimento = {
        "--EXCLUIR O LANÇAMENTO", "delete /*PRG# 3470*/ from velta_fin.movimento_bancario",
        " where sequencial_movimento_bancario = :o_seq_movimento_bancario"};
    // The ownership cases change one condition at a time: account 1 is found for its own bank and
    // company, but not with another bank, and account 3 not with another company. One case binds
    // the bank as the text "1" against a numeric column. Deleting movement 901 must fail with
    // 2292, Oracle's error for a row that others still refer to, because bordero 2 points to it;
    // 902 is free and goes.
    return {
        {.name = "AccountOfBankAndCompany",
         .sql = kContaDoBanco,
         .params = {pInt("SEQUENCIAL_CONTA_CORRENTE", 1), pInt("CODIGO_BANCO", 237),
                    pInt("CODIGO_EMPRESA", 1)},
         .columns = {"SEQUENCIAL_CONTA_CORRENTE"},
         .rows = {{Num(1)}}},
        {.name = "AccountOfAnotherBank",
         .sql = kContaDoBanco,
         .params = {pInt("SEQUENCIAL_CONTA_CORRENTE", 1), pInt("CODIGO_BANCO", 1), pInt("CODIGO_EMPRESA", 1)},
         .columns = {"SEQUENCIAL_CONTA_CORRENTE"},
         .rows = {}},
        {.name = "AccountOfAnotherCompany",
         .sql = kContaDoBanco,
         .params = {pInt("SEQUENCIAL_CONTA_CORRENTE", 3), pInt("CODIGO_BANCO", 1), pInt("CODIGO_EMPRESA", 1)},
         .columns = {"SEQUENCIAL_CONTA_CORRENTE"},
         .rows = {}},
        {.name = "AccountEmpty",
         .sql = kContaDoBanco,
         .params = {pInt("SEQUENCIAL_CONTA_CORRENTE", 0), pInt("CODIGO_BANCO", 237),
                    pInt("CODIGO_EMPRESA", 1)},
         .columns = {"SEQUENCIAL_CONTA_CORRENTE"},
         .rows = {}},
        {.name = "ReleaseAccountBankBoundAsText",
         .sql = kContaDoBanco,
         .params = {pInt("SEQUENCIAL_CONTA_CORRENTE", 3), pText("CODIGO_BANCO", "1"),
                    pInt("CODIGO_EMPRESA", 2)},
         .columns = {"SEQUENCIAL_CONTA_CORRENTE"},
         .rows = {{Num(3)}}},
        {.name = "ProductValidBeforeTheDate",
         .sql = kValidaDataProduto +
                std::vector<std::string>{"   AND prf.ID_PRODUTO_FINANCEIRO = :ID_PRODUTO_FINANCEIRO"},
         .params = {pInt("CODIGO_BANCO", 237), pInt("SEQUENCIAL_CONTA_CORRENTE", 1),
                    pDate("DATA", 2024, 3, 5), pInt("ID_PRODUTO_FINANCEIRO", 1)},
         .columns = {"ID_PRODUTO_FINANCEIRO"},
         .rows = {{Num(1)}}},
        {.name = "ProductStartingOnTheDateRefused",
         .sql = kValidaDataProduto +
                std::vector<std::string>{"   AND prf.ID_PRODUTO_FINANCEIRO = :ID_PRODUTO_FINANCEIRO"},
         .params = {pInt("CODIGO_BANCO", 237), pInt("SEQUENCIAL_CONTA_CORRENTE", 1),
                    pDate("DATA", 2024, 3, 5), pInt("ID_PRODUTO_FINANCEIRO", 2)},
         .columns = {"ID_PRODUTO_FINANCEIRO"},
         .rows = {}},
        {.name = "ProductInactiveRefused",
         .sql = kValidaDataProduto +
                std::vector<std::string>{"   AND prf.ID_PRODUTO_FINANCEIRO = :ID_PRODUTO_FINANCEIRO"},
         .params = {pInt("CODIGO_BANCO", 237), pInt("SEQUENCIAL_CONTA_CORRENTE", 1),
                    pDate("DATA", 2024, 3, 5), pInt("ID_PRODUTO_FINANCEIRO", 5)},
         .columns = {"ID_PRODUTO_FINANCEIRO"},
         .rows = {}},
        {.name = "ProductsValidForAccount",
         .sql = kValidaDataProduto,
         .params = {pInt("CODIGO_BANCO", 237), pInt("SEQUENCIAL_CONTA_CORRENTE", 1),
                    pDate("DATA", 2024, 3, 5)},
         .columns = {"ID_PRODUTO_FINANCEIRO"},
         .rows = {{Num(1)}}},
        {.name = "RemittanceOfBordero",
         .sql = kVerificaRemessa,
         .params = {pInt("SEQUENCIAL_BORDERO", 1)},
         .columns = {"SEQUENCIAL_REMESSA", "DATA", "BANCO"},
         .rows = {{Any, Any, Txt("237-BANCO BRADESCO S.A.")}}},
        {.name = "RemittanceOfBorderoTitle",
         .sql = kVerificaRemessa +
                std::vector<std::string>{"   AND I.SEQUENCIAL_TITULO_RECEBER = :SEQUENCIAL_TITULO_RECEBER"},
         .params = {pInt("SEQUENCIAL_BORDERO", 1), pInt("SEQUENCIAL_TITULO_RECEBER", 1)},
         .columns = {"SEQUENCIAL_REMESSA", "DATA", "BANCO"},
         .rows = {{Num(2), Stamp(2024, 3, 1, 10, 30, 0), Txt("237-BANCO BRADESCO S.A.")}}},
        {.name = "RemittanceOfOtherBorderoTitle",
         .sql = kVerificaRemessa +
                std::vector<std::string>{"   AND I.SEQUENCIAL_TITULO_RECEBER = :SEQUENCIAL_TITULO_RECEBER"},
         .params = {pInt("SEQUENCIAL_BORDERO", 1), pInt("SEQUENCIAL_TITULO_RECEBER", 2)},
         .columns = {"SEQUENCIAL_REMESSA", "DATA"},
         .rows = {{Num(3), Stamp(2024, 3, 4, 8, 0, 0)}}},
        {.name = "RemittanceNotYetSent",
         .sql = kVerificaRemessa,
         .params = {pInt("SEQUENCIAL_BORDERO", 3)},
         .columns = {"SEQUENCIAL_REMESSA"},
         .rows = {}},
        {.name = "HistoryGeneratingMovements",
         .sql = historico,
         .params = {pInt("codigo_historico", 2)},
         .columns = {"CODIGO_HISTORICO_BANCARIO"},
         .rows = {{Num(2)}}},
        {.name = "HistoryWithoutFlag",
         .sql = historico,
         .params = {pInt("codigo_historico", 1)},
         .columns = {"CODIGO_HISTORICO_BANCARIO"},
         .rows = {}},
        {.name = "HistoryWithFlagZero",
         .sql = historico,
         .params = {pInt("codigo_historico", 3)},
         .columns = {"CODIGO_HISTORICO_BANCARIO"},
         .rows = {}},
        {.name = "MovementReconciled",
         .sql = conciliado,
         .params = {pInt("sequencial_movimento_bancario", 901)},
         .columns = {"DATA"},
         .rows = {{Day(2024, 3, 6)}}},
        {.name = "MovementOpen",
         .sql = conciliado,
         .params = {pInt("sequencial_movimento_bancario", 902)},
         .columns = {"DATA"},
         .rows = {}},
        {.name = "MovementDeleted",
         .sql = excluiMovimento,
         .params = {pFloat("o_seq_movimento_bancario", 902)},
         .exec = true,
         .affected = 1,
         .afterSql =
             "SELECT COUNT(1) N FROM VELTA_FIN.MOVIMENTO_BANCARIO WHERE SEQUENCIAL_MOVIMENTO_BANCARIO = 902",
         .afterColumns = {"N"},
         .afterRows = {{Num(0)}}},
        {.name = "MovementStillLinkedNotDeleted",
         .sql = excluiMovimento,
         .params = {pFloat("o_seq_movimento_bancario", 901)},
         .exec = true,
         .error = 2292},
    };
}

std::vector<Case> custodyCases() {
    // SEQUENCIAL_LINHA is left out on purpose: it comes from ROWNUM, and with unordered matching
    // no fixed number can be given for a particular check. The case's own check covers it instead.
    const std::vector<std::string> itemCols = {"ID_CUSTODIA_CHEQUE_ITEM", "CODIGO_EMPRESA_CUSTODIA",
                                               "NUMERO_CONTA", "DIGITO", "CODIGO_FILIAL_CUSTODIA",
                                               "CODIGO_AGENCIA", "CODIGO_BARRA", "VALOR_CHEQUE", "DATA",
                                               "VENCIMENTO", "CODIGO_CLIENTE_EMITENTE", "CGC", "TIPO_PESSOA",
                                               "ID_CUSTODIA_CHEQUE", "TOTAL_LINHAS", "QTDE_REGISTROS",
                                               "VALOR_TOTAL"};
    // Builds one expected row. What is the same for all three checks of batch 1 is written inside:
    // the account's data, 5 lines (3 checks plus 2), 3 records and the total. Only what differs
    // from check to check is a parameter.
    auto item = [](int id, const std::string& barra, const char* valor, Expect data, Expect venc,
                   Expect cliente, Expect cgc, Expect tipo) {
        // All but the values passed in as Expect are compared as text, the way they go into the
        // bank's file, so 5 must read "5" and not "5.0". The V in the number format shifts by two
        // decimals: 1234.56 + 100 + 0.5 = 1335.06 becomes 133506, padded with zeros to 13 digits.
        return std::vector<Expect>{Txt(std::to_string(id)), Txt("4321"), Txt("123456"), Txt("7"), Txt("12"),
                                   Txt("1234"), Txt(barra), Txt(valor),
                                   data,
                                   venc,
                                   cliente,
                                   cgc,
                                   tipo, Txt("1"), Txt("5"), Txt("3"),
                                   Txt("0000000133506")};
    };
    // Check 13 has no client as issuer; the left join must keep it with null client columns, or
    // the record count and total would no longer describe the rows returned. The pending list
    // shows batch 2 with a total of 0 and batch 1 with 1335.06, and leaves out batch 4, whose
    // account is inactive.
    return {
        {.name = "RemittanceItems",
         .sql = kQRemessaChequesCustodia,
         .params = {pInt("ID_CUSTODIA_CHEQUE", 1)},
         .columns = itemCols,
         .rows = {item(11, kBarra1, "0000000123456", Day(2024, 3, 1), Day(2024, 4, 1), Txt("10"),
                       Txt("12345678000195"), Txt("J")),
                  item(12, kBarra2, "0000000010000", Day(2024, 3, 2), Day(2024, 4, 15), Txt("11"),
                       Txt("12345678909"), Txt("F")),
                  item(13, kBarra3, "0000000000050", Day(2024, 3, 3), Day(2024, 5, 1), Nul, Nul, Nul)},
         .unordered = true,  // no ORDER BY: the file follows the fetch order
         .check =
             [](db::Query& q, server::SqliteConnection&) {
                 int line = 2;
                 // Rewinds explicitly, because the row comparison that ran just before left the
                 // dataset at its end and the loop would otherwise not run at all.
                 for (q.first(); !q.eof(); q.next(), ++line)
                     EXPECT_EQ(q.field("SEQUENCIAL_LINHA").asString(), std::to_string(line))
                         << "line numbers follow the fetch order";
             }},
        {.name = "RemittanceOfEmptyBatch",
         .sql = kQRemessaChequesCustodia,
         .params = {pInt("ID_CUSTODIA_CHEQUE", 2)},
         .columns = itemCols,
         .rows = {}},
        {.name = "PendingBatches",
         .sql = kQMainTableCustodia,
         .params = {pText("SITUACAO", "P")},
         .columns = {"ID_CUSTODIA_CHEQUE", "DATA", "SITUACAO", "DATA_ENVIO", "CODIGO_BANCO", "CODIGO_AGENCIA",
                     "NUMERO_CONTA", "CONTA", "REMESSA_CUSTODIA_CHEQUE", "EMPRESA", "VALOR_TOTAL"},
         .rows = {{Num(2), Day(2024, 3, 11), Txt("P"), Nul, Num(237), Num(1234), Num(123456),
                   Txt("Bradesco Movimento"), Num(1), Txt("Alfa Indústria Ltda"), Num(0)},
                   {Num(1), Day(2024, 3, 10), Txt("P"), Nul, Num(237), Num(1234), Num(123456),
                   Txt("Bradesco Movimento"), Num(1), Txt("Alfa Indústria Ltda"), Num(1335.06)}}},
        {.name = "SentBatches",
         .sql = kQMainTableCustodia,
         .params = {pText("SITUACAO", "E")},
         .columns = {"ID_CUSTODIA_CHEQUE", "ARQUIVO", "DATA_ENVIO", "USUARIO_ENVIO", "VALOR_TOTAL"},
         .rows = {{Num(3), Txt("CUST0001.REM"), Stamp(2024, 3, 7, 14, 30, 15), Txt("VELTA"), Num(10)}}},
        {.name = "BatchStampedAsSent",
         .sql = {"UPDATE /*PRG# 8802*/ VELTA_FIN.CUSTODIA_CHEQUE",
                 "   SET USUARIO_ENVIO = :USUARIO_ENVIO, DATA_ENVIO = :DATA_ENVIO, SITUACAO = :SITUACAO",
                 " WHERE ID_CUSTODIA_CHEQUE = :OLD_ID_CUSTODIA_CHEQUE"},
         .params = {pText("USUARIO_ENVIO", "VELTA"), pStamp("DATA_ENVIO", stamp(2024, 3, 12, 9, 15, 0)),
                    pText("SITUACAO", "E"), pInt("OLD_ID_CUSTODIA_CHEQUE", 1)},
         .exec = true,
         .affected = 1,
         .afterSql = "SELECT SITUACAO, DATA_ENVIO, USUARIO_ENVIO FROM VELTA_FIN.CUSTODIA_CHEQUE "
                     "WHERE ID_CUSTODIA_CHEQUE = 1",
         .afterColumns = {"SITUACAO", "DATA_ENVIO", "USUARIO_ENVIO"},
         .afterRows = {{Txt("E"), Stamp(2024, 3, 12, 9, 15, 0), Txt("VELTA")}}},
    };
}

std::vector<Case> allCases() {
    // Joins the groups into the list the test suite is instantiated from. A new group has to be
    // added to the loop below or its cases never run. Names must be unique across all groups,
    // since GoogleTest rejects two parameterised tests of the same name.
    std::vector<Case> all;
    for (auto part : {sessionAndUtilityCases(), errorFormCases(), browseAndFilterCases(), borderoCases(),
                      postingAndReleaseCases(), custodyCases()})
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// ----------------------------------------------------------------------------- fixture

void put(server::SqliteConnection& c, const std::string& table, const std::vector<std::string>& columns,
         const std::vector<std::vector<Value>>& rows) {
    // Two lists grow in step: for three columns names becomes "A, B, C" and marks ":1, :2, :3".
    // The marks are numbered from 1, so the values of a row are bound by their position in the
    // column list.
    std::string names, marks;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        names += (i ? ", " : "") + columns[i];
        marks += (i ? ", :" : ":") + std::to_string(i + 1);
    }
    const std::string sql = "INSERT INTO " + table + " (" + names + ") VALUES (" + marks + ")";
    // One insert per row with the same text. Every row therefore needs exactly one value per
    // column, with nil written out for an empty one.
    for (const auto& row : rows)
        c.exec(sql, row);
}

// Two companies the user may work with (2 a branch of 1) and one he may not; a bank bordero with
// three titles, a factoring bordero already released, an undated one and one of a company without
// financial parameters; a custody batch with a company, a person and a non-client issuer.
void fill(server::SqliteConnection& c) {
    // The order of the inserts matters: rows that others refer to come first, companies before
    // their accounts and movement 901 before the bordero linked to it. The five logo bytes are the
    // ones CompanyLogo expects back, including the unprintable ones; the other two companies have
    // none.
    put(c, "VELTA_FIS.EMPRESA", {"CODIGO_EMPRESA", "RAZAO_SOCIAL", "LOGOTIPO"},
        {{1, "Alfa Indústria Ltda", Value(db::Blob{'B', 'M', 1, 2, 3})},
         {2, "Beta Comércio S.A.", nil},
         {3, "Gama Serviços Ltda", nil}});
    // Company 3 is missing here on purpose. The company choice must leave it out, while statements
    // that do not ask for the permission, such as the bordero list for company 0, still return its
    // rows.
    put(c, "VELTA.USUARIO_EMPRESA", {"USUARIO", "CODIGO_EMPRESA"}, {{"VELTA", 1}, {"VELTA", 2}});
    // Reads as "company 1 has company 2 as a branch". It is the row that lets company 2 use the
    // accounts of company 1 in kQValidaConta.
    put(c, "VELTA_FIS.FILIAL", {"CODIGO_EMPRESA", "CODIGO_EMPRESA_FILIAL"}, {{1, 2}});
    // Account 10 is the parent of 11 and 12, hence its count of 2. The number "1.1.01" exists in
    // companies 1 and 3, so a statement that ignored the company would find the wrong one or both.
    put(c, "VELTA_FIS.CONTA_CONTABIL",
        {"CODIGO_CONTA_CONTABIL", "CODIGO_EMPRESA", "CONTA", "DESCRICAO", "CODIGO_CONTA_PAI"},
        {{10, 1, "1.1", "Disponível", nil},
         {11, 1, "1.1.01", "Bancos", 10},
         {12, 1, "1.1.02", "Aplicações", 10},
         {20, 3, "1.1.01", "Bancos Gama", nil}});
    put(c, "VELTA_GER.OBJETO_CUSTO", {"CODIGO_OBJETO_CUSTO", "DESCRICAO", "ATIVO"},
        {{1, "Administração", 1}});
    // One name is in capitals and the other in mixed case. The LIKE filters depend on that
    // difference to show whether upper and lower case are told apart.
    put(c, "VELTA_FIN.BANCO", {"CODIGO_BANCO", "NOME"},
        {{237, "BANCO BRADESCO S.A."}, {1, "Banco do Brasil S.A."}});
    put(c, "VELTA_FIN.AGENCIA",
        {"SEQUENCIAL_AGENCIA", "CODIGO_BANCO", "CODIGO_AGENCIA", "DIGITO_AGENCIA", "NOME"},
        {{1, 237, 1234, "5", "Centro"},
         {2, 1, 3000, nil, "Praça"}});
    // Account 1 is the ordinary one with custody data, 2 is inactive and 3 belongs to another
    // company and another bank. Between them they cover each condition the account statements
    // test.
    put(c, "VELTA_FIN.CONTA_CORRENTE",
        {"SEQUENCIAL_CONTA_CORRENTE", "SEQUENCIAL_AGENCIA", "NUMERO_CONTA", "DIGITO", "NOME", "CODIGO_EMPRESA",
         "ATIVA", "CODIGO_CONTA_CONTABIL", "CODIGO_EMPRESA_CUSTODIA", "CODIGO_FILIAL_CUSTODIA",
         "REMESSA_CUSTODIA_CHEQUE"},
        {{1, 1, 123456, "7", "Bradesco Movimento", 1, "S", 12, 4321, 12, 1},
         {2, 1, 654321, "0", "Bradesco Antiga", 1, "N", nil, nil, nil, 0},
         {3, 2, 777, "1", "BB Beta", 2, "S", nil, nil, nil, 0}});
    put(c, "VELTA_FIN.CARTEIRA", {"CODIGO_CARTEIRA", "DESCRICAO"}, {{1, "Simples"}, {2, "Descontada"}});
    put(c, "VELTA_FIN.FACTORING", {"CODIGO_FACTORING", "RAZAO_SOCIAL"}, {{1, "Fomento Sul Ltda"}});
    put(c, "VELTA_FIN.HISTORICO_BANCARIO",
        {"CODIGO_HISTORICO_BANCARIO", "DESCRICAO", "GERAR_MOVIMENTO_BANCARIO"},
        {{1, "Liberação de borderô", nil},
         {2, "Tarifa automática", 1},
         {3, "Crédito diverso", 0}});
    put(c, "VELTA_FIN.CLIENTE", {"CODIGO_CLIENTE", "RAZAO_SOCIAL", "TIPO_PESSOA", "CGC"},
        {{10, "Delta Comércio Ltda", "J", "12345678000195"},
         {11, "Maria Souza", "F", "12345678909"}});
    put(c, "VELTA_FIN.INDICE", {"CODIGO_INDICE", "SIGLA", "DESCRICAO"},
        {{1, "CDI", "Certificado de Depósito Interbancário"}});
    // The index has a value for a single day, the date of bordero 1, which therefore shows 10.65.
    // For the undated bordero the subquery looks for today's value, finds no row and gives null.
    put(c, "VELTA_FIN.MOVIMENTO_INDICE", {"CODIGO_INDICE", "DATA", "VALOR"}, {{1, date(2024, 3, 5), 10.65}});
    put(c, "VELTA_FIN.ROTINA_CALCULO",
        {"ID_ROTINA_CALCULO", "NOME_ROTINA", "OPERACAO", "FORMULA", "FORMULA_VALIDA"},
        {{1, "Juros simples", "DD", kFormula, "S"}});
    // Each product fails or passes for one reason: 1 has a null ATIVO, which counts as active; 2
    // starts on the date the cases use; 3 starts later and has no routine; 4 has another OPERACAO;
    // 5 is switched off. Changing a start date or a flag moves the results of several product
    // cases.
    put(c, "VELTA_FIN.PRODUTO_FINANCEIRO",
        {"ID_PRODUTO_FINANCEIRO", "DESCRICAO", "OPERACAO", "ATIVO", "CODIGO_BANCO", "SEQUENCIAL_CONTA_CORRENTE",
         "INICIO_VIGENCIA", "ID_ROTINA_CALCULO", "FLOAT_DIAS", "PERCENTUAL_CDI", "SPREAD", "TARIFA", "TAC",
         "TAXA", "OUTRAS_TARIFAS"},
        {{1, "Desconto 2023", "DD", nil, 237, 1, date(2024, 1, 1), 1, 1, 100.0, 1.5, 3.5, 20.0, 1.25, 0.75},
         {2, "Desconto 30d", "DD", 1, 237, 1, date(2024, 3, 5), 1, 2, 110.0, 1.2, 4.5, 25.0, 2.0, 1.0},
         {3, "Desconto futuro", "DD", 1, 237, 1, date(2024, 6, 1), nil, 3, 120.0, 1.0, 5.0, 30.0, 3.0, 0.0},
         {4, "Capital de giro", "CG", 1, 237, 1, date(2024, 3, 1), 1, 0, 100.0, 2.0, 0.0, 0.0, 0.0, 0.0},
         {5, "Desconto inativo", "DD", 0, 237, 1, date(2023, 6, 1), 1, 0, 90.0, 1.0, 1.0, 1.0, 1.0, 1.0}});
    // Company 2 has a row with nulls and company 3 has no row. The title statement joins this
    // table with an inner join, so the titles of bordero 4, of company 3, vanish there although
    // the totals statement still counts one.
    put(c, "VELTA_FIN.PARAMETROS",
        {"CODIGO_EMPRESA", "PRODUTO_FINANCEIRO_COD_INDICE", "GERA_MOVIMENTOBANC_LIB_CREDITO",
         "DATA_INCIO_MOVI_LIB_CREDITO"},
        {{1, 1, 1, date(2024, 1, 1)},
         {2, nil, nil, nil}});
    put(c, "VELTA.CONFIG_VELTA", {"ID_CONFIG", "NOME_INSTALACAO", "PLANO_CONTAS_UNIFICADO"}, {{1, "Teste", 1}});
    // 901 is in status C and is referred to by bordero 2; 902 is in status A and nothing points to
    // it. The high numbers leave the low keys to the sequence, whose first value the release test
    // expects to be 1.
    put(c, "VELTA_FIN.MOVIMENTO_BANCARIO",
        {"SEQUENCIAL_MOVIMENTO_BANCARIO", "CODIGO_EMPRESA", "SEQUENCIAL_CONTA_CORRENTE", "DATA",
         "CODIGO_HISTORICO_BANCARIO", "TIPO", "VALOR", "SITUACAO"},
        {{901, 2, 3, date(2024, 3, 6), 3, "C", 765.0, "C"},
         {902, 1, 1, date(2024, 3, 7), 3, "C", 50.0, "A"}});
    // Bank bordero 1; factoring bordero 2, released; undated bordero 3; bordero 4 of a company without
    // financial parameters.
    put(c, "VELTA_FIN.BORDERO",
        {"SEQUENCIAL_BORDERO", "CODIGO_EMPRESA", "DATA", "CODIGO_CARTEIRA", "NUMERO_BORDERO_BANCO",
         "CODIGO_BANCO", "SEQUENCIAL_AGENCIA", "SEQUENCIAL_CONTA_CORRENTE", "ID_PRODUTO_FINANCEIRO",
         "TARIFA_TITULO", "TAC", "OUTRAS_TAXAS_PRODUTO", "CODIGO_FACTORING", "TAXA", "CUSTO_REGISTRO",
         "VALOR_BRUTO", "VALOR_JUROS", "VALOR_TARIFA", "VALOR_LIQUIDO", "CODIGO_BANCO_MOVIMENTO",
         "CONTA_CORRENTE_MOVIMENTO", "CODIGO_HISTORICO", "CODIGO_CONTA_CONTABIL", "CODIGO_OBJETO_CUSTO",
         "DATA_LIBERACAO_MOVIMENTO", "SEQUENCIAL_MOVIMENTO_BANCARIO", "USUARIO_LIBERACAO",
         "DATA_LIBERACAO_USUARIO"},
        {{1, 1, date(2024, 3, 5), 1, "BB-77", 237, 1, 1, 2, 4.5, 15.0, 2.0, nil, 0.0, 0.0,
          1600.0, 12.34, 29.5, 1558.16, 237, 1, 1, 11, 1, nil, nil, nil, nil},
         {2, 2, date(2024, 3, 6), 2, nil, nil, nil, nil, nil, nil, nil, nil, 1, 30.0, 5.0,
          800.0, 0.0, 0.0, 765.0, 1, 3, 3, nil, nil, date(2024, 3, 6), 901, "VELTA",
          stamp(2024, 3, 6, 16, 45, 0)},
         {3, 1, nil, 1, nil, 1, 2, nil, nil, nil, nil, nil, nil, 0.0, 0.0,
          nil, nil, nil, nil, nil, nil, nil, nil, nil, nil, nil, nil, nil},
         {4, 3, date(2024, 3, 8), 1, nil, nil, nil, nil, nil, nil, nil, nil, 1, 0.0, 0.0,
          75.25, nil, nil, nil, nil, nil, nil, nil, nil, nil, nil, nil, nil}});
    // Titles 1, 2 and 3 add up to 1000 + 500.5 + 99.5 = 1600, the gross value of bordero 1. Title
    // 2 has a discount of 0.5, so its net value is 500 while 500.5 stays open. Title 3 is settled
    // but still counted in the totals. Title 6 has no bordero and is the one TitleAttached links.
    put(c, "VELTA_FIN.TITULO_RECEBER",
        {"SEQUENCIAL_TITULO_RECEBER", "NUMERO_TITULO", "CODIGO_EMPRESA", "CODIGO_EMPRESA_LOCAL",
         "CODIGO_CLIENTE", "CODIGO_ESPECIE", "DATA_EMISSAO", "DATA_VENCIMENTO", "VALOR", "VALOR_DESCONTO",
         "DATA_BAIXA", "SEQUENCIAL_BORDERO"},
        {{1, "000123", 1, 1, 10, "DM", date(2024, 2, 15), date(2024, 3, 15), 1000.0, nil, nil, 1},
         {2, "000200", 1, 1, 11, "DM", date(2024, 2, 20), date(2024, 4, 10), 500.5, 0.5, nil, 1},
         {3, "000150", 1, 1, 10, "DM", date(2024, 1, 10), date(2024, 2, 10), 99.5, nil, date(2024, 2, 10), 1},
         {4, "000300", 1, 1, 10, "DM", date(2024, 3, 1), date(2024, 5, 2), 250.0, nil, nil, 3},
         {5, "000400", 3, 3, 11, "DM", date(2024, 3, 1), date(2024, 4, 1), 75.25, nil, nil, 4},
         {6, "000500", 1, 1, 10, "DM", date(2024, 3, 1), date(2024, 4, 15), 40.0, nil, nil, nil}});
    // The payments behind the open values: 300 against title 1 leaves 700, and 99.5 against title
    // 3 leaves 0.
    put(c, "VELTA_FIN.BAIXA_TITULO_RECEBER",
        {"SEQUENCIAL_BAIXA", "SEQUENCIAL_TITULO_RECEBER", "DATA", "VALOR", "VALOR_DESCONTO"},
        {{1, 1, date(2024, 3, 10), 300.0, 0.0},
         {2, 3, date(2024, 2, 10), 99.5, nil}});
    put(c, "VELTA_FIN.INSTRUCAO_COBRANCA", {"CODIGO_INSTRUCAO_COBRANCA", "DESCRICAO"},
        {{1, "Registro"}, {2, "Alteração de vencimento"}});
    put(c, "VELTA_FIN.INSTRUCAO_BANCO", {"CODIGO_BANCO", "CODIGO_INSTRUCAO_COBRANCA", "CODIGO_INSTRUCAO"},
        {{237, 1, 1}, {237, 2, 6}});
    // The dates carry a time of day so that truncation shows. DATA_REMESSA must come back as
    // midnight of the day, while kVerificaRemessa returns the same column with its 10:30.
    put(c, "VELTA_FIN.REMESSA",
        {"SEQUENCIAL_REMESSA", "NUMERO_REMESSA", "DATA", "CODIGO_BANCO", "CODIGO_EMPRESA",
         "SEQUENCIAL_CONTA_CORRENTE"},
        {{1, 55, stamp(2024, 2, 27, 9, 0, 0), 237, 1, 1},
         {2, 56, stamp(2024, 3, 1, 10, 30, 0), 237, 1, 1},
         {3, 57, stamp(2024, 3, 4, 8, 0, 0), 237, 1, 1}});
    // Title 1: an older change instruction, then two registrations (the smaller remittance counts);
    // title 2: registration not yet sent, plus a change sent from bordero 1.
    put(c, "VELTA_FIN.INSTRUCAO_TITULO",
        {"SEQUENCIAL_INSTRUCAO_TITULO", "SEQUENCIAL_TITULO_RECEBER", "CODIGO_INSTRUCAO_COBRANCA",
         "SEQUENCIAL_REMESSA", "SEQUENCIAL_BORDERO", "DATA_CRIACAO"},
        {{1, 1, 2, 1, nil, date(2024, 2, 26)},
         {2, 1, 1, 3, nil, date(2024, 3, 3)},
         {3, 1, 1, 2, 1, date(2024, 2, 29)},
         {4, 2, 1, nil, nil, date(2024, 3, 2)},
         {5, 4, 1, nil, 3, date(2024, 3, 2)},
         {6, 2, 2, 3, 1, date(2024, 3, 4)}});
    // The amounts are chosen for the number formats: 1234.56 needs a group separator, 100 has no
    // decimals and 0.5 has no whole part. Check 3 names an issuer who is not a client, so its
    // client code is null.
    put(c, "VELTA_FIN.CHEQUE_PRE",
        {"SEQUENCIAL_CHEQUE_PRE", "CODIGO_EMPRESA", "CODIGO_CLIENTE", "CODIGO_CLIENTE_EMITENTE",
         "NOME_EMITENTE", "CODIGO_BANCO", "CODIGO_AGENCIA", "NUMERO_CONTA", "NUMERO_CHEQUE", "CODIGO_BARRA",
         "VALOR", "DATA", "VENCIMENTO"},
        {{1, 1, 10, 10, "Delta Comércio Ltda", 341, 1500, "12345", 101, kBarra1, 1234.56,
          date(2024, 3, 1), date(2024, 4, 1)},
         {2, 1, 10, 11, "Maria Souza", 104, 20, "99887", 202, kBarra2, 100.0,
          date(2024, 3, 2), date(2024, 4, 15)},
         {3, 1, 10, nil, "José Avulso", 1, 3000, "5544", 303, kBarra3, 0.5,
          date(2024, 3, 3), date(2024, 5, 1)},
         {4, 1, 10, 10, "Delta Comércio Ltda", 237, 1234, "11111", 404, kBarra4, 10.0,
          date(2024, 3, 4), date(2024, 4, 4)}});
    // Batch 1 has checks, 2 is empty, 3 has been sent and 4 hangs on the inactive account. Batches
    // 1 and 2 are the only pending ones the list may show.
    put(c, "VELTA_FIN.CUSTODIA_CHEQUE",
        {"ID_CUSTODIA_CHEQUE", "CODIGO_EMPRESA", "DATA", "SEQUENCIAL_CONTA_CORRENTE", "SITUACAO", "ARQUIVO",
         "DATA_ENVIO", "USUARIO_ENVIO"},
        {{1, 1, date(2024, 3, 10), 1, "P", nil, nil, nil},
         {2, 1, date(2024, 3, 11), 1, "P", nil, nil, nil},
         {3, 1, date(2024, 3, 5), 1, "E", "CUST0001.REM", stamp(2024, 3, 7, 14, 30, 15), "VELTA"},
         {4, 1, date(2024, 3, 12), 2, "P", nil, nil, nil}});
    // Checks 1 to 3 make up batch 1. Check 4 belongs to batch 3, so a sum that ignored the batch
    // would give 1345.06 instead of 1335.06.
    put(c, "VELTA_FIN.CUSTODIA_CHEQUE_ITEM",
        {"ID_CUSTODIA_CHEQUE_ITEM", "ID_CUSTODIA_CHEQUE", "SEQUENCIAL_CHEQUE_PRE"},
        {{11, 1, 1}, {12, 1, 2}, {13, 1, 3}, {14, 3, 4}});
}

// clang-format on

class QuotedDb : public ::testing::Test {
protected:
    // Every test gets a new database in memory, so sequences start over and session settings,
    // deleted rows and package state do not carry into the next case. The tables have to exist
    // before fill, and the handle is bound here, before a test creates its first query.
    void SetUp() override {
        conn_ = server::SqliteConnection::open(":memory:");
        server::createSchema(*conn_);
        database_ = std::make_unique<db::Database>("Data_Base");
        database_->bindHandle(conn_.get());
        fill(*conn_);
    }

    // Members are destroyed in reverse order of declaration, so the connection must stay declared
    // above the Database that holds a plain pointer to it. Swapping the two would leave that
    // pointer dangling while the Database is torn down.
    std::unique_ptr<server::SqliteConnection> conn_;
    std::unique_ptr<db::Database> database_;  // unbinds before the connection closes
};

// QuotedDb already derives from ::testing::Test, so only the parameter interface is added. That
// lets the same database setup serve the table of cases and the hand-written tests below.
class QuotedStatementsCase : public QuotedDb, public ::testing::WithParamInterface<Case> {};

// Runs one case: state prepared in code, then setup SQL, then the statement under test through the
// dataset layer, then the comparisons. Preparation talks to the connection directly, so a failure
// in the dataset layer shows only in the statement itself.
TEST_P(QuotedStatementsCase, Runs) {
    const Case& c = GetParam();
    if (c.prepare)
        c.prepare(*conn_);
    for (const std::string& s : c.setup)
        conn_->exec(s);

    db::Query q;
    // The text is set before the parameters are bound, because bind looks them up by name in the
    // query.
    q.setSql(c.sql);
    for (const P& p : c.params)
        bind(q, p);
    try {
        if (c.exec) {
            long long n = q.execSql();
            // Only a count of 0 or more is compared. Zero is a real expectation:
            // BorderoModifyOfVanishedRow relies on it to show that an update without a matching
            // row is no error.
            if (c.affected >= 0) {
                EXPECT_EQ(n, c.affected) << "rows affected";
            }
        } else {
            q.open();
        }
    } catch (const db::DatabaseError& e) {
        // FAIL returns from the test body at once. An error number of -1 passes this line and the
        // next, so any database error will do; a positive one must equal the code of the
        // exception.
        if (c.error == 0)
            FAIL() << "error: " << e.what();
        if (c.error > 0) {
            EXPECT_EQ(e.code(), c.error) << e.what();
        }
        // An expected error ends the case: there is no result to compare, and neither check nor
        // afterSql runs. Those members have no effect in a case that sets error.
        return;
    }
    // Reached only if nothing was thrown, so a statement that Oracle would refuse is reported even
    // though it ran without complaint.
    if (c.error != 0)
        FAIL() << "the statement was accepted; Oracle refuses it with ORA-" << c.error;

    // The comparison may record failures and return early, but the check and the follow-up query
    // below still run, so one run shows as much as it can.
    if (!c.exec)
        expectRows(q, c.columns, c.rows, c.unordered, "result");
    if (c.check)
        c.check(q, *conn_);
    if (!c.afterSql.empty()) {
        // A separate query, so that reading the effect does not touch the state of the one under
        // test.
        db::Query after;
        after.setSqlText(c.afterSql);
        after.open();
        expectRows(after, c.afterColumns, c.afterRows, false, "afterwards");
    }
}

// Turns each Case into a test of its own, named after it, so a single one can be selected with a
// filter on its name. GoogleTest allows only letters, digits and underscores in these names, which
// the name member of a case has to respect.
INSTANTIATE_TEST_SUITE_P(QuotedStatements, QuotedStatementsCase, ::testing::ValuesIn(allCases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name);
                         });

// The release procedure: one movement for the net value, its key returned; a posting the
// accounting refuses comes back as a CTB_ONLINE error and leaves no movement.
class QuotedStatements : public QuotedDb {
protected:
    // Fills the inputs of the release for bordero 1; the output parameter is not set and is read
    // after execution. The accounting account is the only thing the two tests vary: 11 has no
    // sub-accounts and is accepted, 10 has two and is refused.
    void prepareRelease(db::StoredProc& sp, std::int64_t contaContabil) {
        sp.setStoredProcName("VELTA_FIN.PKG_BORDERO.GERA_MOVIMENTO_BANCARIO");
        sp.param("P_SEQUENCIAL_BORDERO").setAsFloat(1);
        sp.param("P_CODIGO_EMPRESA").setAsFloat(1);
        sp.param("P_CONTA_CORRENTE_MOVIMENTO").setAsFloat(1);
        sp.param("P_CODIGO_HISTORICO").setAsFloat(1);
        sp.param("P_CODIGO_CONTA_CONTABIL").setAsFloat(static_cast<double>(contaContabil));
        // The procedure gets 0 for "no cost object"; the created movement is expected to hold null
        // there, not 0.
        sp.param("P_CODIGO_OBJETO_CUSTO").setAsFloat(0);
        sp.param("P_DATA_LIBERACAO_MOVIMENTO").setAsDateTime(db::DateTime::fromDate(2024, 3, 6));
        // The net value stored for bordero 1 in the fixture. The movement must carry exactly this
        // amount.
        sp.param("P_VALOR_LIQUIDO").setAsFloat(1558.16);
    }
};

TEST_F(QuotedStatements, ReleaseProcedureCreatesMovement) {
    db::StoredProc sp;
    prepareRelease(sp, 11);
    sp.execProc();
    // The first value of the sequence in a new database. The fixture's movements 901 and 902 were
    // inserted with fixed keys and do not advance it.
    EXPECT_EQ(sp.param("P_SEQ_MOVIMENTO_BANCARIO").asInteger(), 1);

    db::Query q;
    q.setSqlText(
        "SELECT SEQUENCIAL_CONTA_CORRENTE, DATA, TIPO, VALOR, SITUACAO, CODIGO_HISTORICO_BANCARIO, "
        "CODIGO_CONTA_CONTABIL, CODIGO_OBJETO_CUSTO FROM VELTA_FIN.MOVIMENTO_BANCARIO "
        "WHERE SEQUENCIAL_MOVIMENTO_BANCARIO = 1");
    q.open();
    // Checks what the procedure fills in by itself as well: type C and status A are not among the
    // parameters passed in.
    expectRows(q,
               {"SEQUENCIAL_CONTA_CORRENTE", "DATA", "TIPO", "VALOR", "SITUACAO", "CODIGO_HISTORICO_BANCARIO",
                "CODIGO_CONTA_CONTABIL", "CODIGO_OBJETO_CUSTO"},
               {{Num(1), Day(2024, 3, 6), Txt("C"), Num(1558.16), Txt("A"), Num(1), Num(11), Nul}}, false,
               "movement");
}

TEST_F(QuotedStatements, ReleaseRefusedByAccountingLeavesNoMovement) {
    db::StoredProc sp;
    prepareRelease(sp, 10);  // an account with sub-accounts
    try {
        sp.execProc();
        // Reached only if the procedure accepts the account. FAIL records the failure and returns,
        // so the counts below are not checked on a movement that should not exist.
        FAIL() << "the posting on a non-last-level account was accepted";
    } catch (const db::DatabaseError& e) {
        // Only the marker is looked for, because the rest of the message is free text. A refusal
        // for some other reason lacks it and fails here.
        EXPECT_NE(std::string(e.what()).find("CTB_ONLINE"), std::string::npos) << e.what();
    }
    db::Query q;
    // The fixture gives no movement a value for SEQUENCIAL_BORDERO, so a count above zero could
    // only come from the refused release.
    q.setSqlText("SELECT COUNT(1) N FROM VELTA_FIN.MOVIMENTO_BANCARIO WHERE SEQUENCIAL_BORDERO = 1");
    q.open();
    EXPECT_EQ(q.field("N").asInteger(), 0);

    // The reasons for the refusal are pending until this block writes them to the table. Running
    // it after the error shows that they outlive the failed call, even though the movement does
    // not.
    db::Query grava;
    grava.setSqlText(std::string("BEGIN") + "  VELTA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;" +
                     "END;");
    grava.execSql();
    // The query is used again for a second statement, so its first result is closed before the
    // text is replaced.
    q.close();
    q.setSqlText("SELECT COUNT(1) N FROM VELTA_FIS.INCONSISTENCIA_CONTABILIZACAO");
    q.open();
    // At least one, not an exact number: the test is about the reasons being kept, not about how
    // many the accounting finds.
    EXPECT_GE(q.field("N").asInteger(), 1) << "the refused posting's reasons are recorded";
}

}  // namespace
