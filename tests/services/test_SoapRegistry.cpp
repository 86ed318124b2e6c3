// The registry as the units leave it at load: interfaces with their operations in order, records
// with their properties in schema order, and what each operation registers beside its name.
#include <gtest/gtest.h>

#include "services/QtPrint.h"

#include <QSet>

#include "services/SoapRegistry.h"

using namespace services;

namespace {

const Registry& reg() {
    return Registry::instance();
}

QString kindName(Kind kind) {
    switch (kind) {
        case Kind::String: return "string";
        case Kind::Integer: return "int";
        case Kind::Int64: return "long";
        case Kind::Boolean: return "bool";
        case Kind::Decimal: return "decimal";
        case Kind::DateTime: return "datetime";
        case Kind::Byte: return "byte";
        case Kind::Variant: return "variant";
        case Kind::Record: return "record";
        case Kind::Array: return "array";
        case Kind::None: return "none";
    }
    return "?";
}

// "name:kind[:type][?]", ? for optional; inline arrays add their item name.
QStringList describe(const RecordType& type) {
    QStringList out;
    for (const Property& p : type.properties()) {
        QString s = p.name + ':' + kindName(p.kind);
        if (!p.typeName.isEmpty())
            s += ':' + p.typeName;
        if (p.inlineItems)
            s += "[" + p.itemName + "]";
        if (p.optional)
            s += '?';
        out << s;
    }
    return out;
}

}  // namespace

TEST(SoapRegistry, EveryTableResolvesAtLoad) {
    // A misspelt type in any unit's table shows here, not as a null type at the first message.
    EXPECT_EQ(reg().problems(), QStringList());
    const QStringList units = {"WSCargas", "WSNFe", "WSCTe", "WSMDFe", "WS_MDE", "WS_CEP", "ApisulLog",
                               "U_AverbacaoSeguroATM", "InvoiceCareServices1", "WSIntegracaoRavex", "WS_PamCard",
                               "WSIntegracaoSafeTrace", "U_RoterizacaoVisilogWS"};
    for (const QString& unit : units)
        EXPECT_TRUE(reg().units().contains(unit)) << unit.toStdString();
    std::size_t interfaces = 0;
    for (const Interface* itf : reg().interfaces())
        interfaces += units.contains(itf->unit);
    EXPECT_EQ(interfaces, 15u);
}

struct InterfaceCase {
    const char* name;
    const char* unit;
    const char* ns;
    const char* operation;
    const char* soapAction;  // of that operation; empty: none
    Style style;
    const char* encoding;
    int operations;
};

