#include "host/BorderoComando.h"

#include <QAbstractItemModel>
#include <optional>
#include <stdexcept>

#include "bordero/U_Bordero.h"
#include "bordero/U_Bordero_Detalhe.h"
#include "common/U_DadosParaJSON.h"
#include "db/Abort.h"
#include "common/U_Erro.h"
#include "framework/C_PesquisaGlobal5.h"
#include "ui/Dialogs.h"
#include "ui/Controls.h"
#include "ui/DatasetModel.h"

namespace library {

namespace {

using plugin::BorderoPedido;
using plugin::BorderoResposta;
using plugin::BorderoTabela;

std::optional<std::string> opcao(const BorderoPedido& p, const std::string& nome) {
    for (const auto& [n, v] : p.opcoes)
        if (n == nome)
            return v;
    return std::nullopt;
}

void aceitaSo(const BorderoPedido& p, std::initializer_list<const char*> nomes) {
    for (const auto& [n, v] : p.opcoes) {
        bool conhecida = false;
        for (const char* k : nomes)
            conhecida = conhecida || n == k;
        if (!conhecida)
            throw std::invalid_argument("bordero " + p.verbo + " não aceita a opção --" + n);
    }
}

long long chave(const BorderoPedido& p) {
    const std::optional<std::string> id = opcao(p, "id");
    if (!id)
        throw std::invalid_argument("informe o borderô com --id N");
    try {
        std::size_t fim = 0;
        const long long n = std::stoll(*id, &fim);
        if (fim == id->size() && n > 0)
            return n;
    } catch (const std::exception&) {
    }
    throw std::invalid_argument("--id espera o número do borderô: " + *id);
}

// The register as ex_bordero creates it, hidden; whatever a refused operation left in edit is
// dropped when it goes.
class Registro {
public:
    Registro() : form_(new TF_Bordero()) {
        F_Bordero = form_;
        form_->FormShow(form_);
    }
    ~Registro() {
        db::Query& q = form_->Q_Bordero;
        if (q.active()) {
            q.cancel();
            q.cancelUpdates();
        }
        if (F_Bordero == form_)
            F_Bordero = nullptr;
        delete form_;
    }
    Registro(const Registro&) = delete;
    Registro& operator=(const Registro&) = delete;

    TF_Bordero& form() { return *form_; }
    TF_Bordero_Detalhe& detalhe() { return *form_->F_Bordero_Detalhe; }

