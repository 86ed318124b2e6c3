#include "host/BorderoComando.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QLineEdit>
#include <optional>
#include <stdexcept>

#include "bordero/U_Bordero.h"
#include "bordero/U_Bordero_Detalhe.h"
#include "common/U_DadosParaJSON.h"
#include "db/Abort.h"
#include "db/Database.h"
#include "common/U_Erro.h"
#include "common/U_Rotinas.h"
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

// Refuses the command as the screen refuses a user: the message, then the silent abort.
[[noreturn]] void recusa(const QString& texto) {
    ui::Dialogs::instance().message(texto, ui::MsgIcon::Warning);
    throw db::Abort();
}

QString usuario() {
    return UsuarioAtual();
}

// The control a user would reach for: on the screen, enabled and, for an edit, editable.
void exigeUsavel(QWidget* controle, const QWidget* janela, const QString& oQue) {
    if (!controle->isVisibleTo(janela))
        recusa(QStringLiteral("%1 não está na tela deste borderô.").arg(oQue));
    if (!controle->isEnabled())
        recusa(QStringLiteral("%1 está desabilitado neste borderô.").arg(oQue));
    if (auto* edit = qobject_cast<QLineEdit*>(controle); edit && edit->isReadOnly())
        recusa(QStringLiteral("%1 só pode ser consultado neste borderô.").arg(oQue));
}

QString campo(const char* opcao, const char* rotulo) {
    return QStringLiteral("O campo \"%1\" (--%2)").arg(QString::fromUtf8(rotulo), QString::fromUtf8(opcao));
}

// A button pressed as a user presses it: only when shown and enabled; its handler's refusals reach
// the command (a real click would hand them to the event guard).
void pressiona(QAbstractButton* botao, const QWidget* janela, const QString& nome, const std::function<void()>& acao) {
    if (!botao->isVisibleTo(janela) || !botao->isEnabled())
        recusa(QStringLiteral("O botão \"%1\" não está disponível neste borderô para o usuário %2.")
                   .arg(nome, usuario()));
    acao();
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

    // Stands on the bordero as a user finds it: in the session company's list or, choosing
    // "<Todas>", among the companies the user may use.
    bool localiza(long long id) {
        db::Query& q = form_->Q_Bordero;
        const db::Value chave(static_cast<std::int64_t>(id));
        if (q.locate("SEQUENCIAL_BORDERO", chave))
            return true;
        form_->EscolheEmpresa(0);
        return q.locate("SEQUENCIAL_BORDERO", chave);
    }
    void exige(long long id) {
        if (!localiza(id)) {
            db::Query existe(form_->Q_Bordero.databaseName());
            existe.setSql(TF_Bordero::kBorderoGravado);
            existe.param("SEQUENCIAL_BORDERO").setAsInteger(id);
            existe.open();
            if (!existe.isEmpty())
                recusa(QStringLiteral("O borderô %1 é de uma empresa que o usuário %2 não pode usar.")
                           .arg(id)
                           .arg(usuario()));
            throw std::runtime_error("Borderô " + std::to_string(id) + " não encontrado.");
        }
        // The companies the combo offers are those the user may use.
        const db::Value empresa = form_->Q_Bordero.field("CODIGO_EMPRESA").value();
        if (!form_->Q_Empresa.locate("CODIGO_EMPRESA", empresa))
            recusa(QStringLiteral("O borderô %1 é da empresa %2, que o usuário %3 não pode usar.")
                       .arg(id)
                       .arg(QString::fromStdString(empresa.asString()), usuario()));
    }

private:
    TF_Bordero* form_;
};

// Opens the bordero's detail as the register's Altera (Visualiza without the right to change) does
// and runs the script on it, hidden; whatever the script left unsaved is dropped.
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

// A verb that changes the bordero needs the right the screen's Altera needs.
void exigeAlteracao(const TF_Bordero_Detalhe& d) {
    if (d.NO_Update)
        recusa(QStringLiteral("O usuário %1 não tem permissão para alterar borderôs.").arg(usuario()));
}

