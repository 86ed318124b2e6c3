#include "server/erp/postgres/ServerInconsistencias.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "db/SqlParams.h"

namespace server {

std::optional<std::vector<Inconsistencia>> inconsistenciasDoDetalhe(const std::string& detail) {
    const std::string prefix = kDetalheInconsistencias;
    if (detail.compare(0, prefix.size(), prefix) != 0)
        return std::nullopt;
    QJsonParseError erro{};
    const QJsonDocument doc = QJsonDocument::fromJson(
        QByteArray(detail.data() + prefix.size(), static_cast<qsizetype>(detail.size() - prefix.size())),
        &erro);
    if (erro.error != QJsonParseError::NoError || !doc.isArray())
        return std::nullopt;
    std::vector<Inconsistencia> list;
    for (const QJsonValue& item : doc.array()) {
        const QJsonObject o = item.toObject();
        Inconsistencia i;
        i.codigoEmpresa = o.value("codigoEmpresa").toInt();
        const QDateTime quando = QDateTime::fromString(o.value("data").toString(), Qt::ISODate);
        if (quando.isValid()) {
            const QDate d = quando.date();
            const QTime t = quando.time();
            i.data =
                db::DateTime::fromDateTime(d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second())
                    .days;
        }
        i.chave = static_cast<std::int64_t>(o.value("chave").toDouble());
        i.especie = o.value("especie").toString().toStdString();
        i.documento = o.value("documento").toString().toStdString();
        i.descricao = o.value("descricao").toString().toStdString();
        list.push_back(std::move(i));
    }
    return list;
}

void InconsistenciasDaSessao::erroDoServidor(const std::string& detail) {
    if (auto list = inconsistenciasDoDetalhe(detail))
        pendentes_ = std::move(*list);
}

void InconsistenciasDaSessao::zera() {
    pendentes_.clear();
}

void InconsistenciasDaSessao::grava(db::Connection& conn) const {
    static const std::string sql =
        "INSERT INTO VELTA_FIS.INCONSISTENCIA_CONTABILIZACAO (ID_INCONSISTENCIA, CODIGO_EMPRESA, DATA, "
        "CHAVE, "
        "ESPECIE, DOCUMENTO, DESCRICAO_ERRO, USUARIO) "
        "VALUES (VELTA_FIS.SQ_INCONSISTENCIA_CONTABIL.NEXTVAL, :1, :2, :3, :4, :5, :6, USER)";
    if (pendentes_.empty())
        return;
    const db::SqlParams params = db::parseParams(sql);
    auto st = conn.prepare(sql, params);
    for (const Inconsistencia& i : pendentes_) {
        const db::Value values[] = {i.codigoEmpresa, db::DateTime{i.data}, i.chave,
                                    i.especie,       i.documento,          i.descricao};
        for (int k = 0; k < 6; ++k)
            st->bind(k, values[k]);
        st->execute();
    }
}

}  // namespace server
