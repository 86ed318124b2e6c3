#include "custody/U_RemessaCustodiaChequeBradesco.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/NomeArquivo.h"
#include "custody/Ansi.h"
#include "custody/ArquivoSeguro.h"
#include "custody/U_RemessaCustodiaChequeBradesco_Leiaute.h"
#include "db/Abort.h"
#include "db/Query.h"
#include "hostforms/U_RemessaCustodiaCheque.h"
#include "ui/Dialogs.h"

namespace {

using namespace custody::leiaute;

// ------------------------------------------------------------------ the field rule

// One algorithm for QString text and for the bank's bytes, written in place into a record.
struct Cursor {
    char* p;
};

unsigned codigo(char c) {
    return static_cast<unsigned char>(c);
}
unsigned codigo(QChar c) {
    return c.unicode();
}
void anexa(Cursor& out, const char* p, std::size_t n) {
    char* d = out.p;
    for (std::size_t i = 0; i < n; ++i)
        d[i] = p[i];
    out.p += n;
}
void anexa(QString& out, const QChar* p, std::size_t n) {
    out.append(p, static_cast<qsizetype>(n));
}
void preenche(Cursor& out, std::size_t n, char c) {
    char* d = out.p;
    for (std::size_t i = 0; i < n; ++i)
        d[i] = c;
    out.p += n;
}
void preenche(QString& out, std::size_t n, char c) {
    out.append(QString(static_cast<qsizetype>(n), QLatin1Char(c)));
}

template <class Ch, class Out>
void formata(const Ch* v, std::size_t n, char tipo, int tamanho, bool corta, Out& out) {
    std::size_t ini = 0, fim = n;
    while (ini < fim && codigo(v[ini]) <= 32)
        ++ini;
    while (fim > ini && codigo(v[fim - 1]) <= 32)
        --fim;
    const std::size_t tam = tamanho > 0 ? static_cast<std::size_t>(tamanho) : 0;
    const std::size_t len = fim - ini;
    const std::size_t falta = (tipo == 'A' || tipo == 'N') && len < tam ? tam - len : 0;
    const std::size_t total = corta ? std::min(len + falta, tam) : len + falta;
    if (tipo == 'N') {
        const std::size_t zeros = std::min(falta, total);
        preenche(out, zeros, '0');
        anexa(out, v + ini, total - zeros);
    } else {
        const std::size_t texto = std::min(len, total);
        anexa(out, v + ini, texto);
        preenche(out, total - texto, ' ');
    }
}

// ------------------------------------------------------------------ the writer

std::string_view fatia(std::string_view s, int de, int ate) {
    if (de < 1 || ate < de || static_cast<std::size_t>(de) > s.size())
        return {};
    return s.substr(static_cast<std::size_t>(de - 1), static_cast<std::size_t>(ate - de + 1));
}

bool limpo(std::string_view s) {
    for (char ch : s)
        if (static_cast<unsigned char>(ch) <= 32)
            return false;
    return true;
}

// Copies the slice into its field, right-aligned for "N"; the field's fill is already there.
void copiaFatia(std::string_view s, int de, int ate, char tipo, std::size_t len, char* campo) {
    if (de < 1)
        return;
    const std::size_t largura = static_cast<std::size_t>(ate - de + 1);
    const char* origem = s.data() + de - 1;
    char* d = campo + (tipo == 'N' ? len - largura : 0);
    for (std::size_t i = 0; i < largura; ++i)
        d[i] = origem[i];
}

void formataFatia(std::string_view s, int de, int ate, char tipo, int len, char* campo) {
    const std::string_view t = fatia(s, de, ate);
    Cursor destino{campo};
    formata(t.data(), t.size(), tipo, len, true, destino);
}

void digitos(char* p, int n, int v) {
    v = v < 0 ? -v : v;
    for (int i = n - 1; i >= 0; --i, v /= 10)
        p[i] = static_cast<char>('0' + v % 10);
}

// A whole number that fits its "N" field, written straight into the record as FormataCampo gives its
// text: digits right-aligned over the zeros the model record already has. False for any other value
// (the field is then written the general way, over whatever this left).
bool digitosNoCampo(const db::Value& v, char* campo, int len) {
    std::uint64_t n;
    if (const auto* i = std::get_if<std::int64_t>(&v.raw()); i && *i >= 0)
        n = static_cast<std::uint64_t>(*i);
    else if (const auto* d = std::get_if<double>(&v.raw()); d && *d >= 0 && *d < 1e15 && std::trunc(*d) == *d)
        n = static_cast<std::uint64_t>(*d);
    else
        return false;
    char* p = campo + len;
    do {
        if (p == campo)
            return false;
        *--p = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n);
    return true;
}

// Text the field rule leaves whole (nothing to trim, one byte a character): copied into its field up
// to the width, right-aligned for "N", next to the fill the model record already has.
bool textoNoCampo(const db::Value& v, char tipo, char* campo, std::size_t len) {
    const auto* s = std::get_if<std::string>(&v.raw());
    if (!s || !custody::ehAsciiVisivel(*s))
        return false;
    const std::size_t n = std::min(s->size(), len);
    std::memcpy(campo + (tipo == 'N' ? len - n : 0), s->data(), n);
    return true;
}

// A column's text read once per record, and whether every slice of it can be copied as it stands.
struct Lido {
    std::string_view texto;
    bool limpo;
};
Lido leFonte(const db::Value& v, custody::LeitorAnsi& leitor, std::size_t fim) {
    if (const auto* s = std::get_if<std::string>(&v.raw()); s && s->size() >= fim && custody::ehAsciiVisivel(*s))
        return {*s, true};
    const std::string_view t = leitor.texto(v);
    return {t, t.size() >= fim && limpo(t)};
}

// One record type: its fixed fields written once into a model record, the others filled per row.
class Registro {
public:
    template <std::size_t N>
    Registro(const Campo (&layout)[N], db::Query& lote, db::Query& itens) {
        for (const Campo& c : layout) {
            char* destino = modelo_ + c.pos - 1;
            if (c.fonte == Fonte::Texto)
                std::memcpy(destino, c.texto, static_cast<std::size_t>(c.len));
            else if (c.fonte == Fonte::Brancos)
                std::memset(destino, ' ', static_cast<std::size_t>(c.len));  // Espacos(len)
            else if (c.tipo)
                // The fill of an empty value; a slice that fills the rest needs only its characters.
                std::memset(destino, c.tipo == 'N' ? '0' : ' ', static_cast<std::size_t>(c.len));
            if (c.fonte != Fonte::Texto && c.fonte != Fonte::Brancos)
                // Columns are found now, so a missing one fails before any file exists.
                variaveis_.push_back({&c, temColuna(c) ? &(c.doLote ? lote : itens).field(c.texto) : nullptr,
                                      c.fonte == Fonte::Data ? std::make_unique<Datas>() : nullptr});
        }
        // Fields sit at fixed positions, so they may be filled in any order: by source, the same kind
        // of work runs together.
        std::stable_sort(variaveis_.begin(), variaveis_.end(),
                         [](const Ligacao& a, const Ligacao& b) { return a.campo->fonte < b.campo->fonte; });
        modelo_[kTamanhoRegistro] = '\r';
        modelo_[kTamanhoRegistro + 1] = '\n';
    }

private:
    friend class Escritor;
    // A batch holds few distinct dates: each date column keeps the texts it made, by day.
    struct Datas {
        static constexpr std::size_t kVagas = 256;
        double dia[kVagas];
        char texto[kVagas][8];
        Datas() { std::fill(std::begin(dia), std::end(dia), std::nan("")); }
    };
    struct Ligacao {
        const Campo* campo;
        const db::Field* field;
        std::unique_ptr<Datas> datas;
    };
    static bool temColuna(const Campo& c) {
        return c.fonte == Fonte::Coluna || c.fonte == Fonte::Data || c.fonte == Fonte::Hora;
    }

