// Demonstration registers: companies, banks and accounts, chart of accounts, products, clients.
#include <cmath>

#include "server/demo/DemoDataSupport.h"

namespace server::demo {

namespace {

// A small logo: a blue band with a white "V", as a 24-bit bitmap file.
db::Blob logo() {
    const int w = 96, h = 48, row = (w * 3 + 3) / 4 * 4, size = 54 + row * h;
    db::Blob b(size, 0);
    auto put32 = [&](int at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, size);
    put32(10, 54);
    put32(14, 40);
    put32(18, w);
    put32(22, h);
    b[26] = 1;
    b[28] = 24;
    put32(34, row * h);
    put32(38, 2835);
    put32(42, 2835);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            int top = h - 1 - y;  // rows are stored bottom-up
            bool v =
                std::abs(x - 48) <= top / 2 + 3 && std::abs(x - 48) >= top / 2 - 3 && top > 6 && top < 44;
            std::uint8_t* p = &b[54 + y * row + x * 3];
            p[0] = v ? 255 : static_cast<std::uint8_t>(140 + x);  // blue
            p[1] = v ? 255 : 60;
            p[2] = v ? 255 : 20;
        }
    }
    return b;
}

void empresas(Context& c) {
    Insert emp(
        c.db,
        "INSERT INTO EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, NOME_FANTASIA, CGC, INSCRICAO_ESTADUAL, CIDADE, "
        "UF, LOGOTIPO) VALUES (?,?,?,?,?,?,?,?)");
    emp(1, "VELTA ALIMENTOS DISTRIBUIDORA LTDA", "VELTA ALIMENTOS", cnpj("12345678", "0001"), "110042490114",
        "SÃO PAULO", "SP", logo());
    emp(2, "VELTA ALIMENTOS DISTRIBUIDORA LTDA - FILIAL CAMPINAS", "VELTA CAMPINAS", cnpj("12345678", "0002"),
        "244123987110", "CAMPINAS", "SP", null);
    emp(3, "METALÚRGICA PARANAENSE S.A.", "METAPAR", cnpj("45987321", "0001"), "9012345678", "CURITIBA", "PR",
        null);
    emp(4, "NORDESTE COMÉRCIO E IMPORTAÇÃO LTDA", "NORDESTE IMPORT", cnpj("33444555", "0001"), "032145678",
        "RECIFE", "PE", null);
    Insert(c.db, "INSERT INTO FILIAL (CODIGO_EMPRESA, CODIGO_EMPRESA_FILIAL) VALUES (?,?)")(1, 2);
    Insert local(c.db, "INSERT INTO FERIADO_EMPRESA (CODIGO_EMPRESA, DATA, DESCRICAO) VALUES (?,?,?)");
    for (int y : {2026, 2027}) {
        local(1, day(y, 1, 25), "Aniversário de São Paulo");
        local(2, day(y, 12, 8), "Nossa Senhora da Conceição (Campinas)");
        local(3, day(y, 9, 8), "Nossa Senhora da Luz dos Pinhais (Curitiba)");
        local(4, day(y, 6, 24), "São João (Recife)");
    }
    Insert(c.db,
           "INSERT INTO CONFIG_VELTA (ID_CONFIG, NOME_INSTALACAO, PLANO_CONTAS_UNIFICADO, "
           "CONTABILIZACAO_ONLINE, "
           "CODIGO_INDICE_PADRAO, DIAS_FLOAT_PADRAO) VALUES (?,?,?,?,?,?)")(1, "VELTA - BASE DE DEMONSTRAÇÃO",
                                                                            1, 1, 1, 2);
    Insert perm(c.db,
                "INSERT INTO PERMISSAO_USUARIO (USUARIO, NO_INSERT, NO_UPDATE, NO_DELETE) VALUES (?,?,?,?)");
    perm("CONSULTA", 1, 1, 1);
    perm("OPERADOR", 0, 0, 1);
    perm("FINANCEIRO", 0, 0, 0);
    Insert ue(c.db, "INSERT INTO USUARIO_EMPRESA (USUARIO, CODIGO_EMPRESA) VALUES (?,?)");
    ue("OPERADOR", 1);
    ue("OPERADOR", 2);
    ue("CONSULTA", 3);
}

