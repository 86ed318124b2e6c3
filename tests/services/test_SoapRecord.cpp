// Records of registered types: the _Specified flag and the stored test of optional elements, the
// conversions of set, nested records and arrays.
#include <gtest/gtest.h>

#include "services/QtPrint.h"

#include "services/SoapRecord.h"

using namespace services;

namespace {

const RecordType& type(const char* unit, const char* name) {
    const RecordType* t = Registry::instance().record(unit, name);
    if (!t)
        throw std::logic_error(std::string("tipo não registrado: ") + name);
    return *t;
}

}  // namespace

TEST(SoapRecord, OptionalElementIsStoredOnlyOnceAssigned) {
    // Assigning the kind's empty value counts: the flag, not the value, decides.
    const std::pair<const char*, QVariant> cases[] = {
        {"CodigoMensagem", 0}, {"DataRetorno", ""}, {"Mensagem", "ok"}, {"Objeto", 0}, {"Status", false},
    };
    for (const auto& [property, value] : cases) {
        SCOPED_TRACE(property);
        Record r(type("WSCargas", "RetornoOfint2"));
        EXPECT_FALSE(r.specified(property));
        EXPECT_FALSE(r.stored(property));
        r.set(property, value);
        EXPECT_TRUE(r.specified(property));
        EXPECT_TRUE(r.stored(property));
        for (const Property& other : r.type().properties()) {
            if (other.name != property) {
                EXPECT_FALSE(r.stored(other.name)) << other.name.toStdString();
            }
        }
        r.clear(property);
        EXPECT_FALSE(r.stored(property));
        EXPECT_FALSE(r.value(property).isValid());
    }
}

TEST(SoapRecord, RequiredElementIsAlwaysStored) {
    Record r(type("WS_CEP", "CepStruct"));
    for (const Property& p : r.type().properties()) {
        EXPECT_TRUE(r.stored(p.name));
        EXPECT_FALSE(r.specified(p.name));
    }
    r.set("cep", "01310-100");
    EXPECT_TRUE(r.specified("cep"));
    EXPECT_EQ(r.value("cep"), QVariant("01310-100"));
}

TEST(SoapRecord, SetConvertsToThePropertysKind) {
    struct Case {
        const char* unit;
        const char* record;
        const char* property;
        QVariant given;
        QVariant held;  // invalid: refused
    };
    const Case cases[] = {
        {"WS_MDE", "NFeStruct", "nnf", "42", 42},
        {"WS_MDE", "NFeStruct", "nnf", 42.0, 42},
        {"WS_MDE", "NFeStruct", "nnf", "4x", {}},
        {"WS_MDE", "NFeStruct", "nnf", "", {}},
        {"WS_MDE", "NFeStruct", "nnf", "99999999999", {}},
        {"WS_MDE", "NFeStruct", "chave", 123, "123"},
        {"WSCargas", "RetornoOfint2", "Status", "true", true},
        {"WSCargas", "RetornoOfint2", "Status", "0", false},
        {"WSCargas", "RetornoOfint2", "Status", "sim", {}},
        {"WSCargas", "RetornoOfint2", "Status", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.property) + " " + c.given.toString().toStdString());
        Record r(type(c.unit, c.record));
        if (c.held.isValid()) {
            r.set(c.property, c.given);
            EXPECT_EQ(r.value(c.property), c.held);
            EXPECT_EQ(r.value(c.property).typeId(), c.held.typeId());
        } else {
            EXPECT_THROW(r.set(c.property, c.given), std::invalid_argument);
            EXPECT_FALSE(r.specified(c.property));
        }
    }
}

TEST(SoapRecord, MisuseNamesTheTypeAndProperty) {
    Record r(type("WSCargas", "Protocolos4"));
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"Protocolos4 não tem a propriedade Remetentes", [&] { r.set("Remetentes", "x"); }},
        {"Destinatario de Protocolos4 não é um valor simples", [&] { r.set("Destinatario", "x"); }},
        {"RastreamentoPedido de Protocolos4 não é um registro", [&] { r.record("RastreamentoPedido"); }},
        {"Remetente de Protocolos4 não aceita", [&] {
             r.setRecord("Remetente", std::make_unique<Record>(type("WSNFe", "Pessoa2")));
         }},
    };
    for (const auto& [message, call] : cases) {
        SCOPED_TRACE(message);
        try {
            call();
            ADD_FAILURE() << "sem erro";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
    }
}

