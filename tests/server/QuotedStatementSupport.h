// The machinery of the statement tests: every SQL text the library sends, run through the dataset
// layer on the embedded engine, with the rows Oracle returns for a small fixture (worked out by
// hand). A case that fails means the engine gives a statement another meaning than Oracle does.
// Each test file declares the cases of one unit and instantiates them on QuotedCase.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "db/Database.h"
#include "db/DatabaseError.h"
#include "db/Query.h"
#include "server/engine/SqliteConnection.h"
#include "server/erp/Schema.h"
#include "support/ErpDb.h"

namespace quoted {

using db::FieldType;
using db::Value;

// ----------------------------------------------------------------------------- values and params

inline Value date(int y, int m, int d) {
    return Value(db::DateTime::fromDate(y, m, d));
}
inline Value stamp(int y, int m, int d, int h, int mi, int s) {
    return Value(db::DateTime::fromDateTime(y, m, d, h, mi, s));
}
inline const Value nil;

struct P {
    std::string name;
    FieldType type;
    Value value;
};
inline P pInt(std::string n, std::int64_t v) {
    return {std::move(n), FieldType::Integer, Value(v)};
}
inline P pFloat(std::string n, double v) {
    return {std::move(n), FieldType::Number, Value(v)};
}
inline P pText(std::string n, std::string v) {
    return {std::move(n), FieldType::Text, Value(std::move(v))};
}
inline P pDate(std::string n, int y, int m, int d) {
    return {std::move(n), FieldType::DateTime, date(y, m, d)};
}
inline P pStamp(std::string n, Value v) {
    return {std::move(n), FieldType::DateTime, std::move(v)};
}
inline P pNull(std::string n, FieldType t) {
    return {std::move(n), t, Value()};
}

inline void bind(db::Query& q, const P& p) {
    db::Param& param = q.param(p.name);
    param.setDataType(p.type);
    if (p.value.isNull())
        param.setNull();
    else
        param.setValue(p.value);
}

// ----------------------------------------------------------------------------- expected cells

struct Expect {
    enum Kind { Null, Text, Number, Date, Today, Anything } kind = Anything;
    std::string text;
    double number = 0;
};
inline Expect Txt(std::string s) {
    return {Expect::Text, std::move(s), 0};
}
inline Expect Num(double v) {
    return {Expect::Number, {}, v};
}
inline Expect Day(int y, int m, int d) {
    return {Expect::Date, {}, db::DateTime::fromDate(y, m, d).days};
}
inline Expect Stamp(int y, int m, int d, int h, int mi, int s) {
    return {Expect::Date, {}, db::DateTime::fromDateTime(y, m, d, h, mi, s).days};
}
inline const Expect Nul{Expect::Null, {}, 0};
inline const Expect Today{Expect::Today, {}, 0};
inline const Expect Any{Expect::Anything, {}, 0};

inline std::string shown(const db::Field& f) {
    if (f.isNull())
        return "null";
    try {
        return "'" + f.asString() + "'";
    } catch (const std::exception& e) {
        return std::string("<unreadable: ") + e.what() + ">";
    }
}

inline std::string wanted(const Expect& e) {
    switch (e.kind) {
        case Expect::Null:
            return "null";
        case Expect::Text:
            return "'" + e.text + "'";
        case Expect::Number:
            return db::formatNumber(e.number);
        case Expect::Date:
            return db::DateTime{e.number}.format("dd/mm/yyyy hh:nn:ss");
        case Expect::Today:
            return "today";
        default:
            return "anything";
    }
}

inline bool matches(const Expect& e, const db::Field& f) {
    try {
        switch (e.kind) {
            case Expect::Null:
                return f.isNull();
            case Expect::Text:
                return !f.isNull() && f.asString() == e.text;
            case Expect::Number:
                return !f.isNull() &&
                       std::fabs(f.asFloat() - e.number) <= 1e-9 * std::max(1.0, std::fabs(e.number));
            case Expect::Date:
                return !f.isNull() && std::fabs(f.asDateTime().days - e.number) < 0.5 / 86400;
            case Expect::Today: {
                // The day the statement ran: in the first minute after midnight, the day before too.
                const db::DateTime agora = db::DateTime::now();
                const double hoje = agora.date().days, dia = f.isNull() ? -1 : f.asDateTime().days;
                return !f.isNull() && (dia == hoje || (dia == hoje - 1 && agora.days - hoje < 60.0 / 86400));
            }
            default:
                return true;
        }
    } catch (const std::exception&) {
        return false;
    }
}

using Rows = std::vector<std::vector<Expect>>;

// Compares the dataset with the rows; unordered: rows are matched by their first column.
inline void expectRows(db::Query& q, const std::vector<std::string>& cols, const Rows& rows, bool unordered,
                       const std::string& what) {
    for (const std::string& c : cols)
        if (!q.findField(c)) {
            ADD_FAILURE() << what << ": no column " << c;
            return;
        }
    ASSERT_EQ(static_cast<std::size_t>(q.recordCount()), rows.size()) << what << ": row count";
    std::vector<bool> used(rows.size(), false);
    int r = 0;
    for (q.first(); !q.eof(); q.next(), ++r) {
        std::size_t want = static_cast<std::size_t>(r);
        if (unordered) {
            want = rows.size();
            for (std::size_t i = 0; i < rows.size(); ++i)
                if (!used[i] && matches(rows[i][0], q.field(cols[0]))) {
                    want = i;
                    break;
                }
            if (want == rows.size()) {
                ADD_FAILURE() << what << ": unexpected row with " << cols[0] << " = "
                              << shown(q.field(cols[0]));
                continue;
            }
            used[want] = true;
        }
        const auto& row = rows[want];
        for (std::size_t c = 0; c < cols.size() && c < row.size(); ++c) {
            const db::Field& f = q.field(cols[c]);
            EXPECT_TRUE(matches(row[c], f)) << what << ": row " << want + 1 << " column " << cols[c]
                                            << ": expected " << wanted(row[c]) << ", got " << shown(f);
        }
    }
}

// ----------------------------------------------------------------------------- cases

struct Case {
    const char* name{};
    std::function<void(db::Connection&)> prepare{};  // state the statement works on
    std::vector<std::string> setup{};                          // Oracle SQL run before
    std::vector<std::string> sql{};                            // statement lines
    std::vector<P> params{};
    bool exec = false;  // execSql instead of open
    std::vector<std::string> columns{};
    Rows rows{};
    bool unordered = false;
    long long affected = -1;  // exec: rows changed, -1 unchecked
    int error = 0;            // ORA code expected; -1 any error
    std::string afterSql{};   // a query that shows the statement's effect
    std::vector<std::string> afterColumns{};
    Rows afterRows{};
    std::function<void(db::Query&, db::Connection&)> check{};
    bool embeddedOnly = false;  // its preparation or check reaches into the embedded engine
};

inline void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

inline std::vector<std::string> split(const std::string& text) {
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

inline std::string text(const std::vector<std::string>& lines) {
    std::string t;
    for (const auto& l : lines)
        t += l + "\n";
    return t;
}

inline std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// ----------------------------------------------------------------------------- fixture data

inline const char* const kFormula = "=VALOR*ANTECIPACAO_DIAS_UTEIS*0.001";

inline const std::string kBarra1 = "341150020180001015900000123453";
inline const std::string kBarra2 = "104002040180002026100000998871";
inline const std::string kBarra3 = "001300030180003037200000055446";
inline const std::string kBarra4 = "237123410180004041300000111118";

// ----------------------------------------------------------------------------- fixture

inline void put(db::Connection& c, const std::string& table,
                const std::vector<std::string>& columns, const std::vector<std::vector<Value>>& rows) {
    std::string names, marks;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        names += (i ? ", " : "") + columns[i];
        marks += (i ? ", :" : ":") + std::to_string(i + 1);
    }
    const std::string sql = "INSERT INTO " + table + " (" + names + ") VALUES (" + marks + ")";
    for (const auto& row : rows)
        c.exec(sql, row);
}

// Tables of fixture rows keep one row a line.
// clang-format off
// Two companies the user may work with (2 a branch of 1) and one he may not; a bank bordero with
// three titles, a factoring bordero already released, an undated one and one of a company without
// financial parameters; a custody batch with a company, a person and a non-client issuer.
inline void fill(db::Connection& c) {
    put(c, "VELTA_FIS.EMPRESA", {"CODIGO_EMPRESA", "RAZAO_SOCIAL", "LOGOTIPO"},
        {{1, "Alfa Indústria Ltda", Value(db::Blob{'B', 'M', 1, 2, 3})},
         {2, "Beta Comércio S.A.", nil},
         {3, "Gama Serviços Ltda", nil}});
    put(c, "VELTA.USUARIO_EMPRESA", {"USUARIO", "CODIGO_EMPRESA"}, {{"VELTA", 1}, {"VELTA", 2}});
    put(c, "VELTA_FIS.FILIAL", {"CODIGO_EMPRESA", "CODIGO_EMPRESA_FILIAL"}, {{1, 2}});
    put(c, "VELTA_FIS.CONTA_CONTABIL",
        {"CODIGO_CONTA_CONTABIL", "CODIGO_EMPRESA", "CONTA", "DESCRICAO", "CODIGO_CONTA_PAI"},
        {{10, 1, "1.1", "Disponível", nil},
         {11, 1, "1.1.01", "Bancos", 10},
         {12, 1, "1.1.02", "Aplicações", 10},
         {20, 3, "1.1.01", "Bancos Gama", nil}});
    put(c, "VELTA_GER.OBJETO_CUSTO", {"CODIGO_OBJETO_CUSTO", "DESCRICAO", "ATIVO"},
        {{1, "Administração", 1}});
    put(c, "VELTA_FIN.BANCO", {"CODIGO_BANCO", "NOME"},
        {{237, "BANCO BRADESCO S.A."}, {1, "Banco do Brasil S.A."}});
    put(c, "VELTA_FIN.AGENCIA",
        {"SEQUENCIAL_AGENCIA", "CODIGO_BANCO", "CODIGO_AGENCIA", "DIGITO_AGENCIA", "NOME"},
        {{1, 237, 1234, "5", "Centro"},
         {2, 1, 3000, nil, "Praça"}});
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
    put(c, "VELTA_FIN.MOVIMENTO_INDICE", {"CODIGO_INDICE", "DATA", "VALOR"}, {{1, date(2024, 3, 5), 10.65}});
    put(c, "VELTA_FIN.ROTINA_CALCULO",
        {"ID_ROTINA_CALCULO", "NOME_ROTINA", "OPERACAO", "FORMULA", "FORMULA_VALIDA"},
        {{1, "Juros simples", "DD", kFormula, "S"}});
    put(c, "VELTA_FIN.PRODUTO_FINANCEIRO",
        {"ID_PRODUTO_FINANCEIRO", "DESCRICAO", "OPERACAO", "ATIVO", "CODIGO_BANCO", "SEQUENCIAL_CONTA_CORRENTE",
         "INICIO_VIGENCIA", "ID_ROTINA_CALCULO", "FLOAT_DIAS", "PERCENTUAL_CDI", "SPREAD", "TARIFA", "TAC",
         "TAXA", "OUTRAS_TARIFAS"},
        {{1, "Desconto 2023", "DD", nil, 237, 1, date(2024, 1, 1), 1, 1, 100.0, 1.5, 3.5, 20.0, 1.25, 0.75},
         {2, "Desconto 30d", "DD", 1, 237, 1, date(2024, 3, 5), 1, 2, 110.0, 1.2, 4.5, 25.0, 2.0, 1.0},
         {3, "Desconto futuro", "DD", 1, 237, 1, date(2024, 6, 1), nil, 3, 120.0, 1.0, 5.0, 30.0, 3.0, 0.0},
         {4, "Capital de giro", "CG", 1, 237, 1, date(2024, 3, 1), 1, 0, 100.0, 2.0, 0.0, 0.0, 0.0, 0.0},
         {5, "Desconto inativo", "DD", 0, 237, 1, date(2023, 6, 1), 1, 0, 90.0, 1.0, 1.0, 1.0, 1.0, 1.0}});
    put(c, "VELTA_FIN.PARAMETROS",
        {"CODIGO_EMPRESA", "PRODUTO_FINANCEIRO_COD_INDICE", "GERA_MOVIMENTOBANC_LIB_CREDITO",
         "DATA_INCIO_MOVI_LIB_CREDITO"},
        {{1, 1, 1, date(2024, 1, 1)},
         {2, nil, nil, nil}});
    put(c, "VELTA.CONFIG_VELTA", {"ID_CONFIG", "NOME_INSTALACAO", "PLANO_CONTAS_UNIFICADO"}, {{1, "Teste", 1}});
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
    put(c, "VELTA_FIN.BAIXA_TITULO_RECEBER",
        {"SEQUENCIAL_BAIXA", "SEQUENCIAL_TITULO_RECEBER", "DATA", "VALOR", "VALOR_DESCONTO"},
        {{1, 1, date(2024, 3, 10), 300.0, 0.0},
         {2, 3, date(2024, 2, 10), 99.5, nil}});
    put(c, "VELTA_FIN.INSTRUCAO_COBRANCA", {"CODIGO_INSTRUCAO_COBRANCA", "DESCRICAO"},
        {{1, "Registro"}, {2, "Alteração de vencimento"}});
    put(c, "VELTA_FIN.INSTRUCAO_BANCO", {"CODIGO_BANCO", "CODIGO_INSTRUCAO_COBRANCA", "CODIGO_INSTRUCAO"},
        {{237, 1, 1}, {237, 2, 6}});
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
    put(c, "VELTA_FIN.CUSTODIA_CHEQUE",
        {"ID_CUSTODIA_CHEQUE", "CODIGO_EMPRESA", "DATA", "SEQUENCIAL_CONTA_CORRENTE", "SITUACAO", "ARQUIVO",
         "DATA_ENVIO", "USUARIO_ENVIO"},
        {{1, 1, date(2024, 3, 10), 1, "P", nil, nil, nil},
         {2, 1, date(2024, 3, 11), 1, "P", nil, nil, nil},
         {3, 1, date(2024, 3, 5), 1, "E", "CUST0001.REM", stamp(2024, 3, 7, 14, 30, 15), "VELTA"},
         {4, 1, date(2024, 3, 12), 2, "P", nil, nil, nil}});
    put(c, "VELTA_FIN.CUSTODIA_CHEQUE_ITEM",
        {"ID_CUSTODIA_CHEQUE_ITEM", "ID_CUSTODIA_CHEQUE", "SEQUENCIAL_CHEQUE_PRE"},
        {{11, 1, 1}, {12, 1, 2}, {13, 1, 3}, {14, 3, 4}});
}
// clang-format on

class QuotedDb : public ::testing::Test {
protected:
    void SetUp() override {
        conn_ = testsupport::freshErpDatabase();
        database_ = std::make_unique<db::Database>("Data_Base");
        database_->bindHandle(conn_.get());
        fill(*conn_);
    }