void planoContas(Context& c) {
    Insert cc(c.db,
              "INSERT INTO CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CODIGO_EMPRESA, CONTA, DESCRICAO, "
              "CODIGO_CONTA_PAI, "
              "NIVEL, NATUREZA, POSSUI_CENTRO_CUSTO) VALUES (?,?,?,?,?,?,?,?)");
    struct Acc {
        const char* conta;
        const char* descricao;
        const char* pai;
        char natureza;
        int centroCusto;
    };
    static const Acc common[] = {
        {"1", "ATIVO", nullptr, 'D', 0},
        {"11", "ATIVO CIRCULANTE", "1", 'D', 0},
        {"111", "DISPONÍVEL", "11", 'D', 0},
        {"1111", "BANCOS CONTA MOVIMENTO", "111", 'D', 0},
        {"112", "CLIENTES", "11", 'D', 0},
        {"11201", "DUPLICATAS A RECEBER", "112", 'D', 0},
        {"11202", "CHEQUES EM CUSTÓDIA", "112", 'D', 0},
        {"2", "PASSIVO", nullptr, 'C', 0},
        {"21", "PASSIVO CIRCULANTE", "2", 'C', 0},
        {"211", "EMPRÉSTIMOS E FINANCIAMENTOS", "21", 'C', 0},
        {"21101", "DUPLICATAS DESCONTADAS", "211", 'C', 0},
        {"21102", "OPERAÇÕES COM FACTORING", "211", 'C', 0},
        {"4", "DESPESAS", nullptr, 'D', 0},
        {"41", "DESPESAS OPERACIONAIS", "4", 'D', 0},
        {"411", "DESPESAS FINANCEIRAS", "41", 'D', 0},
        {"41101", "JUROS SOBRE DESCONTO DE DUPLICATAS", "411", 'D', 1},
        {"41102", "TARIFAS BANCÁRIAS", "411", 'D', 1},
        {"41103", "DESÁGIO EM OPERAÇÕES DE FACTORING", "411", 'D', 1},
    };
    struct Bank {
        int empresa;
        const char* conta;
        const char* descricao;
    };
    // The branch (company 2) posts to its head office's chart.
    static const Bank banks[] = {
        {1, "11110001", "BRADESCO AG 3391 C/C 12345-6"},
        {1, "11110002", "BRADESCO AG 0512 C/C 12345-6"},
        {1, "11110003", "ITAÚ AG 0745 C/C 98765-1 (ENCERRADA)"},
        {1, "11110004", "BRADESCO AG 0512 C/C 22334-5 (FILIAL CAMPINAS)"},
        {3, "11110001", "ITAÚ AG 1580 C/C 44556-7"},
        {3, "11110002", "BRADESCO AG 2856 C/C 77889-2"},
        {4, "11110001", "BANCO DO BRASIL AG 3064 C/C 10203-4"},
    };
    int key = 0;
    auto add = [&](int empresa, const std::string& conta, const std::string& descricao, const char* pai,
                   char natureza, int centroCusto) {
        ++key;
        auto parent = pai ? c.contas.at({empresa, pai}) : 0;
        int level = static_cast<int>(conta.size() <= 4 ? conta.size() : 5);
        if (pai)
            cc(key, empresa, conta, descricao, parent, level, std::string(1, natureza), centroCusto);
        else
            cc(key, empresa, conta, descricao, null, level, std::string(1, natureza), centroCusto);
        c.contas[{empresa, conta}] = key;
    };
    for (int empresa : {1, 3, 4}) {
        for (const Acc& a : common)
            add(empresa, a.conta, a.descricao, a.pai, a.natureza, a.centroCusto);
        for (const Bank& b : banks)
            if (b.empresa == empresa)
                add(empresa, b.conta, b.descricao, "1111", 'D', 0);
    }
}