// The lookup dialog answers with the row whose column holds the value, as a user picks it; without
// such a row it is cancelled.
class EscolhaNaPesquisa {
public:
    EscolhaNaPesquisa(std::string coluna, std::optional<std::string> valor)
        : antes_(std::move(F_PesquisaGlobal5->RoteiroModal)) {
        TF_PesquisaGlobal5& p = *F_PesquisaGlobal5;
        p.RoteiroModal = [&p, coluna = std::move(coluna), valor = std::move(valor)] {
            if (valor && p.Query.active() && p.Query.findField(coluna) &&
                p.Query.locate(coluna, db::Value(*valor)))
                p.setModalResult(ui::mrOk);
        };
    }
    ~EscolhaNaPesquisa() { F_PesquisaGlobal5->RoteiroModal = std::move(antes_); }
    EscolhaNaPesquisa(const EscolhaNaPesquisa&) = delete;
    EscolhaNaPesquisa& operator=(const EscolhaNaPesquisa&) = delete;

private:
    std::function<void()> antes_;
};

// What the grids show: their titles and display texts (a check box 1 or 0); in JSON their columns'
// fields, a check box a flag. The JSON is made with every table, so a value no printout takes (an
// infinity) stops the command whichever form it prints.
BorderoTabela daGrade(const BorderoPedido& p, const ui::TDBGrid& grade, const std::string& titulo) {
    BorderoTabela t{titulo, {}, {}, {}};
    grade.model()->fetchAll();  // every row, not only those the grid has fetched so far
    const ui::DatasetModel* m = grade.model();
    const db::Query* q = m->dataset();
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
    if (q && q->active()) {
        TDeDadosParaJSON mapa = TDeDadosParaJSON::DaGrade(*m, vistas);
        mapa.MoedaComoTexto = p.moedaComoTexto;
        t.json = mapa.TextoLista(*q);
    } else {
        t.json = ArrayJSON({});
    }
    return t;
}

// One row of fields of the current record, by name, in their display texts.
BorderoTabela daLinha(const BorderoPedido& p, const db::Query& q, const std::string& titulo,
                      std::initializer_list<const char*> campos) {
    BorderoTabela t{titulo, {}, {{}}, {}};
    for (const char* c : campos) {
        const db::Field& f = q.field(c);
        t.colunas.push_back(f.name());
        t.linhas[0].push_back(q.isEmpty() ? std::string() : f.displayText());
    }
    std::vector<std::string> linhas;
    if (!q.isEmpty()) {
        TDeDadosParaJSON mapa =
            TDeDadosParaJSON::DoDataset(q, std::vector<std::string>(campos.begin(), campos.end()));
        mapa.MoedaComoTexto = p.moedaComoTexto;
        linhas.push_back(mapa.Texto(q));
    }
    t.json = ArrayJSON(linhas);
    return t;
}