    char modelo_[kTamanhoRegistro + 2];
    std::vector<Ligacao> variaveis_;
};

class Escritor {
public:
    Escritor(db::Query& lote, db::Query& itens)
        : barra_(itens.field("CODIGO_BARRA")),
          cgc_(itens.field("CGC")),
          tipoPessoa_(itens.field("TIPO_PESSOA")),
          cliente_(itens.field("CODIGO_CLIENTE_EMITENTE")),
          header_(kHeader, lote, itens),
          detalhe_(kDetalhe, lote, itens),
          trailer_(kTrailer, lote, itens) {}

    void header(std::string& out) { escreve(header_, out); }
    void detalhe(std::string& out) { escreve(detalhe_, out); }
    void trailer(std::string& out) { escreve(trailer_, out); }

private:
    void escreve(Registro& r, std::string& out);

    const db::Field& barra_;
    const db::Field& cgc_;
    const db::Field& tipoPessoa_;
    const db::Field& cliente_;
    Registro header_, detalhe_, trailer_;
    custody::LeitorAnsi leitor_, barraLeitor_, cgcLeitor_;
};

// Appends the model record, then writes each row field in place at its position.
void Escritor::escreve(Registro& r, std::string& out) {
    // Text without blanks or control characters that holds every slice: each slice is copied as it
    // stands next to the fill the model already has, which is what FormataCampo would give.
    const auto [barra, barraLimpa] = leFonte(barra_.value(), barraLeitor_, kFimBarra);
    const bool avulso = cliente_.isNull();
    // Only the one-character text "J" reads as "J" in the code page.
    const auto* tipo = avulso ? nullptr : std::get_if<std::string>(&tipoPessoa_.value().raw());
    const bool juridica = tipo && *tipo == "J";
    const auto [cgc, cgcLimpo] =
        avulso ? Lido{} : leFonte(cgc_.value(), cgcLeitor_, juridica ? kFimCnpj : kFimCpf);
    const std::size_t inicio = out.size();
    out.append(r.modelo_, sizeof r.modelo_);
    char* const registro = out.data() + inicio;
    for (Registro::Ligacao& l : r.variaveis_) {
        const Campo& c = *l.campo;
        const std::size_t len = static_cast<std::size_t>(c.len);
        Cursor destino{registro + c.pos - 1};
        switch (c.fonte) {
            case Fonte::Texto:
            case Fonte::Brancos:
                break;  // in the model record
            case Fonte::Coluna: {
                const db::Value& v = l.field->value();
                if ((c.tipo == 'N' && digitosNoCampo(v, destino.p, c.len)) || textoNoCampo(v, c.tipo, destino.p, len))
                    break;
                const std::string_view t = leitor_.texto(v);
                formata(t.data(), t.size(), c.tipo, c.len, true, destino);
                break;
            }
            case Fonte::Data: {
                const db::DateTime d = l.field->value().asDateTime();
                Registro::Datas& cache = *l.datas;
                const std::size_t vaga =
                    static_cast<std::size_t>(static_cast<std::int64_t>(d.days)) % Registro::Datas::kVagas;
                char* texto = cache.texto[vaga];
                if (cache.dia[vaga] != d.days) {
                    int a, m, dd;
                    d.toDate(a, m, dd);
                    digitos(texto, 4, a);
                    digitos(texto + 4, 2, m);
                    digitos(texto + 6, 2, dd);
                    cache.dia[vaga] = d.days;
                }
                anexa(destino, texto, 8);
                break;
            }
            case Fonte::Hora: {
                int h, mi, s, ms;
                l.field->value().asDateTime().toTime(h, mi, s, ms);
                char b[6];
                digitos(b, 2, h);
                digitos(b + 2, 2, mi);
                digitos(b + 4, 2, s);
                anexa(destino, b, sizeof b);
                break;
            }
            case Fonte::Barra:
                if (barraLimpa)
                    copiaFatia(barra, c.de, c.ate, c.tipo, len, destino.p);
                else
                    formataFatia(barra, c.de, c.ate, c.tipo, c.len, destino.p);
                break;
            case Fonte::TipoCheque:
                // A magnetic line too short to hold it leaves a blank, so the record keeps its width.
                *destino.p = barra.size() >= static_cast<std::size_t>(c.de)
                                 ? barra[static_cast<std::size_t>(c.de - 1)]
                                 : ' ';
                break;
            case Fonte::Emitente: {
                if (avulso)
                    break;  // zeros, in the model
                const int de = juridica ? c.de : c.deCpf, ate = juridica ? c.ate : c.ateCpf;
                if (cgcLimpo)
                    copiaFatia(cgc, de, ate, c.tipo, len, destino.p);
                else
                    formataFatia(cgc, de, ate, c.tipo, c.len, destino.p);
                break;
            }
            case Fonte::PorEmitente:
                anexa(destino, avulso ? c.outro : c.texto, len);
                break;
        }
    }
}

constexpr std::size_t kBloco = 256 * 1024;  // records are written in blocks of this size

}  // namespace

