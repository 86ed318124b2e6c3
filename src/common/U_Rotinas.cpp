#include "common/U_Rotinas.h"

#include <QDir>
#include <QRegularExpression>
#include <stdexcept>
#include <typeinfo>

#include "db/Database.h"
#include "db/Driver.h"
#include "db/Field.h"
#include "db/Query.h"
#include "ui/Controls.h"

namespace {

// Trim as the platform does it: characters of code 32 or below.
QString trimControls(const QString& s) {
    qsizetype b = 0, e = s.size();
    while (b < e && s.at(b).unicode() <= 32)
        ++b;
    while (e > b && s.at(e - 1).unicode() <= 32)
        --e;
    return s.mid(b, e - b);
}

std::string trimControls(const std::string& s) {
    std::size_t b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= 32)
        ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= 32)
        --e;
    return s.substr(b, e - b);
}

// The first column of the first row; null when there is no row.
db::Value firstValue(db::Query& q) {
    q.open();
    if (q.isEmpty() || q.fieldCount() == 0)
        return {};
    return q.fieldAt(0).value();
}

}  // namespace

const std::vector<std::string> kSqlEmpresaAtual = {"select VELTA.PKG_VELTA.Get_Empresa EMPRESA from dual"};
const std::vector<std::string> kSqlNomeEmpresa = {
    "select RAZAO_SOCIAL NOME from VELTA_FIS.EMPRESA WHERE Codigo_Empresa=:empresa"};
const std::vector<std::string> kSqlLogotipoEmpresa = {"SELECT LOGOTIPO FROM VELTA_FIS.EMPRESA",
                                                      " WHERE CODIGO_EMPRESA = VELTA.PKG_VELTA.GET_EMPRESA"};
const std::vector<std::string> kSqlUsuarioAtual = {"select user \"USER\" from dual"};
const std::vector<std::string> kSqlDataHoraServidor = {"SELECT SYSDATE \"Data\" FROM DUAL"};

std::vector<std::string> SqlBuscaValor(const std::string& Tabela, const std::string& Campo,
                                       const std::string& Chave, const std::string& Condicao) {
    std::vector<std::string> sql = {"SELECT " + Campo + " FROM " + Tabela + " WHERE " + Chave + " = :1"};
    if (!Condicao.empty())
        sql.push_back("AND (" + Condicao + ")");
    return sql;
}

std::string SqlLeConfiguracao(const std::string& Campo) {
    return "SELECT " + Campo + " FROM VELTA.CONFIG_VELTA";
}

std::string SqlProximoSequencial(const std::string& NomeSequencia) {
    return "SELECT " + NomeSequencia + ".NEXTVAL SEQUENCIAL FROM DUAL";
}

db::Value EmpresaAtual() {
    db::Query q;
    q.setSql(kSqlEmpresaAtual);
    q.open();
    return db::Value(q.field("EMPRESA").asInteger());
}

QString NomeEmpresa(double Codigo) {
    if (Codigo <= 0)
        return QStringLiteral("<Todas>");
    db::Query q;
    q.setSql(kSqlNomeEmpresa);
    q.param("empresa").setAsFloat(Codigo);
    q.open();
    if (q.isEmpty())
        return {};
    QString nome = QString::fromStdString(q.field("NOME").asString());
    for (QChar& c : nome)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 32);
    return nome;
}

std::optional<QImage> LogotipoEmpresa() {
    try {
        db::Query q;
        q.setSql(kSqlLogotipoEmpresa);
        q.open();
        if (q.isEmpty() || q.field("LOGOTIPO").isNull())
            return std::nullopt;
        const db::Blob& bytes = q.field("LOGOTIPO").asBlob();
        QImage image;
        if (!image.loadFromData(bytes.data(), static_cast<int>(bytes.size())) || image.isNull())
            return std::nullopt;
        return image;
    } catch (...) {
        return std::nullopt;  // reports print without a logo
    }
}

QString UsuarioAtual() {
    db::Query q;
    q.setSql(kSqlUsuarioAtual);
    q.open();
    return QString::fromStdString(q.field("USER").asString());
}

db::DateTime DataHoraServidor() {
    db::Query q;
    q.setSql(kSqlDataHoraServidor);
    q.open();
    return q.field("Data").asDateTime();
}

db::Value BuscaValor(const std::string& Tabela, const std::string& Campo, const std::string& Chave,
                     const std::string& Condicao, const db::Value& Valor) {
    db::Query q;
    q.setSql(SqlBuscaValor(Tabela, Campo, Chave, Condicao));
    q.param("1").setAsString(Valor.isNull() ? std::string() : Valor.asString());
    return firstValue(q);
}

db::Value LeConfiguracao(const std::string& Campo) {
    db::Query q;
    q.setSql({SqlLeConfiguracao(Campo)});
    return firstValue(q);
}

double ProximoSequencial(const std::string& NomeSequencia) {
    const std::string nome = trimControls(NomeSequencia);
    try {
        // Straight on the session's connection: the import of a return asks once per line, and a
        // dataset's fields and buffers for one number cost more than the statement itself.
        const std::string sql = SqlProximoSequencial(nome);
        std::unique_ptr<db::Statement> st =
            db::Database::byAlias("Data_Base").connection().prepare(sql, db::parseParams(sql));
        st->execute();
        if (!st->next())
            throw std::runtime_error(sql);
        return st->value(0).asDouble();
    } catch (...) {
        throw std::runtime_error("Sequence " + nome + " não existe!");
    }
}

