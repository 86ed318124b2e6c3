#include "server/demo/DemoCopia.h"

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "db/Database.h"
#include "db/DatabaseError.h"
#include "server/engine/NativeStatement.h"
#include "server/engine/SqliteConnection.h"

namespace server {

namespace {

struct Tabela {
    std::string dono, nome;
    std::vector<std::string> colunas;
    std::set<std::string> pais;  // tables it refers to, itself included
    // Columns of a reference to itself: child column -> parent column.
    std::vector<std::pair<std::string, std::string>> autoReferencia;
};

// Tables that are the session's own (never carried) or the engine's bookkeeping.
bool daSessao(const std::string& nome) { return nome == "VELTA_SESSION"; }

std::vector<Tabela> tabelas(SqliteConnection& origem) {
    std::vector<Tabela> out;
    NativeStatement objetos(origem.handle(),
                            "SELECT OBJECT_NAME, OWNER FROM SCHEMA_OBJECTS WHERE OBJECT_TYPE = 'TABLE' "
                            "AND OWNER <> 'SYS' ORDER BY OBJECT_NAME");
    while (objetos.step()) {
        Tabela t{objetos.text(1), objetos.text(0), {}, {}, {}};
        if (daSessao(t.nome))
            continue;
        NativeStatement colunas(origem.handle(), "SELECT name FROM pragma_table_info(?1) ORDER BY cid");
        colunas.bind(t.nome);
        while (colunas.step())
            t.colunas.push_back(colunas.text(0));
        NativeStatement chaves(origem.handle(), "SELECT \"table\", \"from\", \"to\" FROM pragma_foreign_key_list(?1)");
        chaves.bind(t.nome);
        while (chaves.step()) {
            const std::string pai = chaves.text(0);
            if (pai == t.nome)
                t.autoReferencia.emplace_back(chaves.text(1), chaves.text(2));
            else
                t.pais.insert(pai);
        }
        out.push_back(std::move(t));
    }
    return out;
}

// Parents first; a cycle between tables would have no order (the schema has none).
std::vector<Tabela> emOrdem(std::vector<Tabela> todas) {
    std::vector<Tabela> out;
    std::set<std::string> feitas;
    while (!todas.empty()) {
        auto pronta = std::find_if(todas.begin(), todas.end(), [&](const Tabela& t) {
            return std::all_of(t.pais.begin(), t.pais.end(), [&](const std::string& p) { return feitas.count(p); });
        });
        if (pronta == todas.end())
            throw db::DatabaseError("As tabelas " + todas.front().nome +
                                    " e outras referem-se umas às outras em ciclo: não há ordem para copiá-las.");
        feitas.insert(pronta->nome);
        out.push_back(std::move(*pronta));
        todas.erase(pronta);
    }
    return out;
}

std::string lista(const std::vector<std::string>& colunas, const std::string& antes = "") {
    std::string out;
    for (std::size_t i = 0; i < colunas.size(); ++i)
        out += (i ? ", " : "") + antes + colunas[i];
    return out;
}

// The rows in an order where a row's parent (same table) comes before it.
std::vector<std::vector<db::Value>> paisPrimeiro(std::vector<std::vector<db::Value>> linhas, const Tabela& t) {
    if (t.autoReferencia.empty())
        return linhas;
    auto coluna = [&t](const std::string& nome) {
        return static_cast<std::size_t>(std::find(t.colunas.begin(), t.colunas.end(), nome) - t.colunas.begin());
    };
    std::vector<std::pair<std::size_t, std::size_t>> refs;
    for (const auto& [filho, pai] : t.autoReferencia)
        refs.emplace_back(coluna(filho), coluna(pai));
    std::vector<std::vector<db::Value>> out;
    std::vector<std::set<std::string>> vistos(refs.size());
    while (!linhas.empty()) {
        auto antes = linhas.size();
        for (auto it = linhas.begin(); it != linhas.end();) {
            bool pronta = true;
            for (std::size_t r = 0; r < refs.size() && pronta; ++r) {
                const db::Value& v = (*it)[refs[r].first];
                pronta = v.isNull() || vistos[r].count(v.asString());
            }
            if (!pronta) {
                ++it;
                continue;
            }
            for (std::size_t r = 0; r < refs.size(); ++r)
                vistos[r].insert((*it)[refs[r].second].asString());
            out.push_back(std::move(*it));
            it = linhas.erase(it);
        }
        if (linhas.size() == antes)
            throw db::DatabaseError("Linhas de " + t.nome + " referem-se umas às outras em ciclo.");
    }
    return out;
}

using Linhas = std::vector<std::vector<db::Value>>;

Linhas linhas(db::Connection& conn, const std::string& select, const Tabela& t) {
    Linhas out;
    auto leitura = conn.run(select);
    while (leitura->next()) {
        std::vector<db::Value> linha(t.colunas.size());
        leitura->readRow(linha.data());
        out.push_back(std::move(linha));
    }
    return out;
}

// The rows in an order of their own, for comparing two tables.
std::vector<std::string> comoTexto(const Linhas& linhas) {
    std::vector<std::string> out;
    for (const auto& linha : linhas) {
        std::string texto;
        for (const db::Value& v : linha)
            texto += (v.isNull() ? std::string("\x01") : v.asString()) + '\x1f';
        out.push_back(std::move(texto));
    }
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

void copiaDados(SqliteConnection& origem, db::Connection& destino,
                const std::function<void(const SequenciaCopiada&)>& ajustaSequencia) {
    db::Transaction transacao(destino);
    for (const Tabela& t : emOrdem(tabelas(origem))) {
        const std::string nome = t.dono + "." + t.nome;
        const std::string select = "SELECT " + lista(t.colunas) + " FROM " + nome;
        if (destino.scalar("SELECT COUNT(1) FROM " + nome).asInt() != 0) {
            // Rows the schema writes itself (holidays, calculation variables) are already there, the same.
            if (comoTexto(linhas(destino, select, t)) != comoTexto(linhas(origem, select, t)))
                throw db::DatabaseError("A tabela " + nome +
                                        " do destino já tem outros dados: a cópia só é feita num banco vazio.");
            continue;
        }
        auto lidas = linhas(origem, select, t);
        if (lidas.empty())
            continue;
        std::vector<std::string> marcas;
        for (std::size_t i = 0; i < t.colunas.size(); ++i)
            marcas.push_back(":P" + std::to_string(i + 1));
        const std::string insert =
            "INSERT INTO " + nome + " (" + lista(t.colunas) + ") VALUES (" + lista(marcas) + ")";
        const db::SqlParams params = db::parseParams(insert);
        auto escrita = destino.prepare(insert, params);
        for (const auto& linha : paisPrimeiro(std::move(lidas), t)) {
            for (std::size_t i = 0; i < linha.size(); ++i)
                escrita->bind(static_cast<int>(i), linha[i]);
            escrita->execute();
        }
    }
    NativeStatement sequencias(origem.handle(),
                               "SELECT O.OWNER, S.NAME, S.LAST_VALUE FROM SEQUENCE_VALUES S "
                               "JOIN SCHEMA_OBJECTS O ON O.OBJECT_NAME = S.NAME ORDER BY S.NAME");
    while (sequencias.step())
        ajustaSequencia({sequencias.text(0), sequencias.text(1), sequencias.integer(2)});
    transacao.commit();
}

}  // namespace server
