// The registry as the units leave it at load: interfaces with their operations in order, records
// with their properties in schema order, what each operation registers beside its name, and what the
// contracts leave to the providers' descriptions.
#include <gtest/gtest.h>

#include "services/QtPrint.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <functional>

#include "host/LibrarySettings.h"
#include "services/ServiceSettings.h"
#include "services/SoapRegistry.h"
#include "services/SoapXml.h"

using namespace services;
using servicetest::ProviderSettings;

namespace {

// A unit of the tests' own whose declarations disagree with the table of what is pending: the
// registry must say so rather than leave a result or a record silently empty.
constexpr NsDef kIncoerenteNs{Base::Literal, "urn:teste:incoerente"};
constexpr PropertyDef kCampo[] = {{"x", Kind::String}};
constexpr RecordDef kIncoerentes[] = {
    {"SemCampos", "SemCampos", kIncoerenteNs, {}},
    {"SemNamespace", "SemNamespace", {Base::Pending}, kCampo},
    {"Pedido3", "Pedido", kIncoerenteNs, kCampo},  // listed as waiting for both
};
constexpr OperationDef kIncoerenteContrato[] = {{"SemResultado"}};
constexpr OperationDef kIncoerenteRpc[] = {{"SemTipo", {}, Kind::Array}, {"Procedimento"}};
constexpr InterfaceDef kIncoerenteInterfaces[] = {
    {"ITesteIncoerente", kIncoerenteNs, {}, Style::Document, "utf-8", kIncoerenteContrato, true},
    {"ITesteIncoerenteRpc", kIncoerenteNs, {}, Style::Rpc, "utf-8", kIncoerenteRpc},
};
const Registrar registraIncoerente{"TesteIncoerente", {kIncoerentes}, {}, kIncoerenteInterfaces};

bool fromIncoherentUnit(const QString& problem) {
    return problem.startsWith("TesteIncoerente.") || problem.startsWith("ITesteIncoerente");
}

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

// "args,later,result,resultns,fields,ns": what the contracts leave pending.
QString pendingText(unsigned pending) {
    QStringList out;
    const std::pair<unsigned, const char*> names[] = {
        {PendingArguments, "args"}, {PendingLaterArguments, "later"}, {PendingResult, "result"},
        {PendingResultNs, "resultns"}, {PendingFields, "fields"},     {PendingNs, "ns"},
    };
    for (const auto& [flag, name] : names)
        if (pending & flag)
            out << name;
    return out.join(',');
}

// The namespace's URI, "pending" when the contracts do not give it.
QString nsText(const Namespace& ns) {
    return ns.base == Base::Pending ? QString("pending") : ns.uri("teste");
}

std::string refusal(const std::function<void()>& call) {
    try {
        call();
    } catch (const std::exception& e) {
        return e.what();
    }
    return {};
}

}  // namespace

TEST(SoapRegistry, EveryTableResolvesAtLoad) {
    // A misspelt type in any unit's table, or a declaration the table of what is pending does not
    // account for, shows here, not as a null type at the first message.
    QStringList problems = reg().problems();
    problems.removeIf(fromIncoherentUnit);
    EXPECT_EQ(problems, QStringList());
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
    const ProviderSettings settings;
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
        // The provider's URI as set, a slash and the name.
        {"SiviraFullWebServiceSoap", "WSIntegracaoRavex", servicetest::kRavex, "Autenticar",
         "urn:teste:rastreamento/Autenticar", Style::Document, "utf-8", 27},
        {"SiviraFullWebServiceHttpGet", "WSIntegracaoRavex", servicetest::kRavex, "Autenticar", "", Style::Rpc,
         "utf-8", 11},
        {"SiviraFullWebServiceHttpPost", "WSIntegracaoRavex", servicetest::kRavex, "Autenticar", "", Style::Rpc,
         "utf-8", 11},
        {"WSTransacional", "WS_PamCard", servicetest::kPamCard, "execute", "", Style::Document, "", 1},
        {"LeitorCarnesWS", "WSIntegracaoSafeTrace", servicetest::kSafeTrace, "xml", "", Style::Document, "UTF-8",
         1},
        {"VisiLog_Rotas_PRO_WSSoap", "U_RoterizacaoVisilogWS", "http://tempuri.org/", "getRotas",
         "http://tempuri.org/getRotas", Style::Document, "utf-8", 3},
    };
    for (const InterfaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Interface* itf = reg().interface(c.name);
        ASSERT_TRUE(itf);
        EXPECT_EQ(itf->unit, c.unit);
        EXPECT_EQ(itf->ns(), c.ns);
        EXPECT_EQ(itf->style, c.style);
        EXPECT_EQ(itf->encoding, c.encoding);
        EXPECT_EQ(int(itf->operations.size()), c.operations);
        ASSERT_TRUE(itf->operation(c.operation));
        EXPECT_EQ(itf->soapAction(c.operation), c.soapAction);
    }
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
    const char* resultNs;  // data contracts; "pending" when not given
    const char* pending;   // as pendingText
};

