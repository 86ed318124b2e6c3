// A fresh database with a small custody fixture, bound to the host's alias, and the host's
// remittance form on it.
//
// Batch 3 (pending, account 1: Bradesco 237, agency 3391, account 12345-X, custody company 4321,
// branch 12) holds items 11, 12, 13: a company issuer's check of 1234.56, a person issuer's check of
// 100.00 (a bar code of distinct letters, so every slice shows where it came from) and a check of
// 0.50 from an issuer who is not a client. Batch 5 was sent; batch 6 is pending and empty.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "db/Database.h"
#include "db/Query.h"
#include "hostforms/U_RemessaCustodiaCheque.h"
#include "server/engine/SqliteConnection.h"
#include "support/ErpDb.h"
#include "server/erp/Schema.h"

namespace remessa_test {

inline db::Value dia(int y, int m, int d) {
    return db::Value(db::DateTime::fromDate(y, m, d));
}

inline const std::string kBarra1 = "341150020180001015900000123453";
inline const std::string kBarra2 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcd";
inline const std::string kBarra3 = "001300030180003037200000055446";

class RemessaTest : public ::testing::Test {
protected:
    void SetUp() override {
        conn = testsupport::freshErpDatabase();
        database = std::make_unique<db::Database>("Velta_Host");
        database->bindHandle(conn.get());
        fill();
        ASSERT_TRUE(dir.isValid());
    }
    void TearDown() override {
        form.reset();
        database.reset();
        conn.reset();
    }

    void put(const std::string& table, const std::vector<std::string>& columns,
             const std::vector<std::vector<db::Value>>& rows) {
        std::string names, marks;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            names += (i ? ", " : "") + columns[i];
            marks += (i ? ", :" : ":") + std::to_string(i + 1);
        }
        for (const auto& row : rows)
            conn->exec("INSERT INTO " + table + " (" + names + ") VALUES (" + marks + ")", row);
    }

    void fill() {
        const db::Value nil;
        put("VELTA_FIS.EMPRESA", {"CODIGO_EMPRESA", "RAZAO_SOCIAL"}, {{1, "Alfa Indústria Ltda"}});
        put("VELTA_FIN.BANCO", {"CODIGO_BANCO", "NOME"}, {{237, "BANCO BRADESCO S.A."}});
        put("VELTA_FIN.AGENCIA", {"SEQUENCIAL_AGENCIA", "CODIGO_BANCO", "CODIGO_AGENCIA", "NOME"},
            {{1, 237, 3391, "Centro"}});
        put("VELTA_FIN.CONTA_CORRENTE",
            {"SEQUENCIAL_CONTA_CORRENTE", "SEQUENCIAL_AGENCIA", "NUMERO_CONTA", "DIGITO", "NOME",
             "CODIGO_EMPRESA", "ATIVA", "CODIGO_EMPRESA_CUSTODIA", "CODIGO_FILIAL_CUSTODIA",
             "REMESSA_CUSTODIA_CHEQUE"},
            {{1, 1, 12345, "X", "Bradesco Custódia", 1, "S", 4321, 12, 1}});
        put("VELTA_FIN.CLIENTE", {"CODIGO_CLIENTE", "RAZAO_SOCIAL", "TIPO_PESSOA", "CGC"},
            {{10, "Delta Comércio Ltda", "J", "12345678000195"}, {11, "Maria Souza", "F", "98765432100"}});
        // clang-format off
        put("VELTA_FIN.CHEQUE_PRE",
            {"SEQUENCIAL_CHEQUE_PRE", "CODIGO_EMPRESA", "CODIGO_CLIENTE", "CODIGO_CLIENTE_EMITENTE",
             "NOME_EMITENTE", "CODIGO_BANCO", "CODIGO_AGENCIA", "NUMERO_CONTA", "NUMERO_CHEQUE",
             "CODIGO_BARRA", "VALOR", "DATA", "VENCIMENTO"},
            {{1, 1, 10, 10,  "Delta Comércio Ltda", 341, 1500, "12345", 101, kBarra1, 1234.56,
              dia(2024, 3, 1), dia(2024, 4, 1)},
             {2, 1, 10, 11,  "Maria Souza", 104, 20, "99887", 202, kBarra2, 100.0,
              dia(2024, 3, 2), dia(2024, 4, 15)},
             {3, 1, 10, nil, "José Avulso", 1, 3000, "5544", 303, kBarra3, 0.5,
              dia(2024, 3, 3), dia(2024, 5, 1)},
             {4, 1, 10, 10,  "Delta Comércio Ltda", 237, 1234, "11111", 404, kBarra1, 10.0,
              dia(2024, 3, 4), dia(2024, 4, 4)}});
        put("VELTA_FIN.CUSTODIA_CHEQUE",
            {"ID_CUSTODIA_CHEQUE", "CODIGO_EMPRESA", "DATA", "SEQUENCIAL_CONTA_CORRENTE", "SITUACAO",
             "ARQUIVO", "DATA_ENVIO", "USUARIO_ENVIO"},
            {{3, 1, dia(2024, 3, 10), 1, "P", nil, nil, nil},
             {5, 1, dia(2024, 3, 5), 1, "E", "CC050301.REM",
              db::Value(db::DateTime::fromDateTime(2024, 3, 7, 14, 30, 15)), "OPERADOR"},
             {6, 1, dia(2024, 3, 11), 1, "P", nil, nil, nil}});
        // clang-format on
        put("VELTA_FIN.CUSTODIA_CHEQUE_ITEM",
            {"ID_CUSTODIA_CHEQUE_ITEM", "ID_CUSTODIA_CHEQUE", "SEQUENCIAL_CHEQUE_PRE"},
            {{11, 3, 1}, {12, 3, 2}, {13, 3, 3}, {14, 5, 4}});
    }