TEST(SoapRegistry, InterfacesWithNamespaceActionStyleAndEncoding) {
    const InterfaceCase cases[] = {
        {"ICargas", "WSCargas", "http://tempuri.org/", "EncerrarCarga", "http://tempuri.org/ICargas/EncerrarCarga",
         Style::Document, "utf-8", 101},
        {"INFe", "WSNFe", "http://tempuri.org/", "IntegrarNotaFiscal", "http://tempuri.org/INFe/IntegrarNotaFiscal",
         Style::Document, "utf-8", 34},
        {"ICTe", "WSCTe", "http://tempuri.org/", "EnviarCTe", "http://tempuri.org/ICTe/EnviarCTe", Style::Document,
         "utf-8", 42},
        {"IMDFe", "WSMDFe", "http://tempuri.org/", "BuscarMDFes", "http://tempuri.org/IMDFe/BuscarMDFes",
         Style::Document, "utf-8", 11},
        {"IZVK", "WS_MDE", "urn:U_ZVK-IZVK", "XmlArmazenado", "urn:U_ZVK-IZVK#XmlArmazenado", Style::Rpc, "utf-8", 9},
        {"IZVKCep", "WS_CEP", "urn:U_ZVK-IZVKCep", "ConsultaCep", "urn:U_ZVK-IZVKCep#ConsultaCep", Style::Rpc,
         "utf-8", 9},
        {"ISMP", "ApisulLog", "http://tempuri.org/", "InsereSMP", "http://tempuri.org/ISMP/InsereSMP",
         Style::Document, "utf-8", 12},
        {"ATMWebSvrPortType", "U_AverbacaoSeguroATM", "urn:ATMWebSvr", "averbaCTe", "urn:ATMWebSvr#averbaCTe",
         Style::Rpc, "ISO-8859-1", 7},
        {"InvoiceCareServicesSoap", "InvoiceCareServices1", "http://tempuri.org/", "ObterDadosNFe",
         "http://tempuri.org/ObterDadosNFe", Style::Document, "utf-8", 2},
        {"SiviraFullWebServiceSoap", "WSIntegracaoRavex", baseUri(Base::Ravex), "Autenticar",
         "", Style::Document, "utf-8", 27},  // action checked below: the URI, a slash, the name
        {"SiviraFullWebServiceHttpGet", "WSIntegracaoRavex", baseUri(Base::Ravex), "Autenticar", "", Style::Rpc,
         "utf-8", 11},
        {"SiviraFullWebServiceHttpPost", "WSIntegracaoRavex", baseUri(Base::Ravex), "Autenticar", "", Style::Rpc,
         "utf-8", 11},
        {"WSTransacional", "WS_PamCard", baseUri(Base::PamCard), "execute", "", Style::Document, "", 1},
        {"LeitorCarnesWS", "WSIntegracaoSafeTrace", baseUri(Base::SafeTrace), "xml", "", Style::Document, "UTF-8", 1},
        {"VisiLog_Rotas_PRO_WSSoap", "U_RoterizacaoVisilogWS", "http://tempuri.org/", "getRotas",
         "http://tempuri.org/getRotas", Style::Document, "utf-8", 3},
    };
    for (const InterfaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Interface* itf = reg().interface(c.name);
        ASSERT_TRUE(itf);
        EXPECT_EQ(itf->unit, c.unit);
        EXPECT_EQ(itf->ns, c.ns);
        EXPECT_EQ(itf->style, c.style);
        EXPECT_EQ(itf->encoding, c.encoding);
        EXPECT_EQ(int(itf->operations.size()), c.operations);
        ASSERT_TRUE(itf->operation(c.operation));
        if (QString(c.name) != "SiviraFullWebServiceSoap") {
            EXPECT_EQ(itf->soapAction(c.operation), c.soapAction);
        }
    }
    EXPECT_EQ(reg().interface("SiviraFullWebServiceSoap")->soapAction("Autenticar"),
              QString(baseUri(Base::Ravex)) + "/Autenticar");
}

