// velta-host: the stand-in ERP executable. For now it manages the embedded database and runs
// statements on it; the screens and the plug-in calls come with the host proper.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "db/Database.h"
#include "db/DatabaseError.h"
#include "db/Query.h"
#include "server/DemoData.h"
#include "server/Schema.h"

namespace {

const char* kUsage =
    "Uso: velta-host [COMANDO] [OPÇÕES]\n"
    "\n"
    "Comandos:\n"
    "  init --db ARQUIVO [--demo] [--scale N]  cria o banco de dados (com os dados de demonstração)\n"
    "  sql --db ARQUIVO \"COMANDO SQL\"          executa um comando (dialeto Oracle) e lista as linhas\n"
    "  tour --db ARQUIVO                       cria o banco de demonstração se faltar e mostra um resumo\n"
    "  --help                                  esta ajuda\n";

struct Options {
    std::string command, dbPath, statement;
    bool demo = false;
    int scale = 1;
};

[[noreturn]] void usageError(const std::string& message) {
    std::cerr << "velta-host: " << message << "\n\n" << kUsage;
    std::exit(2);
}

Options parse(int argc, char** argv) {
    Options o;
    std::vector<std::string> args(argv + 1, argv + argc);
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= args.size())
                usageError("falta o valor de " + a);
            return args[++i];
        };
        if (a == "--help" || a == "-h") {
            std::cout << kUsage;
            std::exit(0);
        } else if (a == "--db") {
            o.dbPath = value();
        } else if (a == "--demo") {
            o.demo = true;
        } else if (a == "--scale") {
            std::string v = value();
            try {
                o.scale = std::stoi(v);
            } catch (...) {
                usageError("--scale espera um número inteiro: " + v);
            }
            if (o.scale < 1)
                usageError("--scale deve ser pelo menos 1");
        } else if (o.command.empty() && a.rfind("--", 0) != 0) {
            o.command = a;
        } else if (o.command == "sql" && o.statement.empty() && a.rfind("--", 0) != 0) {
            o.statement = a;
        } else {
            usageError("argumento desconhecido: " + a);
        }
    }
    if (o.command.empty())
        o.command = "tour";
    if (o.dbPath.empty())
        usageError("informe o banco de dados com --db ARQUIVO");
    return o;
}

// Prints a result set tab-separated under a header line.
void printRows(db::Query& q) {
    for (int i = 0; i < q.fieldCount(); ++i)
        std::cout << (i ? "\t" : "") << q.fieldAt(i).name();
    std::cout << "\n";
    for (q.first(); !q.eof(); q.next()) {
        for (int i = 0; i < q.fieldCount(); ++i)
            std::cout << (i ? "\t" : "") << q.fieldAt(i).asString();
        std::cout << "\n";
    }
}

bool isQuery(const std::string& sql) {
    std::size_t p = sql.find_first_not_of(" \t\r\n(");
    if (p == std::string::npos)
        return false;
    std::string head = sql.substr(p, 6);
    for (char& c : head)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return head == "SELECT" || head.rfind("WITH", 0) == 0;
}

int runSql(const Options& o) {
    if (o.statement.empty())
        usageError("informe o comando SQL");
    if (!std::filesystem::exists(o.dbPath))
        usageError("o banco de dados não existe: " + o.dbPath);
    auto conn = server::openDatabase(o.dbPath);
    db::Database database("Data_Base");
    database.bindHandle(conn.get());
    db::Query q;
    q.setSqlText(o.statement);
    if (isQuery(o.statement)) {
        q.open();
        printRows(q);
    } else {
        long long n = q.execSql();
        std::cout << n << " linha(s) afetada(s)\n";
    }
    return 0;
}

int runInit(const Options& o) {
    if (std::filesystem::exists(o.dbPath))
        usageError("o arquivo já existe: " + o.dbPath);
    if (o.demo) {
        server::createDemoDatabase(o.dbPath, o.scale);
    } else {
        auto conn = server::openDatabase(o.dbPath);
    }
    std::cout << "Banco de dados criado em " << std::filesystem::absolute(o.dbPath).string() << "\n";
    return 0;
}

int runTour(const Options& o) {
    if (!std::filesystem::exists(o.dbPath)) {
        std::cout << "Criando o banco de demonstração em " << o.dbPath << " ...\n";
        server::createDemoDatabase(o.dbPath, o.scale);
    }
    auto conn = server::openDatabase(o.dbPath);
    db::Database database("Data_Base");
    database.bindHandle(conn.get());
    std::cout << "Banco de dados: " << std::filesystem::absolute(o.dbPath).string() << "\n\n";
    const char* sections[][2] = {
        {"Empresas", "SELECT CODIGO_EMPRESA, RAZAO_SOCIAL FROM VELTA_FIS.EMPRESA ORDER BY CODIGO_EMPRESA"},
        {"Borderôs",
         "SELECT SEQUENCIAL_BORDERO, CODIGO_EMPRESA, TIPO_ENTIDADE, NEGOCIADO, "
         "TO_CHAR(VALOR_LIQUIDO, 'FM999G999G999D90') VALOR_LIQUIDO FROM VELTA_FIN.V_BORDERO "
         "ORDER BY SEQUENCIAL_BORDERO"},
        {"Lotes de cheques em custódia",
         "SELECT CH.ID_CUSTODIA_CHEQUE, TO_CHAR(CH.DATA, 'DD/MM/YYYY') DATA, CH.SITUACAO, "
         "COUNT(I.ID_CUSTODIA_CHEQUE_ITEM) CHEQUES FROM VELTA_FIN.CUSTODIA_CHEQUE CH "
         "LEFT JOIN VELTA_FIN.CUSTODIA_CHEQUE_ITEM I ON I.ID_CUSTODIA_CHEQUE = CH.ID_CUSTODIA_CHEQUE "
         "GROUP BY CH.ID_CUSTODIA_CHEQUE, CH.DATA, CH.SITUACAO ORDER BY CH.ID_CUSTODIA_CHEQUE"},
    };
    db::Query q;
    q.setSqlText("BEGIN VELTA.SET_NLS_PARAMETERS; END;");  // Brazilian number formats
    q.execSql();
    for (auto& s : sections) {
        std::cout << "== " << s[0] << " ==\n";
        q.setSqlText(s[1]);
        q.open();
        printRows(q);
        std::cout << "\n";
    }
    std::cout << "Para consultar: velta-host sql --db " << o.dbPath << " \"SELECT ...\"\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options o = parse(argc, argv);
    try {
        if (o.command == "init")
            return runInit(o);
        if (o.command == "sql")
            return runSql(o);
        if (o.command == "tour")
            return runTour(o);
        usageError("comando desconhecido: " + o.command);
    } catch (const db::DatabaseError& e) {
        std::cerr << "velta-host: " << e.what() << "\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "velta-host: " << e.what() << "\n";
        return 1;
    }
}
