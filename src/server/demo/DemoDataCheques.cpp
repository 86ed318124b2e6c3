// Demonstration checks in custody: batches pending and sent, one return already imported, the
// bank's return file of a sent batch, and one pending batch the host must not send as it is.
#include <cmath>
#include <cstdio>

#include "custody/U_RetornoCustodiaChequeBradesco_Escrita.h"
#include "server/demo/DemoData.h"
#include "server/demo/DemoDataSupport.h"
#include "server/engine/SqliteConnection.h"

namespace server::demo {

namespace {

const db::Value kNull;

struct Batch {
    int id, empresa, conta;
    double data;
    bool enviado;
    double envio;
    const char* usuario;
    const char* arquivo;
};

class ChequeWriter {
public:
    explicit ChequeWriter(Context& c)
        : c_(c),
          cheque_(c.db,
                  "INSERT INTO CHEQUE_PRE (SEQUENCIAL_CHEQUE_PRE, CODIGO_EMPRESA, CODIGO_CLIENTE, "
                  "CODIGO_CLIENTE_EMITENTE, "
                  "NOME_EMITENTE, CGC_EMITENTE, CODIGO_BANCO, CODIGO_AGENCIA, NUMERO_CONTA, NUMERO_CHEQUE, "
                  "CODIGO_BARRA, "
                  "VALOR, DATA, VENCIMENTO, SITUACAO) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
          lote_(c.db,
                "INSERT INTO CUSTODIA_CHEQUE (ID_CUSTODIA_CHEQUE, CODIGO_EMPRESA, DATA, "
                "SEQUENCIAL_CONTA_CORRENTE, "
                "SITUACAO, ARQUIVO, DATA_ENVIO, USUARIO_ENVIO) VALUES (?,?,?,?,?,?,?,?)"),
          item_(c.db,
                "INSERT INTO CUSTODIA_CHEQUE_ITEM (ID_CUSTODIA_CHEQUE_ITEM, ID_CUSTODIA_CHEQUE, "
                "SEQUENCIAL_CHEQUE_PRE, "
                "RETORNO) VALUES (?,?,?,?)") {
        for (const Client& cl : c.clients)
            (cl.tipo == 'J' ? juridicas_ : fisicas_).push_back(&cl);
    }

    // kind: 0 issuer not a client, 1 company client (CNPJ), 2 person client (CPF). A wrong line has one
    // digit of the account misread; emitenteErrado replaces the drawn issuer. Either way the random
    // draws stay those of a good check, so the other data do not move.
    void cheque(int key, int empresa, int kind, double valor, bool linhaErrada = false,
                const Client* emitenteErrado = nullptr) {
        static const char* const compes[] = {"018", "011", "041", "001"};
        static const char* const avulsos[] = {"ROBERTO NASCIMENTO", "CLÁUDIA MENDES",
                                              "TRANSPORTES RÁPIDO SUL LTDA", "SÉRGIO TAVARES",
                                              "PAPELARIA ESTRELA LTDA"};
        Rng& r = c_.rng;
        const Client* emitente = nullptr;
        if (kind == 1)
            emitente = juridicas_[r.range(0, static_cast<int>(juridicas_.size()) - 1)];
        if (kind == 2)
            emitente = fisicas_[r.range(0, static_cast<int>(fisicas_.size()) - 1)];
        const Client* portador = emitente ? emitente : juridicas_[key % juridicas_.size()];
        if (emitenteErrado)
            emitente = emitenteErrado;
        std::string nome = emitente ? emitente->name : avulsos[key % 5];
        std::string cgc = emitente                       ? emitente->cgc
                          : key % 5 == 2 || key % 5 == 4 ? cnpj(r.digits(8), "0001")
                                                         : cpf(r.digits(9));
        char agencia[8], numero[8], conta[16];
        int ag = r.range(1000, 3999), cc = r.range(100000, 9999999);
        std::snprintf(agencia, sizeof agencia, "%04d", ag);
        std::snprintf(numero, sizeof numero, "%06d", 100000 + key % 900000);
        std::snprintf(conta, sizeof conta, "%010d", cc);
        std::string barra = cmc7("237", agencia, compes[key % 4], numero, '5', conta);
        if (linhaErrada)
            barra[22] = barra[22] == '9' ? '0' : static_cast<char>(barra[22] + 1);
        double data = day(2026, 10, 1) + r.range(0, 74);
        cheque_(key, empresa, portador->code, emitente ? db::Value(emitente->code) : kNull, nome, cgc, 237,
                ag, std::to_string(cc), 100000 + key % 900000, barra, valor, data, data + r.range(15, 120),
                "A");
    }

    void lote(const Batch& b) {
        lote_(b.id, b.empresa, b.data, b.conta, b.enviado ? "E" : "P", b.arquivo ? b.arquivo : "",
              b.enviado ? db::Value(b.envio) : kNull, b.enviado ? b.usuario : "");
    }
    void item(int id, int lote, int cheque, const char* retorno = "") { item_(id, lote, cheque, retorno); }

    // A client whose registered document is the given one, kept out of the clients the draws pick from.
    Client cliente(int code, const char* nome, char tipo, std::string cgc) {
        Insert(
            c_.db,
            "INSERT INTO CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, NOME_FANTASIA, TIPO_PESSOA, CGC, CIDADE, UF) "
            "VALUES (?,?,'',?,?,'CURITIBA','PR')")(code, nome, std::string(1, tipo), cgc);
        return {code, nome, tipo, std::move(cgc)};
    }

private:
    Context& c_;
    Insert cheque_, lote_, item_;
    std::vector<const Client*> juridicas_, fisicas_;
};

}  // namespace

void fillCheques(Context& c) {
    ChequeWriter w(c);
    // The second check digit one off: what a typing slip leaves in a register.
    auto errado = [](std::string doc) {
        doc.back() = doc.back() == '9' ? '0' : static_cast<char>(doc.back() + 1);
        return doc;
    };
    const int proximo = c.clients.back().code + 1;
    const Client cnpjErrado =
        w.cliente(proximo, "ARMAZÉM SERRA AZUL LTDA", 'J', errado(cnpj("61234987", "0001")));
    const Client cpfErrado = w.cliente(proximo + 1, "PAULO HENRIQUE COSTA", 'F', errado(cpf("318450927")));
    // Hand-made checks 1..20: issuers cycle through not-a-client, company and person. Batch 4's
    // checks 16-18 are the bank's refusals waiting to happen: a misread line (an issuer who is not a
    // client), a company issuer's wrong CNPJ, a person issuer's wrong CPF.
    for (int key = 1; key <= 20; ++key) {
        int kind = key % 4 == 0 ? 0 : key % 4 == 2 ? 2 : 1;
        const Client* emitenteErrado = key == 17 ? &cnpjErrado : key == 18 ? &cpfErrado : nullptr;
        w.cheque(key, key <= 15 ? 1 : 3, kind, key == 7 ? 1234.56 : cents(c.rng.range(8000, 1500000)),
                 key == 16, emitenteErrado);
    }
    const Batch batches[] = {
        {1, 1, 1, day(2026, 11, 24), true, dayTime(2026, 11, 24, 16, 5, 12), "OPERADOR", "CC241101.REM"},
        {2, 1, 1, day(2026, 12, 10), true, dayTime(2026, 12, 10, 17, 20, 45), "OPERADOR", "CC101201.REM"},
        {3, 1, 1, day(2026, 12, 14), false, 0, nullptr, nullptr},
        {4, 3, 7, day(2026, 12, 11), false, 0, nullptr, nullptr},
        {5, 3, 7, day(2026, 12, 7), true, dayTime(2026, 12, 7, 11, 0, 0), "VELTA", "CC071201.REM"},
    };
    for (const Batch& b : batches)
        w.lote(b);
    // Batch 1 came back: four checks accepted, the fifth rejected and sent again in batch 2.
    for (int i = 1; i <= 5; ++i)
        w.item(i, 1, i, i == 5 ? "R" : "O");
    for (int i = 6; i <= 10; ++i)
        w.item(i, 2, i);
    w.item(11, 2, 5);
    for (int i = 12; i <= 16; ++i)
        w.item(i, 3, i - 1);
    for (int i = 17; i <= 19; ++i)
        w.item(i, 4, i - 1);
    for (int i = 20; i <= 21; ++i)
        w.item(i, 5, i - 1);
    Insert(
        c.db,
        "INSERT INTO CUSTODIA_CHEQUE_RETORNO (ID_CUSTODIA_CHEQUE_RETORNO, SEQUENCIAL_CONTA_CORRENTE, DATA, "
        "USUARIO, "
        "CODIGO_EMPRESA, NOME_ARQUIVO) VALUES (1, 1, ?, 'OPERADOR', 1, '/var/velta/retorno/CR251101.RET')")(
        day(2026, 11, 25));
    Insert ri(
        c.db,
        "INSERT INTO CUSTODIA_CHEQUE_RETORNO_ITEM (ID_CUSTODIA_RETORNO_ITEM, ID_CUSTODIA_CHEQUE_RETORNO, "
        "ID_CUSTODIA_CHEQUE_ITEM) VALUES (?,1,?)");
    for (int i = 1; i <= 4; ++i)
        ri(i, i);

    // Volume: 100 checks per scale unit; four in five go into batches of up to 100 per company.
    // Every company's last batch is still pending, the others were sent.
    int total = 100 * c.scale;
    struct Open {
        int empresa, conta, batch = -1, count = 0, serial = 0;
    } open[] = {{1, 1}, {3, 7}};
    std::vector<Batch> made;
    std::vector<std::pair<int, int>> items;  // (batch index in made, check)
    for (int key = 21; key <= total; ++key) {
        Open& o = open[c.rng.chance(70) ? 0 : 1];
        w.cheque(key, o.empresa, c.rng.range(0, 2), cents(c.rng.range(8000, 1500000)));
        if (!c.rng.chance(80))
            continue;
        if (o.batch < 0 || o.count == 100) {
            double data = std::min(day(2026, 9, 1) + 2 * o.serial++, today() - 1);
            made.push_back({6 + static_cast<int>(made.size()), o.empresa, o.conta, data, true, data + 0.7,
                            "VELTA", nullptr});
            o.batch = static_cast<int>(made.size()) - 1;
            o.count = 0;
        }
        ++o.count;
        items.push_back({o.batch, key});
    }
    for (const Open& o : open)
        if (o.batch >= 0)
            made[o.batch].enviado = false;
    for (const Batch& b : made)
        w.lote(b);
    int itemId = 21;
    for (auto& [batch, cheque] : items)
        w.item(++itemId, made[batch].id, cheque);
}

}  // namespace server::demo

namespace server {

std::string demoReturnFile(db::Connection& conn, int idCustodiaCheque) {
    auto lote = conn.run(
        "SELECT A.CODIGO_AGENCIA, C.NUMERO_CONTA, C.CODIGO_EMPRESA_CUSTODIA, NVL(CH.DATA_ENVIO, CH.DATA) "
        "FROM VELTA_FIN.CUSTODIA_CHEQUE CH "
        "JOIN VELTA_FIN.CONTA_CORRENTE C ON C.SEQUENCIAL_CONTA_CORRENTE = CH.SEQUENCIAL_CONTA_CORRENTE "
        "JOIN VELTA_FIN.AGENCIA A ON A.SEQUENCIAL_AGENCIA = C.SEQUENCIAL_AGENCIA "
        "WHERE CH.ID_CUSTODIA_CHEQUE = :ID",
        {db::Value(idCustodiaCheque)});
    if (!lote->next())
        throw db::DatabaseError("Lote de custódia " + std::to_string(idCustodiaCheque) + " não encontrado.");
    auto ymd = [](const db::Value& v) { return v.asDateTime().format("yyyymmdd"); };
    // The bank answers the next day.
    const db::DateTime processado{std::floor(lote->value(3).asDateTime().days) + 1};
    custody::retorno::EscritaRetorno arquivo(processado.format("yyyymmdd"), lote->value(2).asInt(),
                                             lote->value(0).asInt(), lote->value(1).asInt());
    auto itens = conn.run(
        "SELECT I.ID_CUSTODIA_CHEQUE_ITEM, P.CODIGO_BARRA, P.VALOR, P.VENCIMENTO, P.DATA "
        "FROM VELTA_FIN.CUSTODIA_CHEQUE_ITEM I "
        "JOIN VELTA_FIN.CHEQUE_PRE P ON P.SEQUENCIAL_CHEQUE_PRE = I.SEQUENCIAL_CHEQUE_PRE "
        "WHERE I.ID_CUSTODIA_CHEQUE = :ID ORDER BY I.ID_CUSTODIA_CHEQUE_ITEM",
        {db::Value(idCustodiaCheque)});
    while (itens->next()) {
        std::string barra = itens->value(1).asString();
        barra.resize(30, '0');
        arquivo.detalhe(barra, itens->value(0).asInt(), std::llround(itens->value(2).asDouble() * 100),
                        ymd(itens->value(3)), ymd(itens->value(4)));
    }
    return arquivo.fecha();
}

}  // namespace server