TEST(SoapRegistry, OperationsInTheOrderListed) {
    // Long lists: the ends and a few in between; short ones in full.
    const std::pair<const char*, QStringList> cases[] = {
        {"IMDFe",
         {"BuscarMDFes", "BuscarMDFesPorCarga", "BuscarMDFesPorPeriodo", "BuscarMDFePorProtocolo",
          "SolicitarEncerramentoMDFePorChaveCTe", "EnviarArquivoXMLMDFe", "ConsultaStatusMDFePorChaveCTe",
          "SolicitarEmissaoMDFe", "BuscarMDFesPorMDFeManual", "EnviarMDFeAquaviario",
          "AtualizarSituacaoMDFeAquaviario"}},
        {"ISMP",
         {"InsereSMP", "BuscaSMP", "BuscaListaSMP", "CancelaSMP", "InserePontoSMP", "FinalizaSMP", "BuscaTiposCarga",
          "BuscaTipoCarga", "BuscaSMPPlanoViagem", "AtualizaPreSMPCarregamento", "ReprogramaSMP", "InserePreSMP"}},
        {"IZVK",
         {"AS_ApplyUpdates", "AS_GetRecords", "AS_DataRequest", "AS_GetProviderNames", "AS_GetParams",
          "AS_RowRequest", "AS_Execute", "XmlArmazenado", "ConsultaNotasDestinadas"}},
        {"IZVKCep",
         {"AS_ApplyUpdates", "AS_GetRecords", "AS_DataRequest", "AS_GetProviderNames", "AS_GetParams",
          "AS_RowRequest", "AS_Execute", "ConsultaCep", "ConsultaEndereco"}},
        {"ATMWebSvrPortType",
         {"averbaCTe", "averbaCTe20", "averbaNFe", "averbaNFe20", "averbaATM", "listaErros", "AddBackMail"}},
        {"InvoiceCareServicesSoap", {"ObterDadosNFe", "ObterListagemNFe"}},
        {"SiviraFullWebServiceHttpGet",
         {"sgrCancelaProgramacao", "sgrRetornaReservasCliente", "Autenticar", "GravarLog", "RetornarViagemDevolucao",
          "CancelarViagem", "RetornarAnomalias", "RetornarNFsEntregues", "RetornarStatusVeiculo",
          "ConsultarPlacaDisponivel", "CancelarViagemPlanejada"}},
        {"WSTransacional", {"execute"}},
        {"LeitorCarnesWS", {"xml"}},
        {"VisiLog_Rotas_PRO_WSSoap", {"getRotas", "deletePedidosLote", "getRotasPer"}},
    };
    for (const auto& [name, expected] : cases) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(reg().interface(name));
        EXPECT_EQ(reg().interface(name)->operationNames(), expected);
    }
    EXPECT_EQ(reg().interface("SiviraFullWebServiceHttpPost")->operationNames(),
              reg().interface("SiviraFullWebServiceHttpGet")->operationNames());

    const struct {
        const char* name;
        int index;
        const char* operation;
    } samples[] = {
        {"ICargas", 0, "GerarEncaixeRetira"},      {"ICargas", 2, "RecebimentoBooking"},
        {"ICargas", 22, "EncerrarCarga"},          {"ICargas", 100, "AtualizarPrevisaoEntrega"},
        {"INFe", 0, "BuscarNotasFiscaisVinculadas"}, {"INFe", 33, "VincularNotaFiscal"},
        {"ICTe", 0, "BuscarAverbacaoCTes"},        {"ICTe", 41, "EnviarCTe"},
        {"SiviraFullWebServiceSoap", 0, "sgrImportarProgramacao"},
        {"SiviraFullWebServiceSoap", 26, "CancelarViagemPlanejada"},
    };
    for (const auto& s : samples) {
        SCOPED_TRACE(std::string(s.name) + " " + s.operation);
        const auto names = reg().interface(s.name)->operationNames();
        ASSERT_LT(s.index, names.size());
        EXPECT_EQ(names[s.index], s.operation);
    }
}

TEST(SoapRegistry, NoInterfaceRepeatsAnOperation) {
    // operation(name) finds the first: a repeated name would hide the second.
    for (const Interface* itf : reg().interfaces()) {
        const QStringList names = itf->operationNames();
        EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), names.size()) << itf->name.toStdString();
    }
}

struct OperationCase {
    const char* interface;
    const char* operation;
    QStringList arguments;  // name:kind[:type][@ns]
    const char* returns;    // kind[:type]
    const char* returnName;
};