TEST(SoapRegistry, OperationsArgumentsAndResults) {
    const ProviderSettings settings;
    const QString dc = "http://schemas.datacontract.org/2004/07/";
    const char* sgt = "http://schemas.datacontract.org/2004/07/SGT.WebService";
    const QStringList credentials = {"usuario:string", "senha:string", "codatm:string"};
    const OperationCase cases[] = {
        // Data contracts: the result element, the envelope record whose payload waits, its namespace,
        // and for a record argument its type's namespace.
        {"ICargas", "RecebimentoBooking",
         {"booking:record:Booking2@" + dc + "Dominio.ObjetosDeValor.WebService.Carga"}, "record",
         "RecebimentoBookingResult", sgt, "result"},
        {"ICargas", "EncerrarCarga", {"protocoloIntegracaoCarga:int", "ObservacaoEncerramento:string"}, "record",
         "EncerrarCargaResult", sgt, "result"},
        {"ICargas", "GerarEncaixeRetira", {}, "record", "GerarEncaixeRetiraResult", sgt, "args,result"},
        {"INFe", "VincularNotaFiscal", {}, "record", "VincularNotaFiscalResult", sgt, "args,result"},
        {"ICTe", "BuscarCTes", {}, "record", "BuscarCTesResult", sgt, "args,result"},
        {"IMDFe", "BuscarMDFes", {}, "record", "BuscarMDFesResult", sgt, "args,result"},
        // The token first; the Retorno… record and its namespace wait.
        {"ISMP", "BuscaSMP", {"token:int"}, "record", "BuscaSMPResult", "pending", "later,result,resultns"},
        {"ISMP", "InserePreSMP", {"token:int"}, "record", "InserePreSMPResult", "pending", "later,result,resultns"},
        // RPC and the others: no result name unless the service gives one.
        {"IZVK", "XmlArmazenado", {"grupo:string", "chave:string"}, "byte", "", "", ""},
        {"IZVK", "ConsultaNotasDestinadas",
         {"grupo:string", "cnpj:string", "datainicial:string", "datafinal:string", "limit:int", "customwhere:string"},
         "array:NFeStructArray", "", "", ""},
        {"IZVKCep", "ConsultaCep", {"pHashAut:string", "cep:string", "pInfo:string"}, "array:CepStructArray", "", "",
         ""},
        {"IZVKCep", "ConsultaEndereco",
         {"pHashAut:string", "endereco:string", "bairro:string", "nome_munic:string", "uf:string", "limit:int",
          "pInfo:string"},
         "array:CepStructArray", "", "", ""},
        {"IZVKCep", "AS_GetProviderNames", {}, "variant", "", "", ""},
        {"ATMWebSvrPortType", "averbaCTe20", credentials + QStringList{"xmlCTe:string"}, "string", "", "", ""},
        {"ATMWebSvrPortType", "averbaNFe", credentials + QStringList{"xmlNFe:string"}, "string", "", "", ""},
        {"ATMWebSvrPortType", "listaErros", credentials, "string", "", "", ""},
        {"ATMWebSvrPortType", "averbaATM",
         credentials + QStringList{"Serie:string", "Numero:string", "UFOrigem:string", "UFDestino:string",
                                   "Urbano:string", "TipoMercadoria:string"},
         "string", "", "", "later"},
        {"ATMWebSvrPortType", "AddBackMail",
         credentials + QStringList{"aplicacao:string", "assunto:string", "remetentes:string", "destinatarios:string",
                                   "corpo:string", "chave:string"},
         "string", "", "", "later"},
        {"InvoiceCareServicesSoap", "ObterDadosNFe", {"userName:string", "Password:string", "chaveNFe:string"},
         "string", "ObterDadosNFeResult", "", ""},
        {"InvoiceCareServicesSoap", "ObterListagemNFe",
         {"userName:string", "Password:string", "tipoNfe:int", "PeriodoMesAno:string"}, "string",
         "ObterListagemNFeResult", "", ""},
        // Login and Senha first; the rest, and which return Retorno2, wait.
        {"SiviraFullWebServiceSoap", "ImportarViagem", {"Login:string", "Senha:string"}, "none", "", "",
         "later,result"},
        {"SiviraFullWebServiceHttpPost", "GravarLog", {"Login:string", "Senha:string"}, "none", "", "",
         "later,result"},
        {"SiviraFullWebServiceHttpGet", "CancelarViagemPlanejada", {"Login:string", "Senha:string"}, "none", "", "",
         "later,result"},
        {"WSTransacional", "execute", {"arg0:record:requestTO"}, "array:responseTO", "return", "", ""},
        {"LeitorCarnesWS", "xml", {"xml:string", "codigoEmpresa:string", "senha:string"}, "string", "", "", ""},
        {"VisiLog_Rotas_PRO_WSSoap", "getRotas",
         {"SeacAut:string", "Lote:string", "status:string", "codRota:string", "date:string"}, "string", "", "", ""},
        {"VisiLog_Rotas_PRO_WSSoap", "deletePedidosLote", {"SeacAut:string", "Lote:string", "Justificativa:string"},
         "string", "", "", ""},
        {"VisiLog_Rotas_PRO_WSSoap", "getRotasPer",
         {"SeacAut:string", "Lote:string", "status:string", "codRota:string", "dateI:string", "dateF:string"},
         "string", "", "", ""},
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
            if (!a.ns().isEmpty())
                s += '@' + a.ns();
            args << s;
        }
        EXPECT_EQ(args, c.arguments);
        QString returns = kindName(op->returns);
        if (!op->returnType.isEmpty())
            returns += ':' + op->returnType;
        EXPECT_EQ(returns, c.returns);
        EXPECT_EQ(op->returnName, c.returnName);
        EXPECT_EQ(nsText(op->resultNsDef), c.resultNs);
        EXPECT_EQ(pendingText(op->pending), c.pending);
        if (op->returns == Kind::Array) {
            EXPECT_TRUE(op->returnArray);
        }
    }
}