void bancos(Context& c) {
    Insert banco(c.db, "INSERT INTO BANCO (CODIGO_BANCO, NOME) VALUES (?,?)");
    banco(1, "BANCO DO BRASIL S.A.");
    banco(33, "BANCO SANTANDER (BRASIL) S.A.");
    banco(104, "CAIXA ECONÔMICA FEDERAL");
    banco(237, "BANCO BRADESCO S.A.");
    banco(341, "ITAÚ UNIBANCO S.A.");
    Insert ag(c.db,
              "INSERT INTO AGENCIA (SEQUENCIAL_AGENCIA, CODIGO_BANCO, CODIGO_AGENCIA, DIGITO_AGENCIA, NOME, "
              "CIDADE, UF) "
              "VALUES (?,?,?,?,?,?,?)");
    ag(1, 237, 3391, "4", "PAULISTA", "SÃO PAULO", "SP");
    ag(2, 237, 512, "0", "CAMPINAS CENTRO", "CAMPINAS", "SP");
    ag(3, 341, 745, "", "FARIA LIMA", "SÃO PAULO", "SP");
    ag(4, 341, 1580, "", "BATEL", "CURITIBA", "PR");
    ag(5, 1, 3064, "7", "BOA VIAGEM", "RECIFE", "PE");
    ag(6, 237, 2856, "1", "CURITIBA CENTRO", "CURITIBA", "PR");
    Insert conta(
        c.db,
        "INSERT INTO CONTA_CORRENTE (SEQUENCIAL_CONTA_CORRENTE, SEQUENCIAL_AGENCIA, NUMERO_CONTA, DIGITO, "
        "NOME, "
        "CODIGO_EMPRESA, ATIVA, CODIGO_CONTA_CONTABIL, CODIGO_EMPRESA_CUSTODIA, CODIGO_FILIAL_CUSTODIA, "
        "REMESSA_CUSTODIA_CHEQUE) VALUES (?,?,?,?,?,?,?,?,?,?,?)");
    auto cc = [&](int e, const char* n) { return c.contas.at({e, n}); };
    conta(1, 1, 12345, "6", "BRADESCO PAULISTA", 1, "S", cc(1, "11110001"), 4321, 1, 1);
    // The same number in another agency of the same bank and company.
    conta(2, 2, 12345, "6", "BRADESCO CAMPINAS", 1, "S", cc(1, "11110002"), null, null, 0);
    // No accounting account: a credit release on it is refused by the online posting.
    conta(3, 3, 56789, "0", "ITAÚ FARIA LIMA", 1, "S", null, null, null, 0);
    conta(4, 3, 98765, "1", "ITAÚ FARIA LIMA - ENCERRADA", 1, "N", cc(1, "11110003"), null, null, 0);
    conta(5, 2, 22334, "5", "BRADESCO CAMPINAS - FILIAL", 2, "S", cc(1, "11110004"), null, null, 0);
    conta(6, 4, 44556, "7", "ITAÚ BATEL", 3, "S", cc(3, "11110001"), null, null, 0);
    conta(7, 6, 77889, "2", "BRADESCO CURITIBA", 3, "S", cc(3, "11110002"), 5678, 2, 1);
    conta(8, 5, 10203, "4", "BB BOA VIAGEM", 4, "S", cc(4, "11110001"), null, null, 0);

    Insert carteira(c.db, "INSERT INTO CARTEIRA (CODIGO_CARTEIRA, DESCRICAO) VALUES (?,?)");
    carteira(1, "COBRANÇA SIMPLES");
    carteira(2, "COBRANÇA DESCONTADA");
    carteira(3, "COBRANÇA CAUCIONADA");
    carteira(4, "CARTEIRA FACTORING");
    carteira(5, "COBRANÇA VINCULADA");
    Insert fac(c.db,
               "INSERT INTO FACTORING (CODIGO_FACTORING, RAZAO_SOCIAL, CGC, CIDADE, UF) VALUES (?,?,?,?,?)");
    fac(1, "ALFA FOMENTO MERCANTIL LTDA", cnpj("07111222", "0001"), "SÃO PAULO", "SP");
    fac(2, "BETA FACTORING E SERVIÇOS S.A.", cnpj("08333444", "0001"), "CURITIBA", "PR");
    fac(3, "SUL CAPITAL FOMENTO MERCANTIL LTDA", cnpj("09555666", "0001"), "PORTO ALEGRE", "RS");
    Insert hist(c.db,
                "INSERT INTO HISTORICO_BANCARIO (CODIGO_HISTORICO_BANCARIO, DESCRICAO, TIPO, "
                "GERAR_MOVIMENTO_BANCARIO) "
                "VALUES (?,?,?,?)");
    hist(1, "CRÉDITO LIBERAÇÃO DE BORDERÔ", "C", 0);
    hist(2, "DEPÓSITO EM DINHEIRO", "C", 0);
    hist(3, "TARIFA BANCÁRIA", "D", 1);
    hist(4, "TRANSFERÊNCIA ENTRE CONTAS", "D", 1);
    hist(5, "CRÉDITO DESCONTO DE DUPLICATAS", "C", 0);
    hist(6, "CRÉDITO OPERAÇÃO DE FACTORING", "C", 0);
    hist(7, "RENDIMENTO DE APLICAÇÃO FINANCEIRA", "C", 1);
    Insert obj(c.db, "INSERT INTO OBJETO_CUSTO (CODIGO_OBJETO_CUSTO, DESCRICAO, ATIVO) VALUES (?,?,?)");
    obj(1, "ADMINISTRATIVO", 1);
    obj(2, "COMERCIAL", 1);
    obj(3, "FINANCEIRO", 1);
    obj(4, "PRODUÇÃO", 1);
    obj(5, "LOGÍSTICA (DESATIVADO)", 0);
    obj(6, "TESOURARIA", 1);
}

