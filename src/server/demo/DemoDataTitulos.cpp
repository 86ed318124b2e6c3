// Demonstration titles: the hand-made cases the screens are shown with, then volume.
#include <algorithm>
#include <cstdio>
#include <map>

#include "server/demo/DemoDataSupport.h"

namespace server::demo {

namespace {

const db::Value kNull;

db::Value opt(double v) {
    return v > 0 ? db::Value(v) : db::Value();
}
db::Value opt(int v) {
    return v > 0 ? db::Value(v) : db::Value();
}

struct Titulo {
    int key = 0;
    std::string numero;
    int empresa = 1;
    double emissao = 0, vencimento = 0, valor = 0;
    int remessa = 0;          // registration remittance, 0 none
    int instrucao = 1;        // registration instruction code
    bool registrada = false;  // instruction created (sent when remessa is set)
    std::string aprovacao = "A";
    double baixa = 0;    // full settlement date
    double parcial = 0;  // partial settlement amount, paid the day before today
    bool retornado = false;
    double desconto = 0;
};

class Writer {
public:
    explicit Writer(Context& c)
        : c_(c),
          titulo_(c.db,
                  "INSERT INTO TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, NUMERO_TITULO, CODIGO_EMPRESA, "
                  "CODIGO_EMPRESA_LOCAL, CODIGO_CLIENTE, CODIGO_ESPECIE, CODIGO_CARTEIRA, DATA_EMISSAO, "
                  "DATA_VENCIMENTO, VALOR, VALOR_DESCONTO, JUROS, CODIGO_EMPENHO, NOSSO_NUMERO, "
                  "SITUACAO_APROVACAO, "
                  "DATA_BAIXA, USUARIO_RETORNO_CARTEIRA, DATA_RETORNO_CARTEIRA, RETORNADO_CARTEIRA_COBRANCA) "
                  "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
          baixa_(
              c.db,
              "INSERT INTO BAIXA_TITULO_RECEBER (SEQUENCIAL_BAIXA, SEQUENCIAL_TITULO_RECEBER, DATA, VALOR, "
              "VALOR_DESCONTO, VALOR_ACRESCIMO) VALUES (?,?,?,?,?,?)"),
          instrucao_(
              c.db,
              "INSERT INTO INSTRUCAO_TITULO (SEQUENCIAL_INSTRUCAO_TITULO, SEQUENCIAL_TITULO_RECEBER, "
              "CODIGO_INSTRUCAO_COBRANCA, SEQUENCIAL_REMESSA, DATA_CRIACAO, USUARIO) VALUES (?,?,?,?,?,?)"),
          remessa_(
              c.db,
              "INSERT INTO REMESSA (SEQUENCIAL_REMESSA, NUMERO_REMESSA, DATA, CODIGO_BANCO, CODIGO_EMPRESA, "
              "SEQUENCIAL_CONTA_CORRENTE, NOME_ARQUIVO) VALUES (?,?,?,?,?,?,?)") {}

    int remessa(int key, int numero, int conta, double data) {
        char nome[40];
        std::snprintf(nome, sizeof nome, "CB%06d.REM", numero);
        remessa_(key, numero, data, bancoDaConta(conta), empresaDaConta(conta), conta, std::string(nome));
        lastRemessa_ = std::max(lastRemessa_, key);
        int& n = numeros_[conta];
        n = std::max(n, numero);
        return key;
    }
    int novaRemessa(int conta, double data) {
        return remessa(lastRemessa_ + 1, numeros_[conta] + 1, conta, data);
    }

    void titulo(const Titulo& t) {
        const Client& cl = c_.clients[static_cast<std::size_t>(t.key) * 7919 % c_.clients.size()];
        // The unified chart of accounts keeps the receivables account number in CODIGO_EMPENHO.
        const int empenho = 11201;
        std::string nosso = t.remessa ? "09" + std::to_string(10000000 + t.key) : "";
        const char* especie = t.key % 20 == 7 ? "DS" : t.key % 20 == 13 ? "NP" : "DM";
        titulo_(t.key, t.numero, t.empresa, t.empresa, cl.code, especie, 1, t.emissao, t.vencimento, t.valor,
                opt(t.desconto), round2(t.valor * 0.00033), empenho, nosso, t.aprovacao, opt(t.baixa),
                t.retornado ? db::Value("OPERADOR") : kNull, t.retornado ? db::Value(t.emissao + 20) : kNull,
                t.retornado ? 1 : 0);
        if (t.parcial > 0)
            baixa_(++baixas_, t.key, today() - 1, t.parcial, kNull, kNull);
        if (t.baixa > 0)
            baixa_(++baixas_, t.key, t.baixa, round2(t.valor - t.parcial - t.desconto), opt(t.desconto), 0.0);
        if (t.registrada)
            instrucao_(++instrucoes_, t.key, t.instrucao, opt(t.remessa), t.emissao, "VELTA");
    }

private:
    Context& c_;
    Insert titulo_, baixa_, instrucao_, remessa_;
    std::map<int, int> numeros_;
    int lastRemessa_ = 0, instrucoes_ = 0, baixas_ = 0;
};

// Hand-made titles 1..40, each one a case the screens are shown with (see DemoData.cpp).
std::vector<Titulo> curated() {
    std::vector<Titulo> v;
    auto add = [&](int key, int empresa, double emissao, double venc, double valor) -> Titulo& {
        Titulo t;
        t.key = key;
        char num[16];
        std::snprintf(num, sizeof num, "%06d-1", 50000 + key);
        t.numero = num;
        t.empresa = empresa;
        t.emissao = emissao;
        t.vencimento = venc;
        t.valor = valor;
        v.push_back(t);
        return v.back();
    };
    auto reg = [](Titulo& t, int remessa) -> Titulo& {
        t.registrada = true;
        t.remessa = remessa;
        return t;
    };
    const double venc1[] = {day(2027, 1, 8), day(2027, 1, 15), day(2027, 1, 29), day(2027, 2, 5),
                            day(2027, 2, 15)};
    const double val1[] = {3450.00, 1280.90, 7800.00, 2315.45, 960.00};
    for (int i = 0; i < 5; ++i)
        reg(add(1 + i, 1, day(2026, 11, 27) + i % 3, venc1[i], val1[i]), 1);
    v[4].retornado = true;
    const double val2[] = {5200.00, 4100.50, 2999.99, 6150.00};
    for (int i = 0; i < 4; ++i)
        add(6 + i, 1, day(2026, 11, 20), day(2027, 1, 20) + 7 * i, val2[i]);
    const double val3[] = {11250.00, 845.30, 3320.00, 5000.00};
    for (int i = 0; i < 4; ++i)
        reg(add(10 + i, 1, day(2026, 11, 30), day(2027, 1, 11) + 10 * i, val3[i]), 2);
    for (int i = 0; i < 3; ++i)
        add(14 + i, 3, day(2026, 10, 28), day(2026, 12, 28) + 14 * i, 8700.0 + 1000 * i);
    for (int i = 0; i < 3; ++i)
        reg(add(17 + i, 4, day(2026, 12, 1), day(2027, 1, 4) + 15 * i, 1875.25 * (i + 1)), 4);
    for (int i = 0; i < 3; ++i)
        reg(add(20 + i, 1, day(2026, 11, 3), day(2026, 12, 18) + 21 * i, 4200.0 + 333.33 * i), 5);
    for (int key : {23, 24}) {
        Titulo& t = reg(
            add(key, 1, day(2026, 11, 26), day(2027, 1, 25) + (key - 23) * 5, 1500.0 + 250 * (key - 23)), 1);
        t.numero = "077700-1";  // two open titles share the number
    }
    add(25, 1, day(2026, 12, 2), day(2027, 1, 30), 2750.00);
    reg(add(26, 1, day(2026, 11, 27), day(2027, 1, 22), 1999.90), 1).baixa = day(2026, 12, 12);
    reg(add(27, 1, day(2026, 11, 28), day(2027, 1, 28), 3100.00), 1).aprovacao = "P";
    reg(add(28, 1, day(2026, 11, 28), day(2027, 2, 1), 870.40), 1).retornado = true;
    reg(add(29, 1, day(2026, 11, 25), day(2027, 1, 26), 1000.00), 1).parcial = 400.00;
    for (int key : {30, 31})
        reg(add(key, 1, day(2026, 11, 10), day(2026, 12, 10), 640.00 + key), 6).baixa = day(2026, 12, 10);
    reg(add(32, 1, day(2026, 11, 29), day(2027, 1, 29), 2222.22), 1).instrucao = 31;
    add(33, 1, day(2026, 12, 14), day(2027, 2, 12), 1180.00).registrada = true;
    reg(add(34, 1, day(2026, 11, 30), day(2027, 1, 18), 4500.00), 2);
    reg(add(35, 1, day(2026, 11, 30), day(2027, 2, 17), 990.00), 2);
    reg(add(36, 1, day(2026, 11, 27), day(2027, 2, 9), 3600.00), 1);
    reg(add(37, 2, day(2026, 12, 2), day(2027, 1, 12), 2640.00), 7);
    reg(add(38, 2, day(2026, 12, 2), day(2027, 2, 2), 1320.00), 7);
    reg(add(39, 3, day(2026, 12, 4), day(2027, 1, 14), 15800.00), 8);
    reg(add(40, 3, day(2026, 12, 4), day(2027, 2, 4), 9400.00), 8);
    return v;
}

}  // namespace

int bancoDaConta(int conta) {
    static const int banks[] = {0, 237, 237, 341, 341, 237, 341, 237, 1};
    return banks[conta];
}

int empresaDaConta(int conta) {
    static const int companies[] = {0, 1, 1, 1, 1, 2, 3, 3, 4};
    return companies[conta];
}

void fillTitulos(Context& c) {
    Writer w(c);
    w.remessa(1, 1500, 1, day(2026, 12, 1));
    w.remessa(2, 870, 3, day(2026, 12, 2));
    w.remessa(3, 871, 3, day(2026, 12, 14));  // generated from bordero 3
    w.remessa(4, 55, 8, day(2026, 12, 3));
    w.remessa(5, 1490, 1, day(2026, 11, 5));
    w.remessa(6, 1495, 1, day(2026, 11, 20));
    w.remessa(7, 310, 5, day(2026, 12, 4));
    w.remessa(8, 95, 7, day(2026, 12, 7));

    std::vector<Titulo> titles = curated();
    for (const Titulo& t : titles)
        w.titulo(t);

    const int prazos[] = {28, 30, 30, 45, 60, 90};
    const double base = day(2026, 8, 3);  // a Monday
    // Registration accounts per company: main and second choice.
    static const int contas[][2] = {{1, 3}, {5, 5}, {6, 7}, {8, 8}};
    std::map<std::pair<int, int>, int> semanal;  // (account, week) -> remittance
    int total = 100 * c.scale;
    for (int key = static_cast<int>(titles.size()) + 1; key <= total; ++key) {
        int i = key - 1;
        Titulo t;
        t.key = key;
        char num[16];
        std::snprintf(num, sizeof num, "%06d-%d", 10000 + i / 3, i % 3 + 1);
        t.numero = num;
        int m = i % 10;
        t.empresa = m < 5 ? 1 : m < 7 ? 2 : m < 9 ? 3 : 4;
        t.emissao = base + c.rng.range(0, static_cast<int>(today() - base));
        t.vencimento = t.emissao + prazos[c.rng.range(0, 5)];
        t.valor = cents(c.rng.range(15000, 2500000));
        if (c.rng.chance(5))
            t.desconto = round2(t.valor * 0.02);
        if (t.vencimento < today() && c.rng.chance(75)) {
            t.baixa = std::min(t.vencimento + c.rng.range(-3, 5), today() - 1);
        } else {
            if (t.vencimento >= today() && c.rng.chance(6))
                t.parcial = round2(t.valor * 0.4);
            if (c.rng.chance(3))
                t.aprovacao = "P";
            else if (c.rng.chance(10))
                t.aprovacao = "";  // null counts as approved
            if (t.aprovacao != "P" && c.rng.chance(3))
                t.retornado = true;
        }
        if (c.rng.chance(60)) {
            int conta = contas[t.empresa - 1][c.rng.chance(70) ? 0 : 1];
            t.registrada = true;
            if (c.rng.chance(10))
                t.instrucao = 31;
            if (c.rng.chance(92)) {
                // Titles go to the bank in the first remittance after their week.
                int week = static_cast<int>((t.emissao - base) / 7);
                int& r = semanal[{conta, week}];
                if (r == 0) {
                    double when =
                        std::min<double>(c.nextBusinessDay(static_cast<int>(base) + 7 * week + 7), today());
                    r = w.novaRemessa(conta, when);
                }
                t.remessa = r;
            }
        }
        w.titulo(t);
    }
}

}  // namespace server::demo
