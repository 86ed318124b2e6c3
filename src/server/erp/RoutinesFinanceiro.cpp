// VELTA_FIN: anticipation days, open balances, debtor texts and the credit-release movement.
#include <cmath>
#include <set>

#include "db/DatabaseError.h"
#include "server/engine/SqliteConnection.h"
#include "server/erp/Calendar.h"
#include "server/erp/Routines.h"

namespace server {

namespace {

int dayOf(const db::Value& v) {
    return static_cast<int>(std::floor(v.asDouble()));
}

db::Value diasAntecipacao(SqliteConnection& c, const std::vector<db::Value>& a) {
    const db::Value &empresa = a.at(0), &vencimento = a.at(1), &inicio = a.at(2), &floatDias = a.at(3);
    if (vencimento.isNull())
        return db::Value();
    int due = dayOf(vencimento);
    int start = inicio.isNull() ? due : dayOf(inicio);
    int extra = floatDias.isNull() ? 0 : static_cast<int>(floatDias.asInt());
    std::set<int> holidays;
    if (due > start) {
        // A month past the due date covers any run of weekends and holidays after it.
        auto rows =
            queryRows(c,
                      "SELECT DATA FROM VELTA_FIS.FERIADO WHERE DATA >= :1 AND DATA <= :2 "
                      "UNION ALL SELECT DATA FROM VELTA_FIS.FERIADO_EMPRESA "
                      "WHERE CODIGO_EMPRESA = :3 AND DATA >= :1 AND DATA <= :2",
                      {double(start + 1), double(due + 31), empresa.isNull() ? db::Value(0) : empresa});
        for (auto& r : rows)
            holidays.insert(dayOf(r[0]));
    }
    return anticipationDays(due, start, extra, [&](int d) { return holidays.count(d) > 0; });
}

db::Value valorAberto(SqliteConnection& c, const std::vector<db::Value>& a) {
    if (a.at(0).isNull())
        return db::Value();
    int day = a.at(1).isNull() ? dayOf(db::DateTime::now().days) : dayOf(a[1]);
    auto rows =
        queryRows(c,
                  "SELECT T.VALOR, T.DATA_BAIXA, (SELECT NVL(SUM(B.VALOR + NVL(B.VALOR_DESCONTO, 0)), 0) "
                  "FROM VELTA_FIN.BAIXA_TITULO_RECEBER B WHERE B.SEQUENCIAL_TITULO_RECEBER = "
                  "T.SEQUENCIAL_TITULO_RECEBER AND B.DATA < :DIA_SEGUINTE) BAIXADO "
                  "FROM VELTA_FIN.TITULO_RECEBER T WHERE T.SEQUENCIAL_TITULO_RECEBER = :TITULO",
                  {double(day + 1), a[0]});
    if (rows.empty())
        return db::Value();
    const auto& r = rows.front();
    if (!r[1].isNull() && dayOf(r[1]) <= day)
        return 0.0;
    double aberto = r[0].asDouble() - r[2].asDouble();
    // Money: two decimals, so sums of settlements do not leave binary dust.
    aberto = std::round(aberto * 100.0) / 100.0;
    return aberto > 0 ? aberto : 0.0;
}

db::Value descricaoTitulo(SqliteConnection& c, const std::vector<db::Value>& a) {
    if (a.at(0).isNull())
        return db::Value();
    return c.scalar(
        "SELECT C.RAZAO_SOCIAL FROM VELTA_FIN.TITULO_RECEBER T "
        "INNER JOIN VELTA_FIN.CLIENTE C ON C.CODIGO_CLIENTE = T.CODIGO_CLIENTE "
        "WHERE T.SEQUENCIAL_TITULO_RECEBER = :1",
        {a[0]});
}

[[noreturn]] void falha(int code, const std::string& text) {
    throw db::DatabaseError("ORA-" + std::to_string(code) + ": " + text, code);
}

std::string numero(const db::Value& v) {
    return v.isNull() ? "" : db::formatNumber(v.asDouble());
}

struct Posting {
    SqliteConnection& conn;
    std::int64_t empresa;
    Inconsistencia base;
    int count = 0;

    void reason(const std::string& text) {
        Inconsistencia i = base;
        i.descricao = text;
        registraInconsistencia(conn, i);
        ++count;
    }