TEST(SoapRegistry, WhatEachInterfaceLeavesToTheDescription) {
    // Counted over every operation: how many wait for all their arguments, for those after the first
    // ones, for the result's type and for its namespace; the data contracts' results are all envelopes
    // named after the operation.
    const struct {
        const char* name;
        int operations, arguments, later, result, resultNs;
        bool dataContract = false;
    } cases[] = {
        {"ICargas", 101, 99, 0, 101, 0, true},
        {"INFe", 34, 34, 0, 34, 0, true},
        {"ICTe", 42, 42, 0, 42, 0, true},
        {"IMDFe", 11, 11, 0, 11, 0, true},
        {"ISMP", 12, 0, 12, 12, 12, true},
        {"IZVK", 9, 0, 0, 0, 0},
        {"IZVKCep", 9, 0, 0, 0, 0},
        {"ATMWebSvrPortType", 7, 0, 2, 0, 0},
        {"InvoiceCareServicesSoap", 2, 0, 0, 0, 0},
        {"SiviraFullWebServiceSoap", 27, 0, 27, 27, 0},
        {"SiviraFullWebServiceHttpGet", 11, 0, 11, 11, 0},
        {"SiviraFullWebServiceHttpPost", 11, 0, 11, 11, 0},
        {"WSTransacional", 1, 0, 0, 0, 0},
        {"LeitorCarnesWS", 1, 0, 0, 0, 0},
        {"VisiLog_Rotas_PRO_WSSoap", 3, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Interface* itf = reg().interface(c.name);
        ASSERT_TRUE(itf);
        int arguments = 0, later = 0, result = 0, resultNs = 0;
        for (const Operation& op : itf->operations) {
            arguments += bool(op.pending & PendingArguments);
            later += bool(op.pending & PendingLaterArguments);
            result += bool(op.pending & PendingResult);
            resultNs += bool(op.pending & PendingResultNs);
            if (op.pending & PendingArguments) {
                EXPECT_TRUE(op.arguments.empty()) << op.name.toStdString();
            }
            const bool typed = op.returnRecord || op.returnArray;
            if (op.pending & PendingResult) {
                EXPECT_FALSE(typed) << op.name.toStdString();
            } else if (op.returns == Kind::Record || op.returns == Kind::Array) {
                EXPECT_TRUE(typed) << op.name.toStdString();
            }
            if (c.dataContract) {
                EXPECT_EQ(op.returns, Kind::Record) << op.name.toStdString();
                EXPECT_EQ(op.returnName, op.name + "Result");
            }
        }
        EXPECT_EQ(int(itf->operations.size()), c.operations);
        EXPECT_EQ(arguments, c.arguments);
        EXPECT_EQ(later, c.later);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(resultNs, c.resultNs);
    }
}

TEST(SoapRegistry, DeclarationsThatDisagreeWithWhatIsPendingAreReported) {
    QStringList problems = reg().problems();
    problems.removeIf([](const QString& p) { return !fromIncoherentUnit(p); });
    problems.sort();
    EXPECT_EQ(problems, (QStringList{
                            "ITesteIncoerente.SemResultado: resultado sem tipo fora da tabela de pendências",
                            "ITesteIncoerenteRpc.SemTipo: resultado sem tipo fora da tabela de pendências",
                            "TesteIncoerente.Pedido3: namespace declarado que a tabela dá como pendente",
                            "TesteIncoerente.Pedido3: registro com elementos que a tabela dá como pendentes",
                            "TesteIncoerente.SemCampos: registro sem elementos que a tabela não dá como pendentes",
                            "TesteIncoerente.SemNamespace: namespace pendente fora da tabela",
                        }));
}

TEST(SoapRegistry, ArraysWithNamespaceAndItemNames) {
    const ProviderSettings settings;
    const char* arrays = "http://schemas.microsoft.com/2003/10/Serialization/Arrays";
    const struct {
        const char* unit;
        const char* array;
        const char* ns;
        const char* itemName;
        const char* itemNs;
    } cases[] = {
        {"WSCargas", "ArrayOfint", arrays, "int", arrays},
        {"WSCTe", "ArrayOfstring", arrays, "string", arrays},
        {"WSNFe", "ArrayOfPedido", "http://schemas.datacontract.org/2004/07/Dominio.ObjetosDeValor", "Pedido",
         "http://schemas.datacontract.org/2004/07/Dominio.ObjetosDeValor"},
        {"WS_CEP", "CepStructArray", "urn:ActionWebService", "CepStruct", "urn:ActionWebService"},
        {"WS_MDE", "NFeStructArray", "urn:U_ZVK", "NFeStruct", "urn:U_ZVK"},
        // The provider's namespace; the fields unqualified, as in the request.
        {"WS_PamCard", "responseTO", servicetest::kPamCard, "fields", ""},
        {"WS_PamCard", "ArrayOffieldTO", servicetest::kPamCard, "fields", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.array);
        const ArrayType* array = reg().array(c.unit, c.array);
        ASSERT_TRUE(array);
        EXPECT_EQ(array->ns(), c.ns);
        EXPECT_EQ(array->itemName, c.itemName);
        EXPECT_EQ(array->itemNs(), c.itemNs);
    }
}

TEST(SoapRegistry, RecordPropertiesInSchemaOrder) {
    const ProviderSettings settings;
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
        {"WSCargas", "RetornoOfboolean2", "RetornoOfboolean", "http://schemas.datacontract.org/2004/07/SGT.WebService",
         {"CodigoMensagem:int?", "DataRetorno:string?", "Mensagem:string?", "Objeto:bool?", "Status:bool?"}},
        {"WSCTe", "RetornoOfint2", "RetornoOfint", "http://schemas.datacontract.org/2004/07/SGT.WebService",
         {"CodigoMensagem:int?", "DataRetorno:string?", "Mensagem:string?", "Objeto:int?", "Status:bool?"}},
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
        {"WS_PamCard", "requestTO", "requestTO", servicetest::kPamCard,
         {"context:string", "fields:array:ArrayOffieldTO[fields]"}},
        {"WS_PamCard", "fieldTO", "fieldTO", servicetest::kPamCard, {"key:string", "value:string"}},
        {"WSIntegracaoRavex", "Retorno2", "Retorno", servicetest::kRavex,
         {"Id:int", "Mensagem:string?", "Identificador:string?"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record);
        const RecordType* type = reg().record(c.unit, c.record);
        ASSERT_TRUE(type);
        EXPECT_EQ(type->xmlName, c.xmlName);
        EXPECT_EQ(type->ns(), c.ns);
        EXPECT_EQ(describe(*type), c.properties);
        EXPECT_EQ(type->pending, Given);
    }
}

TEST(SoapRegistry, RecordsWithElementsFromTheContractsAndThoseThatWait) {
    // Per unit, every record class in declaration order: its elements given (a count) or pending,
    // and its namespace pending or not. The four transport units hold the same list.
    const QStringList transporte = {
        "RetornoOfboolean2 5", "RetornoOfboolean 5", "RetornoOfint2 5", "RetornoOfint 5", "RetornoOfstring2 5",
        "RetornoOfstring 5", "RetornoOfPaginacaoOfProtocolosVQbIXuKl51p1vPsU2 5",
        "RetornoOfPaginacaoOfProtocolosVQbIXuKl51p1vPsU 5", "PaginacaoOfint2 2", "PaginacaoOfint 2",
        "PaginacaoOfProtocolos2 2", "PaginacaoOfProtocolos 2", "Protocolos4 6",
        "Pessoa2 fields", "Pessoa fields", "Empresa3 fields", "Cliente2 fields", "Cliente fields",
        "Motorista2 fields", "Motorista fields", "Endereco2 fields", "Endereco fields", "Localidade2 fields",
        "Localidade fields", "Regiao2 fields", "Regiao fields", "Pais2 fields", "Pais fields", "Veiculo2 fields",
        "Veiculo fields", "ModeloVeicular2 fields", "ModeloVeicular fields", "Equipamento2 fields",
        "Equipamento fields", "NotaFiscal2 fields", "NotaFiscal fields", "CTe3 fields", "MDFe2 fields",
        "MDFe fields", "Averbacao2 fields", "Averbacao fields", "ValePedagio2 fields", "ValePedagio fields",
        "CargaIntegracao2 fields", "CargaIntegracao fields", "Pedido2 fields", "Pedido fields",
        "Pedido3 fields,ns", "Pedido4 fields,ns", "Pedido5 fields,ns", "Pedido6 fields,ns", "Pedido7 fields,ns",
        "Pedido8 fields,ns", "Carregamento3 fields", "Carregamento4 fields,ns", "Protocolos2 fields,ns",
        "Protocolos fields,ns", "Protocolos3 fields,ns", "Booking2 fields", "Booking fields",
    };
    const std::pair<const char*, QStringList> cases[] = {
        {"WSCargas", transporte},
        {"WSNFe", transporte},
        {"WSCTe", transporte},
        {"WSMDFe", transporte},
        {"ApisulLog", {}},
        {"WSIntegracaoRavex", {"Retorno2 3", "Retorno 3"}},
        {"WS_PamCard", {"fieldTO 2", "requestTO 2"}},
        {"WS_CEP", {"CepStruct 6"}},
        {"WS_MDE", {"NFeStruct 14"}},
    };
    for (const auto& [unit, expected] : cases) {
        SCOPED_TRACE(unit);
        QStringList got;
        for (const RecordType* type : reg().records(unit)) {
            QString status = pendingText(type->pending);
            if (status.isEmpty())
                status = QString::number(type->properties().size());
            got << type->name + ' ' + status;
            EXPECT_EQ(bool(type->pending & PendingFields), type->properties().empty()) << type->name.toStdString();
            EXPECT_EQ(bool(type->pending & PendingNs), type->nsDef.base == Base::Pending)
                << type->name.toStdString();
        }
        EXPECT_EQ(got, expected);
    }
}

TEST(SoapRegistry, NumberedVariantsAreDistinctTypesOfOneXmlName) {
    // Pedido2 to Pedido8, Protocolos2 to Protocolos4, Carregamento3 and 4: one XML name each, in
    // namespaces of their own; the ones the contracts do not place are refused when a message needs them.
    const ProviderSettings settings;
    const QString dominio = "http://schemas.datacontract.org/2004/07/Dominio.ObjetosDeValor";
    const QString carga = dominio + ".WebService.Carga";
    const struct {
        const char* xmlName;
        QStringList classes;  // name@namespace
    } cases[] = {
        {"Pedido",
         {"Pedido2@" + dominio, "Pedido@" + dominio, "Pedido3@pending", "Pedido4@pending", "Pedido5@pending",
          "Pedido6@pending", "Pedido7@pending", "Pedido8@pending"}},
        {"Protocolos", {"Protocolos4@" + carga, "Protocolos2@pending", "Protocolos@pending", "Protocolos3@pending"}},
        {"Carregamento", {"Carregamento3@" + carga, "Carregamento4@pending"}},
    };
    for (const char* unit : {"WSCargas", "WSNFe", "WSCTe", "WSMDFe"}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(unit) + " " + c.xmlName);
            QStringList got;
            for (const RecordType* type : reg().records(unit))
                if (type->xmlName == c.xmlName)
                    got << type->name + '@' + nsText(type->nsDef);
            EXPECT_EQ(got, c.classes);
        }
    }
    Record pedido(*reg().record("WSNFe", "Pedido5"));
    const std::string why = refusal([&] { toXml(pedido); });
    EXPECT_NE(why.find("O namespace de Pedido5 (WSNFe) não está definido"), std::string::npos) << why;
    EXPECT_NE(why.find("descrição publicada pelo fornecedor"), std::string::npos) << why;
    // By XML type, only the variant of that namespace answers (from whichever unit registered first).
    ASSERT_TRUE(reg().recordByXml(dominio, "Pedido"));
    EXPECT_EQ(reg().recordByXml(dominio, "Pedido")->name, "Pedido2");
    ASSERT_TRUE(reg().recordByXml(carga, "Protocolos"));
    EXPECT_EQ(reg().recordByXml(carga, "Protocolos")->name, "Protocolos4");
}