TEST(SoapRegistry, OperationsArgumentsAndResults) {
    const QString dc = "http://schemas.datacontract.org/2004/07/";
    const OperationCase cases[] = {
        // Data contracts: the result element and, for a record argument, its type's namespace.
        {"ICargas", "RecebimentoBooking",
         {"booking:record:Booking2@" + dc + "Dominio.ObjetosDeValor.WebService.Carga"}, "none",
         "RecebimentoBookingResult"},
        {"ICargas", "EncerrarCarga", {"protocoloIntegracaoCarga:int", "ObservacaoEncerramento:string"}, "none",
         "EncerrarCargaResult"},
        {"IMDFe", "BuscarMDFes", {}, "none", "BuscarMDFesResult"},
        {"ISMP", "BuscaSMP", {"token:int"}, "none", "BuscaSMPResult"},
        // RPC and the others: no result name unless the service gives one.
        {"IZVK", "XmlArmazenado", {"grupo:string", "chave:string"}, "byte", ""},
        {"IZVK", "ConsultaNotasDestinadas",
         {"grupo:string", "cnpj:string", "datainicial:string", "datafinal:string", "limit:int", "customwhere:string"},
         "array:NFeStructArray", ""},
        {"IZVKCep", "ConsultaEndereco",
         {"pHashAut:string", "endereco:string", "bairro:string", "nome_munic:string", "uf:string", "limit:int",
          "pInfo:string"},
         "array:CepStructArray", ""},
        {"IZVKCep", "AS_GetProviderNames", {}, "variant", ""},
        {"ATMWebSvrPortType", "listaErros", {"usuario:string", "senha:string", "codatm:string"}, "string", ""},
        {"InvoiceCareServicesSoap", "ObterListagemNFe",
         {"userName:string", "Password:string", "tipoNfe:int", "PeriodoMesAno:string"}, "string",
         "ObterListagemNFeResult"},
        {"SiviraFullWebServiceHttpPost", "GravarLog", {"Login:string", "Senha:string"}, "none", ""},
        {"WSTransacional", "execute", {"arg0:record:requestTO"}, "array:responseTO", "return"},
        {"LeitorCarnesWS", "xml", {"xml:string", "codigoEmpresa:string", "senha:string"}, "string", ""},
        {"VisiLog_Rotas_PRO_WSSoap", "getRotasPer",
         {"SeacAut:string", "Lote:string", "status:string", "codRota:string", "dateI:string", "dateF:string"},
         "string", ""},
    };
    for (const OperationCase& c : cases) {
        SCOPED_TRACE(std::string(c.interface) + "." + c.operation);
        const Operation* op = reg().interface(c.interface)->operation(c.operation);
        ASSERT_TRUE(op);
        QStringList args;
        for (const Argument& a : op->arguments) {
            QString s = a.name + ':' + kindName(a.kind);
            if (!a.typeName.isEmpty())
                s += ':' + a.typeName;
            if (!a.ns.isEmpty())
                s += '@' + a.ns;
            args << s;
        }
        EXPECT_EQ(args, c.arguments);
        QString returns = kindName(op->returns);
        if (!op->returnType.isEmpty())
            returns += ':' + op->returnType;
        EXPECT_EQ(returns, c.returns);
        EXPECT_EQ(op->returnName, c.returnName);
        if (op->returns == Kind::Array) {
            EXPECT_TRUE(op->returnArray);
        }
    }
}

TEST(SoapRegistry, ArraysWithNamespaceAndItemNames) {
    const struct {
        const char* unit;
        const char* array;
        const char* ns;
        const char* itemName;
    } cases[] = {
        {"WSCargas", "ArrayOfint", "http://schemas.microsoft.com/2003/10/Serialization/Arrays", "int"},
        {"WSCTe", "ArrayOfstring", "http://schemas.microsoft.com/2003/10/Serialization/Arrays", "string"},
        {"WSNFe", "ArrayOfPedido", "http://schemas.datacontract.org/2004/07/Dominio.ObjetosDeValor", "Pedido"},
        {"WS_CEP", "CepStructArray", "urn:ActionWebService", "CepStruct"},
        {"WS_MDE", "NFeStructArray", "urn:U_ZVK", "NFeStruct"},
        {"WS_PamCard", "responseTO", "", "fields"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.array);
        const ArrayType* array = reg().array(c.unit, c.array);
        ASSERT_TRUE(array);
        EXPECT_EQ(array->ns, c.ns);
        EXPECT_EQ(array->itemName, c.itemName);
    }
}