TEST(SoapRecord, NestedRecordsAndArrays) {
    Record r(type("WSCargas", "Protocolos4"));
    EXPECT_FALSE(r.nested("Destinatario"));
    Record& destinatario = r.record("Destinatario");
    EXPECT_EQ(&destinatario, r.nested("Destinatario"));
    EXPECT_EQ(&r.record("Destinatario"), &destinatario);  // the same record, not a new one
    EXPECT_TRUE(r.specified("Destinatario"));
    EXPECT_FALSE(r.specified("Remetente"));
    // The global element's class stands wherever its complex type does.
    r.setRecord("Remetente", std::make_unique<Record>(type("WSCargas", "Pessoa")));
    EXPECT_EQ(r.nested("Remetente")->type().name, "Pessoa");

    Record pagina(type("WSCargas", "PaginacaoOfint2"));
    pagina.append("Itens", 7);
    pagina.append("Itens", "8");
    EXPECT_TRUE(pagina.specified("Itens"));
    EXPECT_EQ(pagina.items("Itens").values, (std::vector<QVariant>{7, 8}));
    EXPECT_THROW(pagina.append("Itens", "oito"), std::invalid_argument);
    EXPECT_THROW(pagina.appendRecord("Itens"), std::invalid_argument);

    Record pedido(type("WS_PamCard", "requestTO"));
    pedido.appendRecord("fields").set("key", "a");
    EXPECT_EQ(pedido.items("fields").records.size(), 1u);
    EXPECT_EQ(pedido.items("fields").records[0]->type().name, "fieldTO");
    pedido.clear("fields");
    EXPECT_TRUE(std::as_const(pedido).items("fields").records.empty());
}

TEST(SoapRecord, DecimalsAreTheSchemasDecimalsOnly) {
    // An optional sign, digits with an optional fraction (or a fraction alone): kept as given, blanks
    // around dropped. Doubles in plain notation with their shortest digits. Nothing else is taken, when
    // set, read or written.
    const std::pair<QVariant, const char*> taken[] = {
        {"1234.50", "1234.50"}, {"-0.5", "-0.5"},  {"+7", "+7"},      {".5", ".5"},
        {"1.", "1."},           {" 12.3\n", "12.3"}, {"007", "007"},  {"-0", "-0"},
        {1234.5, "1234.5"},     {0.1, "0.1"},      {-2.0, "-2"},      {1e21, "1000000000000000000000"},
        {1e-7, "0.0000001"},    {42, "42"},        {Q_INT64_C(9007199254740993), "9007199254740993"},
    };
    for (const auto& [given, text] : taken) {
        SCOPED_TRACE(given.toString().toStdString());
        EXPECT_EQ(convert(Kind::Decimal, given, "valor"), QVariant(text));
        EXPECT_EQ(toXmlText(Kind::Decimal, given), text);
        if (given.typeId() == QMetaType::QString) {
            EXPECT_EQ(fromXmlText(Kind::Decimal, given.toString(), "valor"), QVariant(text));
        }
    }
    const QVariant refused[] = {
        "nan", "NaN", "-nan", "inf", "-inf", "+INF", "Infinity", "1e5", "1E5", "1.5e-3", "0x10", "1,5", "",
        "+", "-", ".", "+.", "1.2.3", "1 000", "--1", "5d", QString::fromUtf8("١٢"), QString::fromUtf8("½"),
        qQNaN(), qInf(), -qInf(), QVariant(),
    };
    for (const QVariant& bad : refused) {
        SCOPED_TRACE(bad.toString().toStdString() + " (" + (bad.isValid() ? bad.typeName() : "vazio") + ")");
        EXPECT_THROW(convert(Kind::Decimal, bad, "valor"), std::invalid_argument);
        EXPECT_THROW(toXmlText(Kind::Decimal, bad), std::invalid_argument);
        EXPECT_THROW(fromXmlText(Kind::Decimal, bad.toString(), "valor"), std::invalid_argument);
    }
}
