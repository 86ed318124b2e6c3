#include "server/erp/postgres/ServerSchema.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

#include "db/Value.h"
#include "server/erp/Calendar.h"

namespace server {

extern const char* const kServerSchemaSql;
extern const char* const kServerRoutinesSql;

namespace {

// The embedded database's years, from the same calendar.
constexpr int kFirstHolidayYear = 2000;
constexpr int kLastHolidayYear = 2040;

std::string isoDate(int dayCount) {
    int y = 0, m = 0, d = 0;
    db::DateTime{static_cast<double>(dayCount)}.toDate(y, m, d);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, m, d);
    return buf;
}

std::string holidayInsert() {
    std::string sql = "INSERT INTO VELTA_FIS.FERIADO (DATA, DESCRICAO) VALUES ";
    bool first = true;
    for (int year = kFirstHolidayYear; year <= kLastHolidayYear; ++year) {
        for (const Holiday& h : nationalHolidays(year)) {
            if (!first)
                sql += ',';
            first = false;
            // The names are constants of the calendar; none holds a quote.
            sql += "('" + isoDate(h.day) + "','" + h.name + "')";
        }
    }
    return sql + " ON CONFLICT DO NOTHING;\n";
}

}  // namespace

std::string serverSchemaSql() {
    return std::string(kServerSchemaSql) + "\n" + kServerRoutinesSql + "\n" + holidayInsert();
}

void createServerSchema(const std::function<void(const std::string&)>& execPg) {
    execPg(serverSchemaSql());
}

const std::string& serverSessionSql() {
    static const std::string sql = "CALL VELTA.INICIA_SESSAO()";
    return sql;
}

std::optional<std::vector<Inconsistencia>> inconsistenciasDoDetalhe(const std::string& detail) {
    const std::string prefix = kDetalheInconsistencias;
    if (detail.compare(0, prefix.size(), prefix) != 0)
        return std::nullopt;
    QJsonParseError erro{};
    const QJsonDocument doc = QJsonDocument::fromJson(
        QByteArray(detail.data() + prefix.size(), static_cast<qsizetype>(detail.size() - prefix.size())), &erro);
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
            i.data = db::DateTime::fromDateTime(d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second()).days;
        }
        i.chave = static_cast<std::int64_t>(o.value("chave").toDouble());
        i.especie = o.value("especie").toString().toStdString();
        i.documento = o.value("documento").toString().toStdString();
        i.descricao = o.value("descricao").toString().toStdString();
        list.push_back(std::move(i));
    }
    return list;
}

}  // namespace server
