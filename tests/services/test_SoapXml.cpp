// Records written as XML elements and read back: optional elements only once assigned, arrays with
// their item names and namespaces, nested records, and a provider's answer read leniently.
#include <gtest/gtest.h>

#include "services/QtPrint.h"

#include <QDateTime>
#include <functional>

#include "services/ServiceSettings.h"
#include "services/SoapXml.h"

using namespace services;
using servicetest::ProviderSettings;

namespace {

// A unit of the tests' own, registered at load like the library's, with every kind of element.
constexpr NsDef kNs{Base::Literal, "urn:teste:amostra"};
constexpr NsDef kItensNs{Base::Literal, "urn:teste:itens"};
constexpr PropertyDef kItem[] = {{"codigo", Kind::Integer}, {"nome", Kind::String, nullptr, Optional}};
constexpr PropertyDef kAmostra[] = {
    {"texto", Kind::String},
    {"inteiro", Kind::Integer, nullptr, Optional},
    {"grande", Kind::Int64, nullptr, Optional},
    {"ativo", Kind::Boolean, nullptr, Optional},
    {"valor", Kind::Decimal, nullptr, Optional},
    {"quando", Kind::DateTime, nullptr, Optional},
    {"octeto", Kind::Byte, nullptr, Optional},
    {"item", Kind::Record, "Item2", Optional},
    {"obrigatorio", Kind::Record, "Item2"},
    {"numeros", Kind::Array, "ArrayOfint", Optional},
    {"itens", Kind::Array, "ArrayOfItem", Optional, "Elemento"},
    {"repetido", Kind::Array, "ArrayOfItem", Optional | Inline},
};
constexpr RecordDef kRecords[] = {
    {"Item2", "Item", kNs, kItem, Qualified | Pair},
    {"Amostra2", "Amostra", kNs, kAmostra, Qualified | Pair},
};
constexpr ArrayDef kArrays[] = {
    {"ArrayOfint", "ArrayOfint", kItensNs, Kind::Integer},
    {"ArrayOfItem", "ArrayOfItem", kNs, Kind::Record, "Item2"},
};
const Registrar registra{"TesteAmostra", {kRecords}, {kArrays}, {}};

const RecordType& type(const char* unit, const char* name) {
    const RecordType* t = Registry::instance().record(unit, name);
    if (!t)
        throw std::logic_error(std::string("tipo não registrado: ") + name);
    return *t;
}

const ArrayType& arrayType(const char* unit, const char* name) {
    const ArrayType* t = Registry::instance().array(unit, name);
    if (!t)
        throw std::logic_error(std::string("lista não registrada: ") + name);
    return *t;
}

// Every element, one a line, indented by depth: {ns}name, =text for leaves, =nil for nil ones.
QStringList outline(const QByteArray& xml) {
    QStringList lines;
    QXmlStreamReader r(xml);
    int depth = 0;
    QString pending;
    bool leaf = false;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            if (!pending.isEmpty())
                lines << pending;
            QString line = QString(depth * 2, ' ') + '{' + r.namespaceUri().toString() + '}' + r.name().toString();
            if (r.attributes().value("http://www.w3.org/2001/XMLSchema-instance", "nil") == u"true")
                line += "=nil";
            pending = line;
            leaf = true;
            ++depth;
        } else if (r.isCharacters() && leaf && !pending.isEmpty() && !pending.endsWith("=nil")) {
            pending += '=' + r.text().toString();
        } else if (r.isEndElement()) {
            if (!pending.isEmpty())
                lines << pending;
            pending.clear();
            leaf = false;
            --depth;
        }
    }
    EXPECT_FALSE(r.hasError()) << r.errorString().toStdString();
    return lines;
}

// Values and flags, depth first: what a round trip must keep.
QStringList snapshot(const Record& r, const QString& indent = {}) {
    QStringList out;
    for (const Property& p : r.type().properties()) {
        QString line = indent + p.name + (r.specified(p.name) ? "!" : "");
        if (p.kind == Kind::Record) {
            out << line;
            if (const Record* n = r.nested(p.name))
                out << snapshot(*n, indent + "  ");
        } else if (p.kind == Kind::Array) {
            const ArrayItems& items = r.items(p.name);
            for (const QVariant& v : items.values)
                line += ' ' + toXmlText(p.array->itemKind, v);
            out << line;
            for (const auto& item : items.records)
                out << (item ? snapshot(*item, indent + "  - ") : QStringList{indent + "  - nil"});
        } else {
            const QVariant v = r.value(p.name);
            out << line + (v.isValid() ? '=' + toXmlText(p.kind, v) : QString());
        }
    }
    return out;
}