TEST(SoapRegistry, RecordPropertiesInSchemaOrder) {
    const struct {
        const char* unit;
        const char* record;
        const char* xmlName;
        const char* ns;
        QStringList properties;
    } cases[] = {
        {"WSCargas", "Protocolos4", "Protocolos",
         "http://schemas.datacontract.org/2004/07/Dominio.ObjetosDeValor.WebService.Carga",
         {"Destinatario:record:Pessoa2?", "ParametroIdentificacaoCliente:string?", "RastreamentoPedido:string?",
          "Remetente:record:Pessoa2?", "protocoloIntegracaoCarga:int?", "protocoloIntegracaoPedido:int?"}},
        {"WSMDFe", "RetornoOfstring2", "RetornoOfstring", "http://schemas.datacontract.org/2004/07/SGT.WebService",
         {"CodigoMensagem:int?", "DataRetorno:string?", "Mensagem:string?", "Objeto:string?", "Status:bool?"}},
        {"WSNFe", "RetornoOfPaginacaoOfProtocolosVQbIXuKl51p1vPsU2", "RetornoOfPaginacaoOfProtocolosVQbIXuKl51p1vPsU",
         "http://schemas.datacontract.org/2004/07/SGT.WebService",
         {"CodigoMensagem:int?", "DataRetorno:string?", "Mensagem:string?", "Objeto:record:PaginacaoOfProtocolos2?",
          "Status:bool?"}},
        {"WSCTe", "PaginacaoOfint2", "PaginacaoOfint", "http://schemas.datacontract.org/2004/07/SGT.WebService",
         {"Itens:array:ArrayOfint?", "NumeroTotalDeRegistro:int?"}},
        {"WS_CEP", "CepStruct", "CepStruct", "urn:ActionWebService",
         {"cod_munic:string", "cep:string", "endereco:string", "uf:string", "nome_munic:string", "bairro:string"}},
        {"WS_MDE", "NFeStruct", "NFeStruct", "urn:U_ZVK",
         {"chave:string", "situacao:string", "serie:string", "dtautorizacao:string", "dtemissao:string",
          "dtcancelamento:string", "docdestinatario:string", "nomedestinatario:string", "cnpj:string", "nnf:int",
          "codnf:int", "xmldestinatario:string", "eventos:int", "email:string"}},
        {"WS_PamCard", "requestTO", "requestTO", baseUri(Base::PamCard),
         {"context:string", "fields:array:ArrayOffieldTO[fields]"}},
        {"WS_PamCard", "fieldTO", "fieldTO", baseUri(Base::PamCard), {"key:string", "value:string"}},
        {"WSIntegracaoRavex", "Retorno2", "Retorno", baseUri(Base::Ravex),
         {"Id:int", "Mensagem:string?", "Identificador:string?"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record);
        const RecordType* type = reg().record(c.unit, c.record);
        ASSERT_TRUE(type);
        EXPECT_EQ(type->xmlName, c.xmlName);
        EXPECT_EQ(type->ns, c.ns);
        EXPECT_EQ(describe(*type), c.properties);
    }
}

TEST(SoapRegistry, DataContractPairsHaveTheirGlobalElementClass) {
    // Booking2 is the complex type; Booking, derived from it, the global element of the same XML name.
    for (const char* unit : {"WSCargas", "WSNFe", "WSCTe", "WSMDFe"}) {
        SCOPED_TRACE(unit);
        const RecordType* type = reg().record(unit, "RetornoOfint2");
        const RecordType* element = reg().record(unit, "RetornoOfint");
        ASSERT_TRUE(type && element);
        EXPECT_EQ(element->base, type);
        EXPECT_EQ(element->xmlName, type->xmlName);
        EXPECT_EQ(element->ns, type->ns);
        EXPECT_EQ(describe(*element), describe(*type));
        ASSERT_TRUE(reg().record(unit, "Booking"));
        EXPECT_EQ(reg().record(unit, "Booking")->base, reg().record(unit, "Booking2"));
    }
    // Numbered variants of another namespace have no element class of their own.
    EXPECT_FALSE(reg().record("WSCargas", "Carregamento"));
    EXPECT_FALSE(reg().record("WS_CEP", "CepStruct")->base);
}

TEST(SoapRegistry, EachTransportUnitHasItsOwnCopies) {
    // The four units declare the same families; a nested type resolves within its own unit.
    QSet<const RecordType*> pessoas;
    for (const char* unit : {"WSCargas", "WSNFe", "WSCTe", "WSMDFe"}) {
        SCOPED_TRACE(unit);
        const RecordType* protocolos = reg().record(unit, "Protocolos4");
        ASSERT_TRUE(protocolos);
        const Property& destinatario = protocolos->properties()[protocolos->indexOf("Destinatario")];
        EXPECT_EQ(destinatario.record, reg().record(unit, "Pessoa2"));
        EXPECT_EQ(destinatario.record->unit, unit);
        pessoas.insert(destinatario.record);
    }
    EXPECT_EQ(pessoas.size(), 4);
    // Looked up by XML type, the first registered copy answers.
    const RecordType* byXml = reg().recordByXml("urn:U_ZVK", "NFeStruct");
    EXPECT_EQ(byXml, reg().record("WS_MDE", "NFeStruct"));
}