BorderoTabela cabecalho(const BorderoPedido& p, const db::Query& q) {
    return daLinha(p, q, "Borderô",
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
    r.tabelas.push_back(daGrade(p, *registro.form().grdBordero, "Borderôs"));
}

void mostra(const BorderoPedido& p, BorderoResposta& r) {
    aceitaSo(p, {"id"});
    const long long id = chave(p);
    naTela(id, [&](Registro& registro, TF_Bordero_Detalhe& d) {
        const db::Query& m = registro.form().Q_Bordero;
        r.tabelas.push_back(cabecalho(p, m));
        BorderoTabela titulos = daGrade(p, *d.grdTitulos, "Títulos");
        r.tabelas.push_back(std::move(titulos));
        d.Q_Total.close();
        d.Q_Total.param("BORDERO").setAsInteger(id);
        d.Q_Total.open();
        d.Q_Total.field("VALOR_TOTAL").setDisplayFormat("##,###,##0.00");
        r.tabelas.push_back(daLinha(p, d.Q_Total, "Totais", {"VALOR_TOTAL", "QTDE"}));
    });
}

// Captions of the fields the options fill, for the messages.
const std::pair<const char*, const char*> kRotulos[] = {
    {"date", "Data"},
    {"portfolio", "Carteira"},
    {"bank-number", "Número Borderô Banco"},
    {"bank", "Banco"},
    {"account", "Conta Corrente"},
    {"product", "Produto Financeiro"},
    {"interest", "Juros"},
    {"charges", "Tarifa"},
    {"repurchase", "Recompra"},
    {"other-fees", "Outras Taxas"},
    {"justification", "Justificativa"},
    {"factoring", "Factoring"},
    {"fee", "Taxa"},
    {"registration-cost", "Custo Registro"},
    {"release-bank", "Banco (Liberação Crédito)"},
    {"release-account", "Conta Corrente (Liberação Crédito)"},
    {"history", "Histórico"},
    {"accounting-account", "Conta Contábil"},
    {"cost-object", "Objeto Custo"},
    {"release-date", "Data Liberação"},
};

const char* rotulo(const char* opcao) {
    for (const auto& [o, r] : kRotulos)
        if (std::string(o) == opcao)
            return r;
    return opcao;
}

QLineEdit* controle(TF_Bordero_Detalhe& d, const std::string& opcao) {
    const std::pair<const char*, QLineEdit*> edits[] = {
        {"date", d.DBDateEdit1},
        {"portfolio", d.edtCarteiraFac},
        {"bank-number", d.edtNumBorderoBanco},
        {"bank", d.edtBanco},
        {"product", d.NumEditProdutoFinanceiro},
        {"interest", d.edtJuros},
        {"charges", d.edtTarifa},
        {"repurchase", d.edtRecompra},
        {"other-fees", d.edtOutrasTaxas},
        {"justification", d.edtJustificativa},
        {"factoring", d.DBEdit7},
        {"fee", d.edtTaxaFac},
        {"registration-cost", d.edtCustoFac},
        {"release-bank", d.edtBancoMovimento},
        {"history", d.edtHistorico},
        {"accounting-account", d.edtContaContabil},
        {"cost-object", d.edtObjetoCusto},
        {"release-date", d.edtDataLiberacao},
    };
    for (const auto& [o, e] : edits)
        if (opcao == o)
            return e;
    return nullptr;
}

bool naLiberacao(const std::string& opcao) {
    for (const char* o : {"release-bank", "release-account", "history", "accounting-account", "cost-object",
                          "release-date"})
        if (opcao == o)
            return true;
    return false;
}

// The option's value typed (or picked, for an account) on its tab, the tab opened first as a user
// clicks it.
void preenche(TF_Bordero_Detalhe& d, const std::string& opcao, const std::string& valor) {
    const QString oQue = campo(opcao.c_str(), rotulo(opcao.c_str()));
    if (naLiberacao(opcao)) {
        if (!d.tbsLiberacaoCredito->tabVisible())
            recusa(QStringLiteral("%1 é da aba \"Liberação Crédito\", que não se aplica a este borderô.").arg(oQue));
        if (d.PageControl1->activePage() != d.tbsLiberacaoCredito)
            d.PageControl1->setActivePage(d.tbsLiberacaoCredito);
    } else if (opcao != "date" && opcao != "portfolio" && opcao != "bank-number" &&
               d.PageControl1->activePage() != d.tbsNegociacoes) {
        d.PageControl1->setActivePage(d.tbsNegociacoes);
    }
    if (opcao == "account" || opcao == "release-account") {
        const bool movimento = opcao == "release-account";
        ui::TSpeedButton* busca = movimento ? d.btnCCmovimento : d.btnCC;
        exigeUsavel(busca, &d, oQue);
        const EscolhaNaPesquisa escolha("ID", valor);
        if (movimento)
            d.btnCCmovimentoClick();
        else
            d.btnCCClick();
        const db::Query& m = *d.MainTable;
        const db::Field& chave = m.field(movimento ? "CONTA_CORRENTE_MOVIMENTO" : "SEQUENCIAL_CONTA_CORRENTE");
        if (chave.isNull() || chave.asString() != valor)
            recusa(QStringLiteral("A conta %1 não está entre as contas ativas deste banco e desta empresa (--%2).")
                       .arg(QString::fromStdString(valor), QString::fromStdString(opcao)));
        // The lookup leaves the focus in the account's edit; moving on leaves it (its exit runs).
        ui::TDBEdit* edit = movimento ? d.edtContaMovimento : d.edtContaCorrente;
        edit->sai();
        return;
    }
    QLineEdit* edit = controle(d, opcao);
    exigeUsavel(edit, &d, oQue);
    ui::Digita(edit, QString::fromStdString(valor));
}

// The header options in the screen's order; the first option of the other entity is refused by its
// disabled control.
const char* const kOrdemNovo[] = {"date",         "portfolio",  "bank-number",   "bank",         "account",
                                  "product",      "interest",   "charges",       "repurchase",   "other-fees",
                                  "justification", "factoring", "fee",           "registration-cost",
                                  "release-bank", "release-account", "history",  "accounting-account",
                                  "cost-object",  "release-date"};

void novo(const BorderoPedido& p, BorderoResposta& r) {
    for (const auto& [n, v] : p.opcoes) {
        bool conhecida = false;
        for (const char* o : kOrdemNovo)
            conhecida = conhecida || n == o;
        if (!conhecida)
            throw std::invalid_argument("bordero new não aceita a opção --" + n);
    }
    Registro registro;
    TF_Bordero& lista = registro.form();
    if (!lista.B_Novo->isEnabled())
        recusa(QStringLiteral("O usuário %1 não tem permissão para incluir borderôs.").arg(usuario()));
    TF_Bordero_Detalhe& d = registro.detalhe();
    db::Value novo;
    d.RoteiroModal = [&] {
        db::Query& m = lista.Q_Bordero;
        const bool factoring = opcao(p, "factoring").has_value();
        ui::TRadioButton* tipo = factoring ? d.RadioButton3 : d.RadioButton2;
        exigeUsavel(tipo, &d, QStringLiteral("O botão de opção \"%1\"").arg(tipo->text()));
        tipo->setChecked(true);
        tipo->Click();
        for (const char* o : kOrdemNovo)
            if (const auto v = opcao(p, o))
                preenche(d, o, *v);
        novo = m.field("SEQUENCIAL_BORDERO").value();
        pressiona(d.B_Grava, &d, QStringLiteral("Grava"), [&] { d.Grava(); });
    };
    pressiona(lista.B_Novo, &lista, QStringLiteral("Novo"), [&] { lista.B_NovoClick(); });
    registro.exige(novo.asInt());
    r.tabelas.push_back(cabecalho(p, registro.form().Q_Bordero));
}

void exclui(const BorderoPedido& p, BorderoResposta& r) {
    aceitaSo(p, {"id"});
    const long long id = chave(p);
    Registro registro;
    registro.exige(id);
    TF_Bordero& lista = registro.form();
    if (!lista.B_Exclui->isEnabled())
        recusa(QStringLiteral("O usuário %1 não tem permissão para excluir borderôs.").arg(usuario()));
    lista.B_ExcluiClick();
    if (registro.localiza(id))
        r.estado = 1;  // the user said No
}

// The bordero's titles as the titles tab lists them, with the bordero's totals.
void titulosETotais(const BorderoPedido& p, TF_Bordero_Detalhe& d, const db::Query& m, BorderoResposta& r) {
    r.tabelas.push_back(daGrade(p, *d.grdTitulos, "Títulos"));
    r.tabelas.push_back(daLinha(p, m, "Totais", {"QTD_TITULOS", "VALOR_BRUTO", "VALOR_LIQUIDO"}));
}

// The "Títulos" tab, opened as a user clicks it; a released bordero's titles are closed.
void abaTitulos(Registro& registro, TF_Bordero_Detalhe& d, long long id) {
    exigeAlteracao(d);
    registro.form().RecusaSeLiberado(id, QStringLiteral("seus títulos"));
    if (!d.tbsTitulos->tabVisible())
        recusa(QStringLiteral("A aba \"Títulos\" não está disponível neste borderô."));
    d.PageControl1->setActivePage(d.tbsTitulos);
}

void anexa(const BorderoPedido& p, BorderoResposta& r) {
    aceitaSo(p, {"id", "title", "instruction", "remittance", "key"});
    const long long id = chave(p);
    const auto titulo = opcao(p, "title"), instrucao = opcao(p, "instruction"), remessa = opcao(p, "remittance");
    if (!!titulo + !!instrucao + !!remessa != 1)
        throw std::invalid_argument("informe uma de --title NÚMERO, --instruction N ou --remittance N");
    if (opcao(p, "key") && !titulo)
        throw std::invalid_argument("--key só vale com --title");
    const EscolhaNaPesquisa escolha("Chave", opcao(p, "key"));
    naTela(id, [&](Registro& registro, TF_Bordero_Detalhe& d) {
        db::Query& m = registro.form().Q_Bordero;
        abaTitulos(registro, d, id);
        exigeUsavel(d.rgpOpcao, &d, QStringLiteral("O seletor Título/Remessa/Instrução"));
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
        exigeUsavel(entrada, &d, QStringLiteral("O campo do título, da remessa ou da instrução"));
        ui::Digita(entrada, QString::fromStdString(titulo ? *titulo : remessa ? *remessa : *instrucao));
        if (instrucao && d.edtInstrucao->text().isEmpty()) {
            r.estado = 1;  // not in the catalogue; the message was shown
            return;
        }
        bool feito = false;
        pressiona(d.b_adiciona, &d, QStringLiteral("Adiciona"), [&] { feito = d.Adiciona(); });
        if (!feito) {
            r.estado = 1;  // refused, nothing attached; the message was shown
            return;
        }
        titulosETotais(p, d, m, r);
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
        abaTitulos(registro, d, id);
        exigeUsavel(d.grdTitulos, &d, QStringLiteral("O quadro de títulos"));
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
        pressiona(d.b_exclui, &d, QStringLiteral("Exclui"), [&] {
            if (!d.Desanexa())
                r.estado = 1;
        });
        titulosETotais(p, d, m, r);
    });
}

// Recomputes the bordero's money as its screen does on opening, and saves it.
void totais(const BorderoPedido& p, BorderoResposta& r) {
    aceitaSo(p, {"id"});
    const long long id = chave(p);
    naTela(id, [&](Registro& registro, TF_Bordero_Detalhe& d) {
        db::Query& m = registro.form().Q_Bordero;
        exigeAlteracao(d);
        registro.form().RecusaSeLiberado(id, QStringLiteral("seus valores"));
        d.Atualiza_Total();
        pressiona(d.B_Grava, &d, QStringLiteral("Grava"), [&] { d.Grava(); });
        db::Query& t = registro.form().Q_Titulo_Receber;
        const auto colunas = {"SEQUENCIAL_TITULO_RECEBER", "NUMERO_TITULO", "VALOR", "DATA_BAIXA",
                              "ANTECIPACAO_DIAS_UTEIS", "VALOR_CDI", "VALOR_JUROS"};
        BorderoTabela juros = daLinha(p, t, "Juros", colunas);
        juros.linhas.clear();
        std::vector<std::string> objetos;
        for (t.first(); !t.eof(); t.next()) {
            BorderoTabela linha = daLinha(p, t, "", colunas);
            juros.linhas.push_back(linha.linhas[0]);
            objetos.push_back(linha.json.substr(1, linha.json.size() - 2));
        }
        juros.json = ArrayJSON(objetos);
        r.tabelas.push_back(std::move(juros));
        r.tabelas.push_back(daLinha(p, m, "Totais",
                                    {"QTD_TITULOS", "VALOR_BRUTO", "VALOR_TARIFA", "VALOR_JUROS", "RECOMPRA",
                                     "OUTRAS_TAXAS", "TAXA", "CUSTO_REGISTRO", "VALOR_LIQUIDO"}));
    });
}

// The release button, pressed when it reads what the verb wants; its question is answered as
// --yes says.
void liberacao(TF_Bordero_Detalhe& d, long long id, bool libera) {
    exigeAlteracao(d);
    const QString esperado = libera ? QStringLiteral("Liberação Crédito") : QStringLiteral("Desfazer Liberação");
    if (d.B_Liberacao->isHidden())
        recusa(QStringLiteral("A liberação de crédito não se aplica ao borderô %1.").arg(id));
    if (d.LiberacaoAberta() != libera)
        recusa(libera ? QStringLiteral("O crédito do borderô %1 já foi liberado.").arg(id)
                      : QStringLiteral("O crédito do borderô %1 não foi liberado.").arg(id));
    pressiona(d.B_Liberacao, &d, esperado, [&] { d.B_LiberacaoClick(); });
}

// The release tab's fields typed as on the screen, then its button.
void libera(const BorderoPedido& p, BorderoResposta& r) {
    aceitaSo(p, {"id", "date", "history", "bank", "account", "accounting-account", "cost-object"});
    const long long id = chave(p);
    if (!opcao(p, "date"))
        throw std::invalid_argument("informe a data da liberação com --date DD/MM/AAAA");
    naTela(id, [&](Registro& registro, TF_Bordero_Detalhe& d) {
        db::Query& m = registro.form().Q_Bordero;
        exigeAlteracao(d);
        if (d.B_Liberacao->isHidden())
            recusa(QStringLiteral("A liberação de crédito não se aplica ao borderô %1.").arg(id));
        // The verb's names for the tab's fields.
        const std::pair<const char*, const char*> campos[] = {
            {"bank", "release-bank"},  {"account", "release-account"},        {"history", "history"},
            {"accounting-account", "accounting-account"}, {"cost-object", "cost-object"}, {"date", "release-date"}};
        if (d.LiberacaoAberta())
            for (const auto& [verbo, tela] : campos)
                if (const auto v = opcao(p, verbo))
                    preenche(d, tela, *v);
        liberacao(d, id, true);
        if (m.field("DATA_LIBERACAO_USUARIO").isNull()) {
            r.estado = 1;  // refused or answered No; the message was shown
            return;
        }
        r.tabelas.push_back(cabecalho(p, m));
    });
}

void desfaz(const BorderoPedido& p, BorderoResposta& r) {
    aceitaSo(p, {"id"});
    const long long id = chave(p);
    naTela(id, [&](Registro& registro, TF_Bordero_Detalhe& d) {
        db::Query& m = registro.form().Q_Bordero;
        liberacao(d, id, false);
        if (!m.field("DATA_LIBERACAO_USUARIO").isNull()) {
            r.estado = 1;  // answered No
            return;
        }
        r.tabelas.push_back(cabecalho(p, m));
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
    const std::string& v = Pedido.verbo;
    void (*verbo)(const BorderoPedido&, BorderoResposta&) = nullptr;
    const std::pair<const char*, void (*)(const BorderoPedido&, BorderoResposta&)> verbos[] = {
        {"list", lista},     {"show", mostra},     {"new", novo},       {"delete", exclui}, {"attach", anexa},
        {"detach", desanexa}, {"totals", totais}, {"release", libera}, {"undo", desfaz}};
    for (const auto& [nome, f] : verbos)
        if (v == nome)
            verbo = f;
    if (!verbo)
        throw std::invalid_argument("operação de borderô desconhecida: " + v);
    // Looking writes nothing (a database the user may only read can be looked at); every other verb
    // is one transaction: all of its writes at its end, or none of them.
    const bool consulta = v == "list" || v == "show";
    std::optional<db::Acao> acao;
    try {
        if (!consulta)
            acao.emplace(db::Database::byAlias("Data_Base"));
        verbo(Pedido, Resposta);
        if (acao) {
            if (Resposta.estado == 0)
                acao->commit();
            else
                acao->rollback();
        }
    } catch (const db::Abort&) {
        acao.reset();
        Resposta = {};
        Resposta.estado = 1;  // refused; the message was shown
    } catch (const std::invalid_argument&) {
        throw;  // the command line is wrong: nothing ran
    } catch (...) {
        // Whatever stopped it (the database, a full disk, memory), nothing of it stays; the user is
        // told in the words the error form uses.
        const std::exception_ptr erro = std::current_exception();
        acao.reset();
        Resposta = {};
        Resposta.estado = 1;
        if (!F_Erro)
            throw;
        F_Erro->Translate(nullptr, erro);
    }
    if (Resposta.estado != 0)
        Resposta.tabelas.clear();  // nothing printed as a result of what was not saved
}

}  // namespace library