std::unique_ptr<Record> amostraCompleta() {
    auto r = std::make_unique<Record>(type("TesteAmostra", "Amostra2"));
    r->set("texto", "Ação & <teste>");
    r->set("inteiro", -7);
    r->set("grande", Q_INT64_C(9007199254740993));
    r->set("ativo", false);
    r->set("valor", "1234.50");
    r->set("quando", QDateTime(QDate(2024, 3, 5), QTime(10, 20, 30, 250), Qt::UTC));
    r->set("octeto", 255);
    r->record("item").set("codigo", 1);
    r->record("obrigatorio").set("nome", "só o nome");
    r->append("numeros", 3);
    r->append("numeros", 1);
    Record& a = r->appendRecord("itens");
    a.set("codigo", 10);
    a.set("nome", "dez");
    r->appendRecord("itens").set("codigo", 11);
    r->appendRecord("repetido").set("codigo", 20);
    r->appendRecord("repetido").set("codigo", 21);
    return r;
}

}  // namespace

TEST(SoapXml, OptionalElementsOnlyOnceAssignedInSchemaOrder) {
    const QString ns = "{http://schemas.datacontract.org/2004/07/SGT.WebService}";
    const struct {
        const char* name;
        std::function<void(Record&)> assign;
        QStringList expected;
    } cases[] = {
        {"nada atribuído", [](Record&) {}, {ns + "RetornoOfint"}},
        {"valores vazios atribuídos fora de ordem",
         [](Record& r) {
             r.set("Status", false);
             r.set("CodigoMensagem", 0);
         },
         {ns + "RetornoOfint", "  " + ns + "CodigoMensagem=0", "  " + ns + "Status=false"}},
        {"todos",
         [](Record& r) {
             r.set("Objeto", 5);
             r.set("Mensagem", "Carga encerrada");
             r.set("DataRetorno", "05/03/2024 10:20:30");
             r.set("CodigoMensagem", 200);
             r.set("Status", true);
         },
         {ns + "RetornoOfint", "  " + ns + "CodigoMensagem=200", "  " + ns + "DataRetorno=05/03/2024 10:20:30",
          "  " + ns + "Mensagem=Carga encerrada", "  " + ns + "Objeto=5", "  " + ns + "Status=true"}},
        {"atribuído e limpo",
         [](Record& r) {
             r.set("Mensagem", "x");
             r.clear("Mensagem");
         },
         {ns + "RetornoOfint"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Record r(type("WSCTe", "RetornoOfint2"));
        c.assign(r);
        EXPECT_EQ(outline(toXml(r)), c.expected);
    }
}

TEST(SoapXml, RequiredElementsNeverAssignedAreWrittenNil) {
    // CepStruct's elements are unqualified: the record's element carries the namespace, they do not.
    Record r(type("WS_CEP", "CepStruct"));
    r.set("cep", "01310-100");
    r.set("uf", "SP");
    EXPECT_EQ(outline(toXml(r)), (QStringList{"{urn:ActionWebService}CepStruct", "  {}cod_munic=nil",
                                              "  {}cep=01310-100", "  {}endereco=nil", "  {}uf=SP",
                                              "  {}nome_munic=nil", "  {}bairro=nil"}));
}

TEST(SoapXml, ArraysWithTheirItemNamesAndNamespaces) {
    const QString sgt = "{http://schemas.datacontract.org/2004/07/SGT.WebService}";
    const QString arrays = "{http://schemas.microsoft.com/2003/10/Serialization/Arrays}";
    Record pagina(type("WSMDFe", "PaginacaoOfint2"));
    pagina.append("Itens", 3);
    pagina.append("Itens", 1);
    pagina.set("NumeroTotalDeRegistro", 2);
    EXPECT_EQ(outline(toXml(pagina)),
              (QStringList{sgt + "PaginacaoOfint", "  " + sgt + "Itens", "    " + arrays + "int=3",
                           "    " + arrays + "int=1", "  " + sgt + "NumeroTotalDeRegistro=2"}));

    // An assigned empty array is an empty element; the fields of a request repeat with no wrapper.
    Record vazia(type("WSMDFe", "PaginacaoOfint2"));
    vazia.items("Itens");
    EXPECT_EQ(outline(toXml(vazia)), (QStringList{sgt + "PaginacaoOfint", "  " + sgt + "Itens"}));

    const ProviderSettings settings;
    const QString pam = QString("{") + servicetest::kPamCard + "}";
    Record pedido(type("WS_PamCard", "requestTO"));
    pedido.set("context", "frete");
    for (const char* k : {"a", "b"}) {
        Record& f = pedido.appendRecord("fields");
        f.set("key", k);
        f.set("value", QString(k).toUpper());
    }
    EXPECT_EQ(outline(toXml(pedido)),
              (QStringList{pam + "requestTO", "  {}context=frete", "  {}fields", "    {}key=a", "    {}value=A",
                           "  {}fields", "    {}key=b", "    {}value=B"}));
}

TEST(SoapXml, WhatIsWrittenReadsBackTheSame) {
    const ProviderSettings settings;
    const struct {
        const char* name;
        std::function<std::unique_ptr<Record>()> build;
    } cases[] = {
        {"every kind", amostraCompleta},
        {"only the required",
         [] { return std::make_unique<Record>(type("TesteAmostra", "Amostra2")); }},
        {"global element class", [] {
             auto r = std::make_unique<Record>(type("TesteAmostra", "Amostra"));
             r->set("texto", "");
             r->items("itens");  // an empty inline array has no element: nothing to read back
             return r;
         }},
        {"load identification with nested people", [] {
             auto r = std::make_unique<Record>(type("WSCargas", "Protocolos4"));
             r->record("Destinatario");
             r->set("RastreamentoPedido", "PED-77");
             r->set("protocoloIntegracaoCarga", 123456);
             return r;
         }},
        {"received note", [] {
             auto r = std::make_unique<Record>(type("WS_MDE", "NFeStruct"));
             r->set("chave", "35240312345678000190550010000012341000012345");
             r->set("nnf", 1234);
             r->set("eventos", 0);
             r->set("xmldestinatario", "<nfeProc versao=\"4.00\"/>");
             return r;
         }},
        {"key-value request", [] {
             auto r = std::make_unique<Record>(type("WS_PamCard", "requestTO"));
             r->set("context", "viagem");
             Record& f = r->appendRecord("fields");
             f.set("key", "placa");
             f.set("value", "ABC1D23");
             r->appendRecord("fields");
             return r;
         }},
        {"tracking result", [] {
             auto r = std::make_unique<Record>(type("WSIntegracaoRavex", "Retorno2"));
             r->set("Id", 0);
             r->set("Identificador", "");
             return r;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto original = c.build();
        const QByteArray xml = toXml(*original);
        const auto read = fromXml(xml, original->type());
        ASSERT_TRUE(read);
        EXPECT_EQ(snapshot(*read), snapshot(*original)) << xml.toStdString();
        EXPECT_EQ(toXml(*read), xml);
    }
}

TEST(SoapXml, ValuesOfEveryKindComeBackAsTheyWere) {
    const auto read = fromXml(toXml(*amostraCompleta()), type("TesteAmostra", "Amostra2"));
    EXPECT_EQ(read->value("texto"), QVariant("Ação & <teste>"));
    EXPECT_EQ(read->value("grande").toLongLong(), Q_INT64_C(9007199254740993));
    EXPECT_EQ(read->value("ativo"), QVariant(false));
    EXPECT_TRUE(read->specified("ativo"));
    EXPECT_EQ(read->value("valor"), QVariant("1234.50"));
    EXPECT_EQ(read->value("quando").toDateTime(), QDateTime(QDate(2024, 3, 5), QTime(10, 20, 30, 250), Qt::UTC));
    EXPECT_EQ(read->value("octeto").toUInt(), 255u);
    ASSERT_TRUE(read->nested("obrigatorio"));
    EXPECT_FALSE(read->nested("obrigatorio")->value("codigo").isValid());  // written nil, read unassigned
    ASSERT_EQ(read->items("itens").records.size(), 2u);
    EXPECT_EQ(read->items("itens").records[1]->value("codigo"), QVariant(11));
    EXPECT_FALSE(read->items("itens").records[1]->specified("nome"));
    ASSERT_EQ(read->items("repetido").records.size(), 2u);
    EXPECT_EQ(read->items("repetido").records[0]->value("codigo"), QVariant(20));
}

TEST(SoapXml, AProvidersAnswerIsReadByNamespaceSkippingWhatTheTypeLacks) {
    // Another prefix, a field this client does not know, and a Status in a foreign namespace.
    const QByteArray xml = R"(<a:EncerrarCargaResult xmlns:a="http://schemas.datacontract.org/2004/07/SGT.WebService"
            xmlns:i="http://www.w3.org/2001/XMLSchema-instance" xmlns:x="urn:outro">
          <a:CodigoMensagem>200</a:CodigoMensagem>
          <a:CampoNovo><a:Objeto>99</a:Objeto></a:CampoNovo>
          <a:DataRetorno i:nil="true"/>
          <a:Mensagem>
            Carga encerrada</a:Mensagem>
          <a:Objeto>  5 </a:Objeto>
          <x:Status>false</x:Status>
        </a:EncerrarCargaResult>)";
    const auto r = fromXml(xml, type("WSCargas", "RetornoOfint2"));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->value("CodigoMensagem"), QVariant(200));
    EXPECT_FALSE(r->specified("DataRetorno"));
    EXPECT_EQ(r->value("Mensagem"), QVariant("\n            Carga encerrada"));  // text kept as sent
    EXPECT_EQ(r->value("Objeto"), QVariant(5));
    EXPECT_FALSE(r->specified("Status"));
}

TEST(SoapXml, BadAnswersRaiseInPortuguese) {
    const RecordType& retorno = type("WSCargas", "RetornoOfint2");
    const std::pair<QByteArray, const char*> cases[] = {
        {"<R xmlns:a='http://schemas.datacontract.org/2004/07/SGT.WebService'><a:Objeto>12a</a:Objeto></R>",
         "Valor inválido para o elemento Objeto: \"12a\""},
        {"<R xmlns:a='http://schemas.datacontract.org/2004/07/SGT.WebService'><a:Status>sim</a:Status></R>",
         "Valor inválido para o elemento Status"},
        {"<R><a>", "XML inválido"},
        {"", "XML inválido"},
    };
    for (const auto& [xml, message] : cases) {
        SCOPED_TRACE(xml.toStdString());
        try {
            fromXml(xml, retorno);
            ADD_FAILURE() << "sem erro";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
    }
    EXPECT_EQ(fromXml("<R xmlns:i='http://www.w3.org/2001/XMLSchema-instance' i:nil='true'/>", retorno), nullptr);
}

TEST(SoapXml, DecimalsAreWrittenAndReadAsTheSchemasDecimals) {
    Record r(type("TesteAmostra", "Amostra2"));
    r.set("valor", 1e21);
    EXPECT_NE(toXml(r).indexOf("<n1:valor>1000000000000000000000</n1:valor>"), -1) << toXml(r).toStdString();
    for (const char* text : {"1e5", "NaN", "INF", "-inf", "1,50"}) {
        SCOPED_TRACE(text);
        const QByteArray xml =
            QByteArray("<a:Amostra xmlns:a='urn:teste:amostra'><a:valor>") + text + "</a:valor></a:Amostra>";
        try {
            fromXml(xml, type("TesteAmostra", "Amostra2"));
            ADD_FAILURE() << "sem erro";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find("não é um número decimal"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("valor"), std::string::npos) << e.what();
        }
    }
}

TEST(SoapXml, ArrayResultsOfOperations) {
    // execute answers with the fields alone, under the return element.
    const ArrayType& resposta = arrayType("WS_PamCard", "responseTO");
    QXmlStreamReader r(QByteArray("<return><fields><key>status</key><value>OK</value></fields>"
                                  "<outro/><fields><key>id</key><value>9</value></fields></return>"));
    ASSERT_TRUE(r.readNextStartElement());
    ArrayItems items = readArray(r, resposta);
    ASSERT_EQ(items.records.size(), 2u);
    EXPECT_EQ(items.records[0]->value("key"), QVariant("status"));
    EXPECT_EQ(items.records[1]->value("value"), QVariant("9"));

    QByteArray xml;
    QXmlStreamWriter w(&xml);
    writeArray(w, resposta, items, {}, "return");
    EXPECT_EQ(outline(xml), (QStringList{"{}return", "  {}fields", "    {}key=status", "    {}value=OK",
                                         "  {}fields", "    {}key=id", "    {}value=9"}));

    // The postal code look-ups answer with the array's items in its namespace.
    const ArrayType& ceps = arrayType("WS_CEP", "CepStructArray");
    ArrayItems enderecos;
    enderecos.records.push_back(std::make_unique<Record>(*ceps.itemRecord));
    enderecos.records.back()->set("cep", "01310-100");
    enderecos.records.push_back(nullptr);
    QByteArray resultado;
    QXmlStreamWriter w2(&resultado);
    writeArray(w2, ceps, enderecos, {}, "return");
    QXmlStreamReader r2(resultado);
    ASSERT_TRUE(r2.readNextStartElement());
    const ArrayItems lidos = readArray(r2, ceps);
    ASSERT_EQ(lidos.records.size(), 2u);
    EXPECT_EQ(lidos.records[0]->value("cep"), QVariant("01310-100"));
    EXPECT_FALSE(lidos.records[1]);
}