    // The account must exist, be of the last level, and belong to the company or to its head office.
    void checkAccount(const db::Value& codigo, const std::string& papel) {
        auto rows =
            queryRows(conn,
                      "SELECT C.CONTA, C.DESCRICAO, C.CODIGO_EMPRESA, (SELECT COUNT(1) FROM "
                      "VELTA_FIS.CONTA_CONTABIL F WHERE F.CODIGO_CONTA_PAI = C.CODIGO_CONTA_CONTABIL) "
                      "FILHOS FROM VELTA_FIS.CONTA_CONTABIL C WHERE C.CODIGO_CONTA_CONTABIL = :1",
                      {codigo});
        if (rows.empty()) {
            reason("A conta contábil de " + papel + " (código " + numero(codigo) + ") não está cadastrada.");
            return;
        }
        const auto& r = rows.front();
        std::string conta = r[0].asString() + " - " + r[1].asString();
        if (r[3].asInt() > 0)
            reason("A conta contábil de " + papel + " " + conta + " não é do último nível: possui " +
                   std::to_string(r[3].asInt()) + " subcontas.");
        std::int64_t dona = r[2].asInt();
        if (dona != empresa && conn.scalar("SELECT COUNT(1) FROM VELTA_FIS.FILIAL WHERE CODIGO_EMPRESA = :1 "
                                           "AND CODIGO_EMPRESA_FILIAL = :2",
                                           {dona, empresa})
                                       .asInt() == 0)
            reason("A conta contábil de " + papel + " " + conta + " pertence à empresa " +
                   std::to_string(dona) + ", que não é a empresa " + std::to_string(empresa) +
                   " nem a sua matriz.");
    }
};

// P_SEQUENCIAL_BORDERO, P_CODIGO_EMPRESA, P_CONTA_CORRENTE_MOVIMENTO, P_CODIGO_HISTORICO,
// P_CODIGO_CONTA_CONTABIL, P_CODIGO_OBJETO_CUSTO, P_SEQ_MOVIMENTO_BANCARIO (out),
// P_DATA_LIBERACAO_MOVIMENTO, P_VALOR_LIQUIDO.
void geraMovimentoBancario(SqliteConnection& c, std::vector<db::Value>& a) {
    zeraInconsistencias(c);
    const db::Value bordero = a.at(0), conta = a.at(2), historico = a.at(3), contaContabil = a.at(4);
    db::Value objetoCusto = a.at(5);
    if (!objetoCusto.isNull() && objetoCusto.asDouble() == 0)
        objetoCusto = db::Value();
    const db::Value data = a.at(7);
    // The movement's value is money, NUMBER(15,2): the net arrives with the interest's fractions.
    const db::Value valor = a.at(8).isNull() ? db::Value() : db::Value(std::round(a.at(8).asDouble() * 100.0) / 100.0);

    if (valor.isNull() || valor.asDouble() <= 0)
        falha(20101, "O valor do movimento bancário deve ser maior que zero.");
    if (data.isNull())
        falha(20102, "A data do movimento bancário deve ser informada.");
    auto b = queryRows(c,
                       "SELECT CODIGO_EMPRESA, SEQUENCIAL_MOVIMENTO_BANCARIO FROM VELTA_FIN.BORDERO "
                       "WHERE SEQUENCIAL_BORDERO = :1",
                       {bordero});
    if (b.empty())
        falha(20103, "O borderô " + numero(bordero) + " não está cadastrado.");
    if (!b[0][1].isNull())
        falha(20104, "O crédito do borderô " + numero(bordero) + " já foi liberado no movimento bancário " +
                         numero(b[0][1]) + ".");
    std::int64_t empresa = a.at(1).isNull() ? b[0][0].asInt() : a[1].asInt();

    auto cc = queryRows(c,
                        "SELECT NUMERO_CONTA, NOME, ATIVA, CODIGO_EMPRESA, CODIGO_CONTA_CONTABIL "
                        "FROM VELTA_FIN.CONTA_CORRENTE WHERE SEQUENCIAL_CONTA_CORRENTE = :1",
                        {conta});
    if (cc.empty())
        falha(20105, "A conta corrente " + numero(conta) + " não está cadastrada.");
    std::string nomeConta = numero(cc[0][0]) + " - " + cc[0][1].asString();
    if (cc[0][2].asString() != "S")
        falha(20106, "A conta corrente " + nomeConta + " está inativa.");
    if (cc[0][3].asInt() != empresa)
        falha(20107,
              "A conta corrente " + nomeConta + " não pertence à empresa " + std::to_string(empresa) + ".");
    auto h = queryRows(c,
                       "SELECT NVL(GERAR_MOVIMENTO_BANCARIO, 0) FROM VELTA_FIN.HISTORICO_BANCARIO "
                       "WHERE CODIGO_HISTORICO_BANCARIO = :1",
                       {historico});
    if (h.empty())
        falha(20108, "O histórico bancário " + numero(historico) + " não está cadastrado.");
    if (h[0][0].asInt() == 1)
        falha(20109, "O histórico bancário " + numero(historico) +
                         " gera movimento bancário e não pode ser usado na liberação de crédito.");

    // The online posting: debit the bank account's accounting account, credit the given one.
    Posting posting{c, empresa, {}};
    posting.base.codigoEmpresa = static_cast<int>(empresa);
    posting.base.data = dayOf(data);
    posting.base.chave = bordero.asInt();
    posting.base.especie = "LIBERAÇÃO DE CRÉDITO";
    posting.base.documento = "Borderô " + numero(bordero);
    const db::Value contaDebito = cc[0][4];
    if (contaDebito.isNull())
        posting.reason("A conta corrente " + nomeConta + " não possui conta contábil associada.");
    else
        posting.checkAccount(contaDebito, "débito");
    if (contaContabil.isNull())
        posting.reason("A conta contábil de crédito não foi informada.");
    else
        posting.checkAccount(contaContabil, "crédito");
    if (posting.count > 0)
        falha(20050, "CTB_ONLINE - Não foi possível contabilizar o movimento bancário do borderô " +
                         numero(bordero) + ". Verifique as inconsistências da contabilização.");

    double dia = dayOf(data);
    std::string historicoTexto = "LIBERAÇÃO DE CRÉDITO DO BORDERÔ " + numero(bordero);
    c.execNative("SAVEPOINT GERA_MOVIMENTO_BANCARIO");
    try {
        std::int64_t seq = c.scalar("SELECT VELTA_FIN.SQ_MOVIMENTO_BANCARIO.NEXTVAL FROM DUAL").asInt();
        c.exec(
            "INSERT INTO VELTA_FIN.MOVIMENTO_BANCARIO (SEQUENCIAL_MOVIMENTO_BANCARIO, CODIGO_EMPRESA, "
            "SEQUENCIAL_CONTA_CORRENTE, DATA, CODIGO_HISTORICO_BANCARIO, COMPLEMENTO, TIPO, VALOR, SITUACAO, "
            "CODIGO_CONTA_CONTABIL, CODIGO_OBJETO_CUSTO, SEQUENCIAL_BORDERO, USUARIO, DATA_INCLUSAO) "
            "VALUES (:1, :2, :3, :4, :5, :6, 'C', :7, 'A', :8, :9, :10, USER, SYSDATE)",
            {seq, empresa, conta, db::DateTime{dia}, historico, historicoTexto, valor, contaContabil,
             objetoCusto, bordero});
        const char* lancamento =
            "INSERT INTO VELTA_FIS.LANCAMENTO_CONTABIL (ID_LANCAMENTO_CONTABIL, CODIGO_EMPRESA, DATA, "
            "CODIGO_CONTA_CONTABIL, CODIGO_OBJETO_CUSTO, NATUREZA, VALOR, HISTORICO, "
            "SEQUENCIAL_MOVIMENTO_BANCARIO) "
            "VALUES (VELTA_FIS.SQ_LANCAMENTO_CONTABIL.NEXTVAL, :1, :2, :3, :4, :5, :6, :7, :8)";
        c.exec(lancamento,
               {empresa, db::DateTime{dia}, contaDebito, db::Value(), "D", valor, historicoTexto, seq});
        c.exec(lancamento,
               {empresa, db::DateTime{dia}, contaContabil, objetoCusto, "C", valor, historicoTexto, seq});
        c.execNative("RELEASE GERA_MOVIMENTO_BANCARIO");
        a[6] = seq;
    } catch (...) {
        c.execNative("ROLLBACK TO GERA_MOVIMENTO_BANCARIO; RELEASE GERA_MOVIMENTO_BANCARIO");
        throw;
    }
}

}  // namespace

void registerFinanceiroRoutines(SqliteConnection& conn) {
    using db::FieldType;
    conn.registerFunction("VELTA_FIN.PKG_BORDERO.DIAS_ANTECIPACAO", 4, diasAntecipacao);
    conn.registerFunction("VELTA_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO", 2, valorAberto);
    conn.registerFunction("VELTA_FIN.DESCRICAO_TITULO_RECEBER", 1, descricaoTitulo);
    conn.registerProcedure("VELTA_FIN.PKG_BORDERO.GERA_MOVIMENTO_BANCARIO",
                           {{"P_SEQUENCIAL_BORDERO", false, FieldType::Number},
                            {"P_CODIGO_EMPRESA", false, FieldType::Number},
                            {"P_CONTA_CORRENTE_MOVIMENTO", false, FieldType::Number},
                            {"P_CODIGO_HISTORICO", false, FieldType::Number},
                            {"P_CODIGO_CONTA_CONTABIL", false, FieldType::Number},
                            {"P_CODIGO_OBJETO_CUSTO", false, FieldType::Number},
                            {"P_SEQ_MOVIMENTO_BANCARIO", true, FieldType::Number},
                            {"P_DATA_LIBERACAO_MOVIMENTO", false, FieldType::DateTime},
                            {"P_VALOR_LIQUIDO", false, FieldType::Number}},
                           geraMovimentoBancario);
}

}  // namespace server