    // The form listing pending batches, standing on the batch.
    TF_RemessaCustodiaCheque& formOn(
        int batch, TF_RemessaCustodiaCheque::Opcao opcao = TF_RemessaCustodiaCheque::Pendentes) {
        form = std::make_unique<TF_RemessaCustodiaCheque>();
        form->setOpcao(opcao);
        EXPECT_TRUE(form->selectBatch(batch)) << "batch " << batch << " is listed";
        return *form;
    }

    QString path(const QString& name) const { return dir.filePath(name); }
    // Every entry of the folder, hidden ones included.
    std::vector<std::string> entries() const {
        std::vector<std::string> out;
        for (const QString& e :
             QDir(dir.path())
                 .entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name))
            out.push_back(e.toStdString());
        return out;
    }

    static std::string read(const QString& file) {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            return "<" + file.toStdString() + " cannot be read>";
        return f.readAll().toStdString();
    }
    static void write(const QString& file, const std::string& bytes) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(bytes.data(), static_cast<qint64>(bytes.size())),
                  static_cast<qint64>(bytes.size()));
    }
    // The file's lines without their CR LF; fails the test on a line without one.
    static std::vector<std::string> lines(const std::string& bytes) {
        std::vector<std::string> out;
        std::size_t at = 0;
        while (at < bytes.size()) {
            std::size_t end = bytes.find("\r\n", at);
            EXPECT_NE(end, std::string::npos) << "line " << out.size() + 1 << " ends in CR LF";
            if (end == std::string::npos)
                break;
            out.push_back(bytes.substr(at, end - at));
            at = end + 2;
        }
        return out;
    }

    // The lines as a golden file is compared with. The item query has no ORDER BY (the file lists the
    // checks as they are fetched, numbered by their line): the embedded engine's order is pinned, a server
    // may fetch them in another. There every detail must still carry its own line number; the details are
    // then put in item order and numbered again, so header, trailer and each detail compare exactly.
    static std::vector<std::string> inGoldenOrder(std::vector<std::string> l) {
        if (!testsupport::onServer() || l.size() < 3)
            return l;
        auto number = [](std::size_t line) {
            char n[24];
            std::snprintf(n, sizeof n, "%010zu", line);
            return std::string(n);
        };
        const auto first = l.begin() + 1, last = l.end() - 1;
        for (auto it = first; it != last; ++it)
            EXPECT_EQ(it->substr(180, 10), number(static_cast<std::size_t>(it - l.begin()) + 1))
                << "SEQUENCIAL_LINHA of line " << it - l.begin() + 1;
        std::stable_sort(first, last, [](const std::string& a, const std::string& b) {
            return a.substr(131, 13) < b.substr(131, 13);
        });
        for (auto it = first; it != last; ++it)
            if (it->size() >= 190)
                it->replace(180, 10, number(static_cast<std::size_t>(it - l.begin()) + 1));
        return l;
    }
    static std::string joined(const std::vector<std::string>& l) {
        std::string bytes;
        for (const std::string& line : l)
            bytes += line + "\r\n";
        return bytes;
    }

    std::string scalarText(const std::string& sql) { return conn->scalar(sql).asString(); }

    std::unique_ptr<db::Connection> conn;
    std::unique_ptr<db::Database> database;  // unbinds before the connection closes
    std::unique_ptr<TF_RemessaCustodiaCheque> form;
    QTemporaryDir dir;
};

}  // namespace remessa_test