QString FormataCampo(const QString& Valor, char Tipo, int Tamanho, bool Corta) {
    QString out;
    formata(Valor.constData(), static_cast<std::size_t>(Valor.size()), Tipo, Tamanho, Corta, out);
    return out;
}

QString Espacos(int N) {
    return N > 0 ? QString(N, QLatin1Char(' ')) : QString();
}

bool NomeArquivoValido(const QString& Nome) {
    const bool vazio = std::all_of(Nome.begin(), Nome.end(), [](QChar c) { return c.unicode() <= 32; });
    return !vazio && Nome.size() <= 21;
}

void GravaRemessaCustodia(TF_RemessaCustodiaCheque& Form) {
    const QString& arquivo = Form.ArquivoRemessa;
    const qsizetype separador =
        std::max({arquivo.lastIndexOf(QLatin1Char('\\')), arquivo.lastIndexOf(QLatin1Char('/')),
                  arquivo.lastIndexOf(QLatin1Char(':'))});
    if (!NomeArquivoValido(arquivo.mid(separador + 1))) {
        ui::Dialogs::instance().message(QStringLiteral("O nome do arquivo não pode exceder 21 caracteres"),
                                        ui::MsgIcon::Error, ui::MsgButtons::Ok);
        throw db::Abort();
    }
    db::Query& itens = Form.Q_RemessaChequesCustodia;
    Escritor escritor(Form.Q_MainTable, itens);
    const db::ControlsDisabled suspensos(itens);
    custody::ArquivoSeguro saida(bytesDoNome(arquivo));
    std::string bloco;
    bloco.reserve(kBloco + 2 * (kTamanhoRegistro + 2));
    itens.first();
    escritor.header(bloco);
    while (!itens.eof()) {
        escritor.detalhe(bloco);
        if (bloco.size() >= kBloco) {
            saida.grava(bloco);
            bloco.clear();
        }
        itens.next();
    }
    escritor.trailer(bloco);
    saida.grava(bloco);
    saida.conclui();
}