    std::unique_ptr<db::Connection> conn_;
    std::unique_ptr<db::Database> database_;  // unbinds before the connection closes
};

// Runs the case on the fixture's database: prepare, setup, the statement with its parameters, then
// the rows, the error, the check and the effect it expects.
inline void runCase(const Case& c, db::Connection& conn) {
    if (c.embeddedOnly && testsupport::onServer())
        GTEST_SKIP() << "só no banco embutido";
    if (c.prepare)
        c.prepare(conn);
    for (const std::string& s : c.setup)
        conn.exec(s);

    db::Query q;
    q.setSql(c.sql);
    for (const P& p : c.params)
        bind(q, p);
    try {
        if (c.exec) {
            long long n = q.execSql();
            if (c.affected >= 0) {
                EXPECT_EQ(n, c.affected) << "rows affected";
            }
        } else {
            q.open();
        }
    } catch (const db::DatabaseError& e) {
        if (c.error == 0)
            FAIL() << "error: " << e.what();
        if (c.error > 0) {
            EXPECT_EQ(e.code(), c.error) << e.what();
        }
        return;
    }
    if (c.error != 0)
        FAIL() << "the statement was accepted; Oracle refuses it with ORA-" << c.error;

    if (!c.exec)
        expectRows(q, c.columns, c.rows, c.unordered, "result");
    if (c.check)
        c.check(q, conn);
    if (!c.afterSql.empty()) {
        db::Query after;
        after.setSqlText(c.afterSql);
        after.open();
        expectRows(after, c.afterColumns, c.afterRows, false, "afterwards");
    }
}

class QuotedCase : public QuotedDb, public ::testing::WithParamInterface<Case> {};

inline std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    return std::string(info.param.name);
}

}  // namespace quoted
