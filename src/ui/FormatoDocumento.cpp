#include "ui/FormatoDocumento.h"

#include <string_view>


#include "db/Value.h"

namespace ui {

namespace {

// The digits of a text made only of digits and the given separators; empty for anything else.
QString digitos(const QString& texto, QStringView separadores) {
    QString out;
    for (const QChar c : texto.trimmed()) {
        if (c >= u'0' && c <= u'9')
            out += c;
        else if (!separadores.contains(c))
            return {};
    }
    return out;
}

// The digits laid into a mask: each '#' takes the next digit, any other character stays.
QString mascara(const QString& d, QStringView molde) {
    QString out;
    out.reserve(molde.size());
    qsizetype i = 0;
    for (const QChar c : molde)
        out += c == u'#' ? d[i++] : c;
    return out;
}

}  // namespace

QString formataDocumento(const QString& texto) {
    const QString d = digitos(texto, u"./-");
    if (d.size() == 11)
        return mascara(d, u"###.###.###-##");
    if (d.size() == 14)
        return mascara(d, u"##.###.###/####-##");
    return texto;
}

QString formataCmc7(const QString& texto) {
    const QString d = digitos(texto, u"<>: ");
    // Three fields as printed on the check: bank, agency and digit; clearing, number and kind;
    // account and digits.
    return d.size() == 30 ? mascara(d, u"<########<##########>############:") : texto;
}

QString textoDocumento(const db::Value& v) {
    return v.isNull() ? QString() : formataDocumento(QString::fromStdString(v.asString()));
}

QString textoCmc7(const db::Value& v) {
    return v.isNull() ? QString() : formataCmc7(QString::fromStdString(v.asString()));
}

bool campoDeDocumento(const std::string& nome) {
    // Asked for every column at every reset of a grid (a total posts each title in turn): the name's
    // words are read in place, without building a pattern or a list.
    auto documento = [](std::string_view palavra) {
        return palavra == "CGC" || palavra == "CNPJ" || palavra == "CPF";
    };
    std::string palavra;
    for (const char c : nome) {
        const char m = (c >= 'a' && c <= 'z') ? static_cast<char>(c - ('a' - 'A')) : c;
        if ((m >= 'A' && m <= 'Z') || (m >= '0' && m <= '9')) {
            palavra += m;
            continue;
        }
        if (documento(palavra))
            return true;
        palavra.clear();
    }
    return documento(palavra);
}

}  // namespace ui