bool RegistroAlterado(const db::Query* Query) {
    if (!Query || !Query->active() || Query->isEmpty())
        return false;
    for (int i = 0; i < Query->fieldCount(); ++i) {
        const db::Field& f = Query->fieldAt(i);
        if (f.type() == db::FieldType::Blob) {
            if (f.value() != f.oldValue())
                return true;
            continue;
        }
        if (Query->state() == db::DatasetState::Edit) {
            const db::Value old = f.oldValue();
            const std::string now = f.isNull() ? std::string() : f.asString();
            const std::string before = old.isNull() ? std::string() : old.asString();
            if (now != before)
                return true;
        } else if (Query->state() == db::DatasetState::Insert) {
            if (!f.isNull())
                return true;
        }
    }
    return false;
}

// ---- edit-enabling rules

namespace {

template <class T>
bool isExactly(const QWidget* w) {
    return typeid(*w) == typeid(T);
}

template <class T>
bool isA(const QWidget* w) {
    return dynamic_cast<const T*>(w) != nullptr;
}

void setReadOnlyState(QWidget* w, bool on) {
    if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setReadOnly(on);
    else if (auto* m = qobject_cast<QPlainTextEdit*>(w))
        m->setReadOnly(on);
    else if (auto* c = dynamic_cast<ui::ReadOnlyCombo*>(w))
        c->setReadOnly(on);
}

// The plain kinds: Enabled, ReadOnly, TabStop and colour on the control itself.
void plainLook(QWidget* w, bool editable, bool tabStopWhenReadOnly) {
    if (editable) {
        w->setEnabled(true);
        setReadOnlyState(w, false);
        ui::setTabStop(w, true);
        ui::setControlColor(w, ui::clWhite());
    } else {
        setReadOnlyState(w, true);
        ui::setTabStop(w, tabStopWhenReadOnly);
        ui::setControlColor(w, ui::clMenu());
    }
}

// The grid suite's editors: read-only in their properties, colour in their style.
void cxLook(QWidget* w, bool editable, bool touchEnabledAndTab) {
    auto* cx = dynamic_cast<ui::CxEditor*>(w);
    if (editable) {
        if (touchEnabledAndTab) {
            w->setEnabled(true);
            ui::setTabStop(w, true);
        }
        cx->setPropertiesReadOnly(false);
        cx->setStyleColor(ui::clWhite());
    } else {
        cx->setPropertiesReadOnly(true);
        if (touchEnabledAndTab)
            ui::setTabStop(w, false);
        cx->setStyleColor(ui::clMenu());
    }
}

}  // namespace

void HabilitaCampo(QWidget* Control, int Modo) {
    if (!Control)
        return;
    const bool editable = Modo != 0;
    if (isExactly<ui::TEdit>(Control) || isExactly<ui::TDBEdit>(Control) ||
        isExactly<ui::TDBLookupComboBox>(Control) || isExactly<ui::TDBDateEdit>(Control) ||
        isExactly<ui::TDBComboBox>(Control))
        plainLook(Control, editable, false);
    else if (isExactly<ui::TMemo>(Control) || isExactly<ui::TDBMemo>(Control))
        plainLook(Control, editable, true);  // memos stay reachable with Tab
    else if (isExactly<ui::TcxDateEdit>(Control) || isExactly<ui::TcxDBDateEdit>(Control) ||
             isExactly<ui::TcxDBCalcEdit>(Control))
        cxLook(Control, editable, true);
    else if (isExactly<ui::TcxDBMemo>(Control))
        cxLook(Control, editable, false);
}

void HabilitaEdicao(QWidget* Edit, bool Habilita) {
    HabilitaCampo(Edit, Habilita ? 1 : 0);
}

void HabilitaControles(QWidget* Container, int Modo) {
    const std::vector<QWidget*> children = ui::childControls(Container);  // counted once
    for (QWidget* child : children) {
        if (ui::childControls(child).size() > 1)
            HabilitaControles(child, Modo);
        else if (isA<ui::TCustomEdit>(child) || isA<ui::TDBDateEdit>(child) || isA<ui::TcxDBMemo>(child))
            HabilitaCampo(child, Modo);  // every edit box, single- or multi-line
        else if (isA<QPushButton>(child) || isA<ui::TSpeedButton>(child) || isA<ui::TRadioGroup>(child) ||
                 isA<QCheckBox>(child))
            child->setEnabled(Modo == 1);
        else if (isA<ui::TcxDateEdit>(child) || isA<ui::TDBLookupComboBox>(child) ||
                 isA<ui::TcxDBCalcEdit>(child) || isA<ui::TDBComboBox>(child))
            HabilitaCampo(child, Modo);
    }
}

QString JuntaLinhas(const QString& Texto) {
    QString out;
    const QStringList lines = Texto.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    // A final line break ends the last line; it does not start an empty one.
    const qsizetype n = Texto.endsWith(QLatin1Char('\n')) || Texto.endsWith(QLatin1Char('\r'))
                            ? lines.size() - 1
                            : lines.size();
    for (qsizetype i = 0; i < n; ++i)
        out += trimControls(lines[i]) + QLatin1Char(' ');
    return trimControls(out);
}

QString PastaTemporaria() {
    QString path = QDir::toNativeSeparators(QDir::tempPath());
    if (!path.endsWith(QDir::separator()))
        path += QDir::separator();
    return path;
}