    // Stands on the bordero, among the chosen company's or, failing that, every company's.
    bool localiza(long long id) {
        db::Query& q = form_->Q_Bordero;
        if (q.locate("SEQUENCIAL_BORDERO", db::Value(static_cast<std::int64_t>(id))))
            return true;
        form_->EscolheEmpresa(0);
        return q.locate("SEQUENCIAL_BORDERO", db::Value(static_cast<std::int64_t>(id)));
    }
    void exige(long long id) {
        if (!localiza(id))
            throw std::runtime_error("Borderô " + std::to_string(id) + " não encontrado.");
    }

private:
    TF_Bordero* form_;
};

// Opens the bordero's detail as the register's Alterar does and runs the script on it, hidden;
// whatever the script left unsaved is dropped.
void naTela(long long id, const std::function<void(Registro&, TF_Bordero_Detalhe&)>& roteiro) {
    Registro registro;
    registro.exige(id);
    TF_Bordero_Detalhe& d = registro.detalhe();
    d.RoteiroModal = [&] {
        roteiro(registro, d);
        d.Cancela();
    };
    registro.form().B_AlteraClick();
}

// What a grid shows: its titles and display texts; in JSON its columns' fields.
BorderoTabela daGrade(const ui::TDBGrid& grade, const std::string& titulo) {
    BorderoTabela t{titulo, {}, {}, {}};
    const ui::DatasetModel* m = grade.model();
    std::vector<int> vistas;  // the columns a user sees
    for (int c = 0; c < m->columnCount(); ++c)
        if (!grade.isColumnHidden(c))
            vistas.push_back(c);
    for (int c : vistas)
        t.colunas.push_back(m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString().toStdString());
    for (int r = 0; r < m->rowCount(); ++r) {
        std::vector<std::string> linha;
        for (int c : vistas) {
            const QModelIndex i = m->index(r, c);
            const QVariant marca = m->data(i, Qt::CheckStateRole);
            linha.push_back(marca.isValid() ? (marca.toInt() == Qt::Checked ? "1" : "0")
                                            : m->data(i, Qt::DisplayRole).toString().toStdString());
        }
        t.linhas.push_back(std::move(linha));
    }
    std::vector<std::string> campos;
    for (int c : vistas)
        campos.push_back(m->columnField(c));
    const db::Query* q = m->dataset();
    t.json = q && q->active() ? TDeDadosParaJSON::DoDataset(*q, campos).TextoLista(*q) : ArrayJSON({});
    return t;
}

// One row of fields of the current record, by name, in their display texts.
BorderoTabela daLinha(const db::Query& q, const std::string& titulo, std::initializer_list<const char*> campos) {
    BorderoTabela t{titulo, {}, {{}}, {}};
    for (const char* c : campos) {
        const db::Field& f = q.field(c);
        t.colunas.push_back(f.name());
        t.linhas[0].push_back(q.isEmpty() ? std::string() : f.displayText());
    }
    std::vector<std::string> linhas;
    if (!q.isEmpty())
        linhas.push_back(
            TDeDadosParaJSON::DoDataset(q, std::vector<std::string>(campos.begin(), campos.end())).Texto(q));
    t.json = ArrayJSON(linhas);
    return t;
}

BorderoTabela cabecalho(const db::Query& q) {
    return daLinha(q, "Borderô",
                   {"SEQUENCIAL_BORDERO", "CODIGO_EMPRESA", "DATA", "TIPO_ENTIDADE", "NEGOCIADO", "CODIGO_CARTEIRA",
                    "NUMERO_BORDERO_BANCO", "CODIGO_BANCO", "SEQUENCIAL_CONTA_CORRENTE", "NUMERO_CONTA",
                    "PRODUTO_FINANCEIRO", "CODIGO_FACTORING", "TAXA", "CUSTO_REGISTRO", "VALOR_BRUTO", "VALOR_JUROS",
                    "VALOR_TARIFA", "RECOMPRA", "OUTRAS_TAXAS", "JUSTIFICATIVA", "VALOR_LIQUIDO",
                    "CODIGO_BANCO_MOVIMENTO", "NUMERO_CONTA_MOVIMENTO", "CODIGO_HISTORICO",
                    "CONTA_CONTABIL_MOVIMENTO", "CODIGO_OBJETO_CUSTO", "DATA_LIBERACAO_MOVIMENTO",
                    "SEQUENCIAL_MOVIMENTO_BANCARIO", "USUARIO_LIBERACAO", "DATA_LIBERACAO_USUARIO"});
}

void lista(const BorderoPedido& p, BorderoResposta& r) {
    aceitaSo(p, {"all"});
    Registro registro;
    if (opcao(p, "all"))
        registro.form().EscolheEmpresa(0);
    r.tabelas.push_back(daGrade(*registro.form().grdBordero, "Borderôs"));
}

void mostra(const BorderoPedido& p, BorderoResposta& r) {
    aceitaSo(p, {"id"});
    const long long id = chave(p);
    naTela(id, [&](Registro& registro, TF_Bordero_Detalhe& d) {
        const db::Query& m = registro.form().Q_Bordero;
        r.tabelas.push_back(cabecalho(m));
        BorderoTabela titulos = daGrade(*d.grdTitulos, "Títulos");
        r.tabelas.push_back(std::move(titulos));
        d.Q_Total.close();
        d.Q_Total.param("BORDERO").setAsInteger(id);
        d.Q_Total.open();
        d.Q_Total.field("VALOR_TOTAL").setDisplayFormat("##,###,##0.00");
        r.tabelas.push_back(daLinha(d.Q_Total, "Totais", {"VALOR_TOTAL", "QTDE"}));
    });
}

// An option typed into the header field as a user types it, then the field's exit handler.
struct Campo {
    const char* opcao;
    const char* campo;
    void (TF_Bordero_Detalhe::*saida)();
};

const Campo kCampos[] = {
    {"date", "DATA", nullptr},
    {"portfolio", "CODIGO_CARTEIRA", &TF_Bordero_Detalhe::edtCarteiraFacExit},
    {"bank-number", "NUMERO_BORDERO_BANCO", nullptr},
    {"bank", "CODIGO_BANCO", &TF_Bordero_Detalhe::edtBancoExit},
    {"product", "ID_PRODUTO_FINANCEIRO", nullptr},
    {"factoring", "CODIGO_FACTORING", &TF_Bordero_Detalhe::DBEdit7Exit},
    {"fee", "TAXA", nullptr},
    {"registration-cost", "CUSTO_REGISTRO", nullptr},
    {"interest", "VALOR_JUROS", nullptr},
    {"charges", "VALOR_TARIFA", nullptr},
    {"repurchase", "RECOMPRA", nullptr},
    {"other-fees", "OUTRAS_TAXAS", nullptr},
    {"justification", "JUSTIFICATIVA", nullptr},
    {"release-bank", "CODIGO_BANCO_MOVIMENTO", nullptr},
    {"history", "CODIGO_HISTORICO", nullptr},
    {"accounting-account", "CONTA_CONTABIL_MOVIMENTO", nullptr},
    {"cost-object", "CODIGO_OBJETO_CUSTO", nullptr},
    {"release-date", "DATA_LIBERACAO_MOVIMENTO", nullptr},
};

void novo(const BorderoPedido& p, BorderoResposta& r) {
    for (const auto& [n, v] : p.opcoes) {
        bool conhecida = n == "account" || n == "release-account";
        for (const Campo& c : kCampos)
            conhecida = conhecida || n == c.opcao;
        if (!conhecida)
            throw std::invalid_argument("bordero new não aceita a opção --" + n);
    }
    Registro registro;
    TF_Bordero_Detalhe& d = registro.detalhe();
    db::Value novo;
    d.RoteiroModal = [&] {
        db::Query& m = registro.form().Q_Bordero;
        (opcao(p, "factoring") ? d.RadioButton3 : d.RadioButton2)->Click();
        for (const Campo& c : kCampos) {
            if (const auto v = opcao(p, c.opcao)) {
                m.field(c.campo).setEditText(*v);
                if (c.saida)
                    (d.*c.saida)();
            }
        }
        if (const auto conta = opcao(p, "account"))
            d.AplicaConta(db::Value(*conta), false);
        if (const auto conta = opcao(p, "release-account"))
            d.AplicaConta(db::Value(*conta), true);
        novo = m.field("SEQUENCIAL_BORDERO").value();
        d.Grava();
    };
    registro.form().B_NovoClick();
    registro.exige(novo.asInt());
    r.tabelas.push_back(cabecalho(registro.form().Q_Bordero));
}

void exclui(const BorderoPedido& p, BorderoResposta& r) {
    aceitaSo(p, {"id"});
    const long long id = chave(p);
    Registro registro;
    registro.exige(id);
    registro.form().B_ExcluiClick();
    if (registro.localiza(id))
        r.estado = 1;  // the user said No
}

// The choice among several titles of one number picks --key when given; without it, or when the key
// is not offered, the choice is cancelled as a user's Cancel.
class EscolhaDoTitulo {
public:
    explicit EscolhaDoTitulo(std::optional<std::string> chave) : antes_(std::move(F_PesquisaGlobal5->RoteiroModal)) {
        TF_PesquisaGlobal5& p = *F_PesquisaGlobal5;
        p.RoteiroModal = [&p, chave = std::move(chave)] {
            if (chave && p.Query.active() && p.Query.findField("Chave") &&
                p.Query.locate("Chave", db::Value(*chave)))
                p.setModalResult(ui::mrOk);
        };
    }
    ~EscolhaDoTitulo() { F_PesquisaGlobal5->RoteiroModal = std::move(antes_); }
    EscolhaDoTitulo(const EscolhaDoTitulo&) = delete;
    EscolhaDoTitulo& operator=(const EscolhaDoTitulo&) = delete;

private:
    std::function<void()> antes_;
};

// The bordero's titles as the titles tab lists them, with the bordero's totals.
void titulosETotais(TF_Bordero_Detalhe& d, const db::Query& m, BorderoResposta& r) {
    r.tabelas.push_back(daGrade(*d.grdTitulos, "Títulos"));
    r.tabelas.push_back(daLinha(m, "Totais", {"QTD_TITULOS", "VALOR_BRUTO", "VALOR_LIQUIDO"}));
}

void anexa(const BorderoPedido& p, BorderoResposta& r) {
    aceitaSo(p, {"id", "title", "instruction", "remittance", "key"});
    const long long id = chave(p);
    const auto titulo = opcao(p, "title"), instrucao = opcao(p, "instruction"), remessa = opcao(p, "remittance");
    if (!!titulo + !!instrucao + !!remessa != 1)
        throw std::invalid_argument("informe uma de --title NÚMERO, --instruction N ou --remittance N");
    if (opcao(p, "key") && !titulo)
        throw std::invalid_argument("--key só vale com --title");
    const EscolhaDoTitulo escolha(opcao(p, "key"));
    naTela(id, [&](Registro& registro, TF_Bordero_Detalhe& d) {
        db::Query& m = registro.form().Q_Bordero;
        // The entry a user of this bordero would use, the text typed into it.
        ui::TEdit* entrada = d.edtTitulo;
        if (titulo) {
            d.rgpOpcao->setItemIndex(TF_Bordero_Detalhe::opTitulo);
        } else if (remessa) {
            d.rgpOpcao->setItemIndex(TF_Bordero_Detalhe::opRemessa);
            entrada = d.edtRemessa;
        } else {
            d.rgpOpcao->setItemIndex(TF_Bordero_Detalhe::opInstrucao);
            entrada = d.edtInstrucao;
        }
        entrada->setText(QString::fromStdString(titulo ? *titulo : remessa ? *remessa : *instrucao));
        if (instrucao) {
            d.edtInstrucaoExit();
            if (d.edtInstrucao->text().isEmpty()) {
                r.estado = 1;  // not in the catalogue; the message was shown
                return;
            }
        }
        if (!d.Adiciona()) {
            r.estado = 1;  // refused, nothing attached; the message was shown
            return;
        }
        titulosETotais(d, m, r);
    });
}

void desanexa(const BorderoPedido& p, BorderoResposta& r) {
    aceitaSo(p, {"id", "title"});
    const long long id = chave(p);
    const auto titulo = opcao(p, "title");
    if (!titulo)
        throw std::invalid_argument("informe o título com --title NÚMERO");
    naTela(id, [&](Registro& registro, TF_Bordero_Detalhe& d) {
        db::Query& m = registro.form().Q_Bordero;
        db::Query& titulos = registro.form().Q_Titulo_Receber;
        bool achou = false;
        for (titulos.first(); !titulos.eof(); titulos.next()) {
            if (titulos.field("NUMERO_TITULO").asString() != *titulo)
                continue;
            titulos.edit();
            titulos.field("SELECAO").setAsInteger(1);
            titulos.post();
            achou = true;
        }
        if (!achou)
            throw std::runtime_error("O título " + *titulo + " não está no borderô " + std::to_string(id) + ".");
        if (!d.Exclui_Titulos())
            r.estado = 1;
        m.edit();
        m.post();
        m.applyUpdates();
        m.commitUpdates();
        titulosETotais(d, m, r);
    });
}

// Recomputes the bordero's money as its screen does on opening, and saves it.
void totais(const BorderoPedido& p, BorderoResposta& r) {
    aceitaSo(p, {"id"});
    const long long id = chave(p);
    naTela(id, [&](Registro& registro, TF_Bordero_Detalhe& d) {
        db::Query& m = registro.form().Q_Bordero;
        d.Atualiza_Total();
        d.Grava();
        db::Query& t = registro.form().Q_Titulo_Receber;
        BorderoTabela juros = daLinha(t, "Juros", {"SEQUENCIAL_TITULO_RECEBER", "NUMERO_TITULO", "VALOR", "DATA_BAIXA",
                                                   "ANTECIPACAO_DIAS_UTEIS", "VALOR_CDI", "VALOR_JUROS"});
        juros.linhas.clear();
        std::vector<std::string> objetos;
        for (t.first(); !t.eof(); t.next()) {
            BorderoTabela linha = daLinha(t, "", {"SEQUENCIAL_TITULO_RECEBER", "NUMERO_TITULO", "VALOR", "DATA_BAIXA",
                                                  "ANTECIPACAO_DIAS_UTEIS", "VALOR_CDI", "VALOR_JUROS"});
            juros.linhas.push_back(linha.linhas[0]);
            objetos.push_back(linha.json.substr(1, linha.json.size() - 2));
        }
        juros.json = ArrayJSON(objetos);
        r.tabelas.push_back(std::move(juros));
        r.tabelas.push_back(daLinha(m, "Totais", {"QTD_TITULOS", "VALOR_BRUTO", "VALOR_TARIFA", "VALOR_JUROS",
                                                  "RECOMPRA", "OUTRAS_TAXAS", "TAXA", "CUSTO_REGISTRO",
                                                  "VALOR_LIQUIDO"}));
    });
}

// The release tab's fields typed as on the screen, then its button, answered Yes.
void libera(const BorderoPedido& p, BorderoResposta& r) {
    aceitaSo(p, {"id", "date", "history", "bank", "account", "accounting-account", "cost-object"});
    const long long id = chave(p);
    const auto data = opcao(p, "date");
    if (!data)
        throw std::invalid_argument("informe a data da liberação com --date DD/MM/AAAA");
    naTela(id, [&](Registro& registro, TF_Bordero_Detalhe& d) {
        db::Query& m = registro.form().Q_Bordero;
        if (d.B_Liberacao->isHidden())
            throw std::runtime_error("A liberação de crédito não se aplica ao borderô " + std::to_string(id) + ".");
        if (d.B_Liberacao->text() != QStringLiteral("Liberação Crédito"))
            throw std::runtime_error("O crédito do borderô " + std::to_string(id) + " já foi liberado.");
        d.PageControl1->setActivePage(d.tbsLiberacaoCredito);
        m.field("DATA_LIBERACAO_MOVIMENTO").setEditText(*data);
        if (const auto banco = opcao(p, "bank")) {
            m.field("CODIGO_BANCO_MOVIMENTO").setEditText(*banco);
            d.edtBancoMovimentoExit();
        }
        if (const auto conta = opcao(p, "account"))
            d.AplicaConta(db::Value(*conta), true);
        if (const auto historico = opcao(p, "history")) {
            m.field("CODIGO_HISTORICO").setEditText(*historico);
            d.edtHistoricoExit();
        }
        if (const auto contabil = opcao(p, "accounting-account")) {
            m.field("CONTA_CONTABIL_MOVIMENTO").setEditText(*contabil);
            d.edtContaContabilExit();
        }
        if (const auto objeto = opcao(p, "cost-object")) {
            m.field("CODIGO_OBJETO_CUSTO").setEditText(*objeto);
            d.edtObjetoCustoExit();
        }
        d.Grava();
        m.edit();
        d.Libera();
        if (m.field("DATA_LIBERACAO_USUARIO").isNull()) {
            r.estado = 1;  // refused; the message was shown
            return;
        }
        r.tabelas.push_back(cabecalho(m));
    });
}

void desfaz(const BorderoPedido& p, BorderoResposta& r) {
    aceitaSo(p, {"id"});
    const long long id = chave(p);
    naTela(id, [&](Registro& registro, TF_Bordero_Detalhe& d) {
        db::Query& m = registro.form().Q_Bordero;
        if (d.B_Liberacao->isHidden() || m.field("DATA_LIBERACAO_USUARIO").isNull())
            throw std::runtime_error("O crédito do borderô " + std::to_string(id) + " não foi liberado.");
        d.Grava();
        m.edit();
        d.DesfazLiberacao();
        r.tabelas.push_back(cabecalho(m));
    });
}

}  // namespace

void ExecutaComandoBordero(const plugin::BorderoPedido& Pedido, plugin::BorderoResposta& Resposta) {
    Resposta = {};
    // Hidden forms have nobody to close the error form: an error an event handler caught is told
    // as a message instead.
    struct ErroComoMensagem {
        std::function<void()> antes;
        ErroComoMensagem() {
            if (!F_Erro)
                return;
            antes = std::move(F_Erro->RoteiroModal);
            F_Erro->RoteiroModal = [] {
                ui::Dialogs::instance().message(F_Erro->Memo1->toPlainText(), ui::MsgIcon::Error);
            };
        }
        ~ErroComoMensagem() {
            if (F_Erro)
                F_Erro->RoteiroModal = std::move(antes);
        }
    } erroComoMensagem;
    try {
        if (Pedido.verbo == "list")
            lista(Pedido, Resposta);
        else if (Pedido.verbo == "show")
            mostra(Pedido, Resposta);
        else if (Pedido.verbo == "new")
            novo(Pedido, Resposta);
        else if (Pedido.verbo == "delete")
            exclui(Pedido, Resposta);
        else if (Pedido.verbo == "attach")
            anexa(Pedido, Resposta);
        else if (Pedido.verbo == "detach")
            desanexa(Pedido, Resposta);
        else if (Pedido.verbo == "totals")
            totais(Pedido, Resposta);
        else if (Pedido.verbo == "release")
            libera(Pedido, Resposta);
        else if (Pedido.verbo == "undo")
            desfaz(Pedido, Resposta);
        else
            throw std::invalid_argument("operação de borderô desconhecida: " + Pedido.verbo);
    } catch (const db::Abort&) {
        Resposta.estado = 1;  // refused; the message was shown
    }
}

}  // namespace library
