// VELTA.PKG_ERRO: raw server messages turned into sentences for the user. Constraint names are
// resolved against the schema script, so a message can name the tables and columns involved.
#include <map>
#include <mutex>
#include <regex>
#include <sstream>

#include "server/erp/Routines.h"

namespace server {

extern const char* const kSchemaSql;

namespace {

struct Constraint {
    std::string table;
    std::string kind;  // PRIMARY KEY, UNIQUE, FOREIGN KEY, CHECK
    std::string columns;
    std::string parent;
};

const std::map<std::string, Constraint>& constraints() {
    static std::map<std::string, Constraint> map;
    static std::once_flag once;
    std::call_once(once, [] {
        static const std::regex createTable(R"(^\s*CREATE (?:TEMP )?TABLE (?:IF NOT EXISTS )?(\w+))");
        static const std::regex key(
            R"(CONSTRAINT (\w+) (PRIMARY KEY|UNIQUE|FOREIGN KEY) \(([^)]*)\)(?: REFERENCES (\w+))?)");
        static const std::regex check(R"(CONSTRAINT (\w+) CHECK \((.*)\),?\s*$)");
        std::istringstream in(kSchemaSql);
        std::string line, table;
        std::smatch m;
        while (std::getline(in, line)) {
            if (std::regex_search(line, m, createTable))
                table = m[1];
            else if (std::regex_search(line, m, key))
                map[m[1]] = Constraint{table, m[2], m[3], m[4]};
            else if (std::regex_search(line, m, check))
                map[m[1]] = Constraint{table, "CHECK", m[2], ""};
        }
    });
    return map;
}

// How the user knows each register.
std::string descricao(const std::string& table) {
    static const std::map<std::string, std::string> names = {
        {"AGENCIA", "Agência"},
        {"BANCO", "Banco"},
        {"BORDERO", "Borderô"},
        {"CARTEIRA", "Carteira"},
        {"CHEQUE_PRE", "Cheque Pré-datado"},
        {"CLIENTE", "Cliente"},
        {"CONFIG_VELTA", "Configuração"},
        {"CONTA_CONTABIL", "Conta Contábil"},
        {"CONTA_CORRENTE", "Conta Corrente"},
        {"CUSTODIA_CHEQUE", "Custódia de Cheques"},
        {"CUSTODIA_CHEQUE_ITEM", "Item da Custódia de Cheques"},
        {"CUSTODIA_CHEQUE_RETORNO", "Retorno da Custódia de Cheques"},
        {"CUSTODIA_CHEQUE_RETORNO_ITEM", "Item do Retorno da Custódia"},
        {"EMPRESA", "Empresa"},
        {"FACTORING", "Factoring"},
        {"FILIAL", "Filial"},
        {"HISTORICO_BANCARIO", "Histórico Bancário"},
        {"INDICE", "Índice"},
        {"INSTRUCAO_BANCO", "Instrução do Banco"},
        {"INSTRUCAO_COBRANCA", "Instrução de Cobrança"},
        {"INSTRUCAO_TITULO", "Instrução do Título"},
        {"LANCAMENTO_CONTABIL", "Lançamento Contábil"},
        {"MOVIMENTO_BANCARIO", "Movimento Bancário"},
        {"MOVIMENTO_INDICE", "Movimento do Índice"},
        {"OBJETO_CUSTO", "Objeto de Custo"},
        {"PARAMETROS", "Parâmetros Financeiros"},
        {"PRODUTO_FINANCEIRO", "Produto Financeiro"},
        {"REMESSA", "Remessa"},
        {"ROTINA_CALCULO", "Rotina de Cálculo"},
        {"TITULO_RECEBER", "Título a Receber"},
    };
    auto it = names.find(table);
    return it == names.end() ? table : it->second;
}

std::string trim(const std::string& s) {
    std::size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos)
        return "";
    std::size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

std::string withoutSchema(std::string name) {
    std::string out;
    for (char c : name)
        if (c != '"')
            out += c;
    std::size_t dot = out.find('.');
    return dot == std::string::npos ? out : out.substr(dot + 1);
}

// "VELTA_FIN"."BORDERO"."CODIGO_EMPRESA" (or BORDERO.CODIGO_EMPRESA): table and column.
bool tableColumn(const std::string& text, std::string& table, std::string& column) {
    std::vector<std::string> parts;
    std::string cur;
    for (char c : text) {
        if (c == '"')
            continue;
        if (c == '.') {
            parts.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    parts.push_back(cur);
    if (parts.size() < 2)
        return false;
    table = trim(parts[parts.size() - 2]);
    column = trim(parts.back());
    return !table.empty() && !column.empty();
}

std::string inParentheses(const std::string& text) {
    std::size_t open = text.find('(');
    if (open == std::string::npos)
        return "";
    // Quoted names may not hold parentheses; the first closing one ends the name.
    std::size_t close = text.find(')', open);
    return close == std::string::npos ? "" : text.substr(open + 1, close - open - 1);
}

const Constraint* findConstraint(const std::string& name) {
    auto& map = constraints();
    auto it = map.find(withoutSchema(name));
    return it == map.end() ? nullptr : &it->second;
}

std::string columnsOf(const std::string& cols) {
    std::string out;
    for (char c : cols)
        if (c != ' ')
            out += c == ',' ? std::string(", ") : std::string(1, c);
    return out;
}

// " (detail)" when the server named something, else nothing.
std::string entre(const std::string& detail) {
    return detail.empty() ? "" : " (" + detail + ")";
}

std::string duplicado(const std::string& detail) {
    const Constraint* c = findConstraint(detail);
    if (c && (c->kind == "PRIMARY KEY" || c->kind == "UNIQUE"))
        return "Registro já cadastrado! Já existe um registro de " + descricao(c->table) + " com o mesmo " +
               columnsOf(c->columns) + ".";
    std::string table, column;
    if (tableColumn(detail, table, column) && !findConstraint(detail))
        return "Registro já cadastrado! Já existe um registro de " + descricao(table) + " com o mesmo " +
               column + ".";
    return "Registro já cadastrado! Já existe um registro com os mesmos valores" + entre(detail) + ".";
}

std::string obrigatorio(const std::string& detail) {
    std::string table, column;
    if (tableColumn(detail, table, column))
        return "O campo " + column + " de " + descricao(table) + " é de preenchimento obrigatório.";
    return "Um campo obrigatório não foi preenchido.";
}

std::string paiInexistente(const std::string& detail) {
    const Constraint* c = findConstraint(detail);
    if (c && c->kind == "FOREIGN KEY")
        return "O valor informado em " + columnsOf(c->columns) + " de " + descricao(c->table) +
               " não está cadastrado em " + descricao(c->parent) + ".";
    return "O valor informado não está cadastrado no registro relacionado" + entre(detail) + ".";
}

std::string filhosExistentes(const std::string& detail) {
    const Constraint* c = findConstraint(detail);
    if (c && c->kind == "FOREIGN KEY")
        return "O registro de " + descricao(c->parent) +
               " não pode ser excluído, pois existem registros de " + descricao(c->table) +
               " que dependem dele.";
    return "O registro não pode ser excluído, pois existem outros registros que dependem dele" +
           entre(detail) + ".";
}

std::string muitoGrande(const std::string& rest) {
    static const std::regex column(R"(column\s+("?[\w$#]+"?(?:\."?[\w$#]+"?)+))");
    static const std::regex sizes(R"(actual:\s*(\d+),\s*maximum:\s*(\d+))");
    static const std::regex lenRule(R"(\bLEN_\w+)");
    static const std::regex lenCheck(R"(length\((\w+)\)\s*<=\s*(\d+))");
    std::smatch m;
    std::string table, col, where = "em um dos campos", maximum;
    if (std::regex_search(rest, m, column) && tableColumn(m[1].str(), table, col)) {
        where = "no campo " + col + " de " + descricao(table);
        std::smatch r;
        const Constraint* c = findConstraint("LEN_" + table + "_" + col);
        if (c && std::regex_search(c->columns, r, lenCheck))
            maximum = r[2].str();
    } else if (std::regex_search(rest, m, lenRule)) {
        // The embedded engine names the length rule instead of the column.
        const Constraint* c = findConstraint(m[0].str());
        std::smatch r;
        if (c && std::regex_search(c->columns, r, lenCheck)) {
            where = "no campo " + r[1].str() + " de " + descricao(c->table);
            maximum = r[2].str();
        }
    }
    std::string text = "O valor informado " + where + " é maior que o permitido";
    if (std::regex_search(rest, m, sizes))
        text += ": no máximo " + m[2].str() + " caracteres (informados: " + m[1].str() + ")";
    else if (!maximum.empty())
        text += ": no máximo " + maximum + " caracteres";
    return text + ".";
}

// A number with more integer digits than its column takes; the embedded engine names the column.
std::string precisaoExcedida(const std::string& firstLine) {
    static const std::regex column(R"("[\w$#]+"(?:\."[\w$#]+")+)");
    std::smatch m;
    std::string table, col;
    if (std::regex_search(firstLine, m, column) && tableColumn(m[0].str(), table, col))
        return "O valor informado em " + col + " de " + descricao(table) + " passa do tamanho permitido.";
    return "O valor informado passa do tamanho permitido.";
}

std::string regraViolada(const std::string& detail) {
    const Constraint* c = findConstraint(detail);
    if (c && c->kind == "CHECK")
        return "O valor informado em " + descricao(c->table) + " não é permitido (regra " +
               withoutSchema(detail) + ": " + c->columns + ").";
    return "O valor informado não é permitido" +
           (detail.empty() ? std::string() : " (regra " + detail + ")") + ".";
}

// The database itself failed, not the statement: opened for reading only, or what the embedded engine
// tells as ORA-00600 with SQLite's result code ("[sqlite 13], [database or disk is full]"). Empty when
// the text is none of these. The action that met it was undone as a whole.
std::string falhaDoBanco(int code, const std::string& firstLine) {
    if (code == 16000)
        return "O banco de dados está aberto somente para leitura: nada pode ser gravado.";
    static const std::regex sqlite(R"(\[sqlite (\d{1,9})\])");
    std::smatch m;
    if (code != 600 || !std::regex_search(firstLine, m, sqlite))
        return "";
    // The primary code of an extended one.
    switch (std::stoi(m[1]) & 0xFF) {
        case 13:  // SQLITE_FULL
            return "Não há espaço em disco para gravar no banco de dados. Nada foi gravado; libere "
                   "espaço e tente novamente.";
        case 10:  // SQLITE_IOERR
            return "O disco falhou ao ler ou gravar o banco de dados. Nada foi gravado; tente novamente "
                   "e, se o erro continuar, procure o suporte técnico.";
        case 11:  // SQLITE_CORRUPT
        case 26:  // SQLITE_NOTADB
            return "O arquivo do banco de dados está danificado. Nada foi gravado; procure o suporte "
                   "técnico.";
        case 7:  // SQLITE_NOMEM
            return "Não há memória suficiente para concluir a operação. Nada foi gravado; feche outros "
                   "programas e tente novamente.";
        case 14:  // SQLITE_CANTOPEN
            return "Não foi possível abrir um arquivo de que o banco de dados precisa. Nada foi gravado; "
                   "verifique se a pasta do banco de dados existe e se você pode gravar nela.";
        default:
            return "";
    }
}

// The business text of a routine's error: up to the next server message or the end.
std::string mensagemNegocio(const std::string& rest) {
    std::size_t next = rest.find("ORA-");
    return trim(next == std::string::npos ? rest : rest.substr(0, next));
}

}  // namespace

std::string mensagemErro(const std::string& raw) {
    static const std::regex oraCode(R"(ORA-(\d{5}):?\s?)");
    std::smatch m;
    if (!std::regex_search(raw, m, oraCode))
        return raw;
    int code = std::stoi(m[1]);
    std::string rest = m.suffix();
    std::string firstLine = rest.substr(0, rest.find('\n'));
    std::string detail = trim(inParentheses(firstLine));

    if (code >= 20000 && code <= 20999) {
        std::string text = mensagemNegocio(rest);
        return text.empty() ? raw : text;
    }
    switch (code) {
        case 1:
            return duplicado(detail);
        case 1400:
        case 1407:
            return obrigatorio(detail);
        case 2291:
            return paiInexistente(detail);
        case 2292:
            return filhosExistentes(detail);
        case 12899:
            return muitoGrande(firstLine);
        case 1438:
            return precisaoExcedida(firstLine);
        case 2290:
            return regraViolada(detail);
        case 1031:
            return "Você não tem permissão para executar esta operação.";
        case 54:
            return "O registro está sendo alterado por outro usuário. Tente novamente em instantes.";
        // Two sessions waiting on each other, or a change another session made first: the server undid
        // the whole operation.
        case 60:
        case 8177:
            return "Outro usuário alterava os mesmos registros ao mesmo tempo; a operação foi desfeita e nada "
                   "foi gravado. Tente novamente.";
        case 942:
            return "Tabela ou visão inexistente, ou sem permissão de acesso.";
        case 1722:
            return "Número inválido.";
        case 1013:
            return "A operação foi cancelada a pedido do usuário; nada foi gravado.";
        case 600:
        case 16000: {
            std::string text = falhaDoBanco(code, firstLine);
            return text.empty() ? raw : text;
        }
        case 1830:
        case 1840:
        case 1841:
        case 1843:
        case 1847:
        case 1858:
        case 1861:
            return "Data inválida.";
        default:
            return raw;
    }
}

}  // namespace server