void clientes(Context& c) {
    static const char* const firms[] = {"SUPERMERCADO", "PADARIA",       "MERCEARIA", "RESTAURANTE",
                                        "ATACADÃO",     "DISTRIBUIDORA", "EMPÓRIO",   "HORTIFRUTI",
                                        "CONVENIÊNCIA", "LANCHONETE"};
    static const char* const places[] = {"BOA VISTA",  "SANTA LUZIA",  "DOIS IRMÃOS",    "SÃO JORGE",
                                         "BELA VISTA", "PRIMAVERA",    "NOVA ERA",       "DO VALE",
                                         "CENTRAL",    "PORTO SEGURO", "JARDIM AMÉRICA", "TRÊS PODERES"};
    static const char* const suffixes[] = {"LTDA", "LTDA - ME", "EIRELI", "S.A.", "COMÉRCIO LTDA"};
    static const char* const first[] = {"MARIA",   "JOSÉ",    "ANA",      "JOÃO",    "FRANCISCA",
                                        "ANTÔNIO", "ADRIANA", "CARLOS",   "JULIANA", "PAULO",
                                        "LUCIANA", "MARCOS",  "FERNANDA", "RAFAEL"};
    static const char* const last[] = {"DA SILVA",  "DOS SANTOS", "OLIVEIRA", "SOUZA",
                                       "RODRIGUES", "FERREIRA",   "ALVES",    "PEREIRA",
                                       "LIMA",      "GOMES",      "RIBEIRO",  "CARVALHO"};
    static const char* const cities[][2] = {{"SÃO PAULO", "SP"}, {"CAMPINAS", "SP"}, {"CURITIBA", "PR"},
                                            {"RECIFE", "PE"},    {"SANTOS", "SP"},   {"LONDRINA", "PR"}};
    Insert cli(
        c.db,
        "INSERT INTO CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, NOME_FANTASIA, TIPO_PESSOA, CGC, CIDADE, UF) "
        "VALUES (?,?,?,?,?,?,?)");
    int count = 40 + c.scale / 4;
    for (int i = 1; i <= count; ++i) {
        Client cl;
        cl.code = 1000 + i;
        std::string fantasia;
        if (i % 10 < 7) {
            cl.tipo = 'J';
            std::string firm = firms[c.rng.range(0, 9)], place = places[c.rng.range(0, 11)];
            fantasia = firm + " " + place;
            cl.name = fantasia + " " + suffixes[c.rng.range(0, 4)];
            if (i > 120)
                cl.name += " " + std::to_string(i);  // keeps names distinct in large bases
            cl.cgc = cnpj(c.rng.digits(8), "0001");
        } else {
            cl.tipo = 'F';
            cl.name = std::string(first[c.rng.range(0, 13)]) + " " + last[c.rng.range(0, 11)] + " " +
                      last[c.rng.range(0, 11)];
            cl.cgc = cpf(c.rng.digits(9));
        }
        auto& city = cities[c.rng.range(0, 5)];
        cli(cl.code, cl.name, fantasia, std::string(1, cl.tipo), cl.cgc, city[0], city[1]);
        c.clients.push_back(cl);
    }
}

}  // namespace

void fillCadastros(Context& ctx) {
    empresas(ctx);
    planoContas(ctx);
    bancos(ctx);
    fillProdutos(ctx);
    clientes(ctx);
}

}  // namespace server::demo