TEST(SoapRegistry, UnitsDeclareNoMoreRecordClassesThanTheContractsCount) {
    // Both classes of a pair count; a unit short of its count has classes the contracts do not name.
    const struct {
        const char* unit;
        int registered, counted;
    } cases[] = {
        {"WSCargas", 60, 468},   {"WSCTe", 60, 238},     {"WSNFe", 60, 174},
        {"WSMDFe", 60, 94},      {"ApisulLog", 0, 88},   {"WSIntegracaoRavex", 2, 35},
        {"WS_PamCard", 2, 2},    {"WS_CEP", 1, 1},       {"WS_MDE", 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unit);
        EXPECT_EQ(int(reg().records(c.unit).size()), c.registered);
        int counted = -1;
        for (const PendingDef& row : kPending)
            if (row.about == About::Unit && QString(row.name) == c.unit)
                counted = row.classes;
        EXPECT_EQ(counted, c.counted);
    }
    for (const PendingDef& row : kPending) {
        if (row.about == About::Unit) {
            EXPECT_LE(int(reg().records(row.name).size()), row.classes) << row.name;
        }
    }
}

TEST(SoapRegistry, WhatIsPendingAndTheRegistryNameTheSameThings) {
    // A misspelt row would leave what it lists unaccounted for, or account for nothing; and every
    // record class of a listed unit is listed, given or waiting, so the table is the one place to look.
    for (const PendingDef& row : kPending) {
        if (row.about != About::Unit)
            continue;
        for (const RecordType* type : reg().records(row.name)) {
            if (type->base)
                continue;  // a global element's class goes with its complex type
            bool listed = false;
            for (const PendingDef& r : kPending)
                listed = listed || (r.about == About::Record && type->name == r.name);
            EXPECT_TRUE(listed) << row.name << "." << type->name.toStdString();
        }
    }
    for (const PendingDef& row : kPending) {
        SCOPED_TRACE(row.name);
        const QString name = row.name;
        switch (row.about) {
            case About::Unit: EXPECT_TRUE(reg().units().contains(name)); break;
            case About::Record: {
                bool declared = false;
                for (const QString& unit : reg().units())
                    declared = declared || reg().record(unit, name);
                EXPECT_TRUE(declared);
                break;
            }
            case About::Operations: {
                const Interface* itf = reg().interface(name.section('.', 0, 0));
                ASSERT_TRUE(itf);
                const QString op = name.section('.', 1);
                EXPECT_TRUE(op == "*" || itf->operation(op));
                break;
            }
        }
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
        EXPECT_EQ(element->ns(), type->ns());
        EXPECT_EQ(describe(*element), describe(*type));
        ASSERT_TRUE(reg().record(unit, "Booking"));
        EXPECT_EQ(reg().record(unit, "Booking")->base, reg().record(unit, "Booking2"));
    }
    // Numbered variants of another namespace have no element class of their own.
    EXPECT_FALSE(reg().record("WSCargas", "Carregamento"));
    EXPECT_FALSE(reg().record("WS_CEP", "CepStruct")->base);
    // The tracking service's pair, and its element written under the provider's namespace.
    const ProviderSettings settings;
    const RecordType* retorno = reg().record("WSIntegracaoRavex", "Retorno");
    ASSERT_TRUE(retorno);
    EXPECT_EQ(retorno->base, reg().record("WSIntegracaoRavex", "Retorno2"));
    EXPECT_EQ(retorno->ns(), servicetest::kRavex);
    Record r(*retorno);
    r.set("Id", 7);
    EXPECT_EQ(toXml(r), QByteArray(R"(<n1:Retorno xmlns:n1="urn:teste:rastreamento"><n1:Id>7</n1:Id></n1:Retorno>)"));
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

TEST(SoapRegistry, ProviderNamespacesAreSettingsWithNoDefault) {
    // Whatever needs a provider's URI refuses while it is not set, naming the setting and the variable;
    // so does a value that is not a URI. The other services do not need the settings at all.
    const struct {
        const char* what;
        const char* key;
        std::function<void()> call;
    } needs[] = {
        {"tracking interface", "ws_ravex_namespace", [] { reg().interface("SiviraFullWebServiceSoap")->ns(); }},
        {"tracking action", "ws_ravex_namespace",
         [] { reg().interface("SiviraFullWebServiceSoap")->soapAction("Autenticar"); }},
        {"tracking result", "ws_ravex_namespace",
         [] {
             Record r(*reg().record("WSIntegracaoRavex", "Retorno2"));
             toXml(r);
         }},
        {"tracking answer read", "ws_ravex_namespace",
         [] { fromXml("<Retorno><Id>1</Id></Retorno>", *reg().record("WSIntegracaoRavex", "Retorno2")); }},
        {"transactional request", "ws_pamcard_namespace",
         [] {
             Record r(*reg().record("WS_PamCard", "requestTO"));
             toXml(r);
         }},
        {"transactional response", "ws_pamcard_namespace", [] { reg().array("WS_PamCard", "responseTO")->ns(); }},
        {"traceability interface", "ws_safetrace_namespace", [] { reg().interface("LeitorCarnesWS")->ns(); }},
    };
    const std::pair<const char*, const char*> values[] = {
        {nullptr, "não está configurado: defina "},
        {"", "não está configurado: defina "},
        {"http://exemplo.test/ravex 2", "não é um endereço válido"},
        {"sem-esquema", "não é um endereço válido"},
        {"1urn:x", "não é um endereço válido"},
        {"ur_n:x", "não é um endereço válido"},
        {":sem-esquema", "não é um endereço válido"},
        {"urn:", "não é um endereço válido"},
        {"urn:x\ty", "não é um endereço válido"},
    };
    for (const auto& n : needs) {
        for (const auto& [value, message] : values) {
            SCOPED_TRACE(std::string(n.what) + " with " + (value ? value : "(unset)"));
            ProviderSettings settings;
            std::string variable = "VELTA_" + QString(n.key).toUpper().toStdString();
            settings.set(variable, value);
            try {
                n.call();
                ADD_FAILURE() << "sem recusa";
            } catch (const host::SettingsError& e) {
                const std::string why = e.what();
                EXPECT_NE(why.find(message), std::string::npos) << why;
                EXPECT_NE(why.find(n.key), std::string::npos) << why;
                EXPECT_NE(why.find(variable), std::string::npos) << why;
            }
        }
    }
    ProviderSettings none;
    for (const char* v : {"VELTA_WS_RAVEX_NAMESPACE", "VELTA_WS_PAMCARD_NAMESPACE", "VELTA_WS_SAFETRACE_NAMESPACE"})
        none.set(v, nullptr);
    EXPECT_EQ(reg().interface("ICargas")->ns(), "http://tempuri.org/");
    EXPECT_EQ(reg().interface("IZVK")->ns(), "urn:U_ZVK-IZVK");
    EXPECT_EQ(reg().record("WS_CEP", "CepStruct")->ns(), "urn:ActionWebService");
    EXPECT_FALSE(reg().recordByXml(servicetest::kRavex, "Retorno"));  // not an error: no such type now
}

TEST(SoapRegistry, ProviderNamespacesFromTheSettingsFile) {
    // The file's value when the variable is not set; the variable over the file; a file others can
    // read is refused as for every other setting.
    ProviderSettings settings;
    settings.set("VELTA_WS_PAMCARD_NAMESPACE", nullptr);
    ASSERT_TRUE(QDir(settings.configHome()).mkpath("velta"));
    const QString path = settings.configHome() + "/velta/velta_fin.conf";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("# servicos\nws_pamcard_namespace = urn:arquivo:pamcard\nws_ravex_namespace=urn:arquivo:ravex\n");
    file.close();
    ASSERT_TRUE(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner));

    EXPECT_EQ(reg().interface("WSTransacional")->ns(), "urn:arquivo:pamcard");
    EXPECT_EQ(reg().interface("SiviraFullWebServiceSoap")->ns(), servicetest::kRavex);
    settings.set("VELTA_WS_RAVEX_NAMESPACE", nullptr);
    EXPECT_EQ(reg().interface("SiviraFullWebServiceSoap")->soapAction("GravarLog"), "urn:arquivo:ravex/GravarLog");

    ASSERT_TRUE(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
    const std::string why = refusal([] { reg().interface("WSTransacional")->ns(); });
    EXPECT_NE(why.find("chmod 600"), std::string::npos) << why;
}
