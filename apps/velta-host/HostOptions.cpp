/*
 * Holds the Portuguese help text, turns the command line into an Options value and tells whether a
 * graphical display is configured. Parsing is one pass from left to right through a chain of tests
 * whose order matters, since the command already read decides how later arguments are taken:
 * formula and bordero claim theirs before the general options are tried. Rules that involve
 * several options are checked after the pass, once everything is known. A mistake is thrown as a
 * UsageError with a message for the user, and nothing here opens the database or reads an input
 * file.
 */
#include "HostOptions.h"

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "HostSession.h"

namespace host {

// The text is independent of the parser: a new command, option, range or default has to be changed
// both here and in parseOptions or knownCommand. The exit states described at its end are a
// contract for scripts.
const char* const kUsage =
    "Uso: velta-host [COMANDO] [OPÇÕES]\n"
    "\n"
    "Hospedeiro do plug-in financeiro velta_fin: abre o banco de dados, carrega o plug-in e\n"
    "chama as suas operações, pela janela principal ou pela linha de comando.\n"
    "\n"
    "Comandos:\n"
    "  gui [--db ARQUIVO]                      abre a janela principal \"Velta — Financeiro\"\n"
    "  tour [--db ARQUIVO]                     roteiro sem tela: cria o banco de demonstração se faltar,\n"
    "                                          lista os lotes pendentes e envia o primeiro para um\n"
    "                                          arquivo de remessa em remessas/, ao lado do banco;\n"
    "                                          grava o retorno do banco em retornos/ e o importa;\n"
    "                                          o envio é de verdade: a cada execução o banco fica\n"
    "                                          com um lote pendente a menos\n"
    "  init --db ARQUIVO [--demo] [--scale N]  cria o banco de dados (com os dados de demonstração e,\n"
    "                                          em retornos/, o retorno do banco para o lote enviado 2)\n"
    "  sql --db ARQUIVO \"COMANDO SQL\"          executa um comando (dialeto Oracle) e lista as linhas\n"
    "                                          separadas por tabulação, sob uma linha de cabeçalho;\n"
    "                                          com --company, a empresa da sessão (conferida)\n"
    "  batches --db ARQUIVO [--sent] [--where CRITÉRIO] [--order ORDEM]\n"
    "                                          lista os lotes de cheques em custódia pendentes\n"
    "                                          (com --sent, os enviados), filtrados e ordenados\n"
    "                                          como no Filtro da tela: CRITÉRIO é uma condição SQL\n"
    "                                          sobre as colunas da lista (\"VALOR_TOTAL\" > 100);\n"
    "                                          ORDEM, colunas separadas por vírgula, cada uma\n"
    "                                          seguida ou não de \" desc\" (\"DATA "
    "desc,ID_CUSTODIA_CHEQUE\");\n"
    "                                          mostra uma tabela com a situação (Pendente,\n"
    "                                          Enviado) e, com --sent, envio, usuário e arquivo\n"
    "  verificar --db ARQUIVO --batch ID       confere a linha magnética (CMC-7) e o CNPJ/CPF do\n"
    "                                          emitente de cada cheque do lote ID e lista os que o\n"
    "                                          banco recusaria (item, CMC-7, documento, motivo,\n"
    "                                          separados por tabulação); estado 1 quando há algum\n"
    "  remessa --db ARQUIVO --batch ID --out CAMINHO [--yes]\n"
    "                                          envia o lote pendente ID para o arquivo de remessa\n"
    "                                          CAMINHO (nome do arquivo com até 21 caracteres); um\n"
    "                                          lote com cheques com problema só vai com --yes\n"
    "  retorno --db ARQUIVO --account CONTA --file CAMINHO\n"
    "                                          importa o arquivo de retorno de custódia do banco\n"
    "                                          CAMINHO para a conta corrente CONTA (o\n"
    "                                          SEQUENCIAL_CONTA_CORRENTE) e lista os cheques\n"
    "                                          confirmados; um arquivo recusado não grava nada\n"
    "  formula [--json] [--] \"FÓRMULA\" [NOME=VALOR ...]\n"
    "                                          calcula uma fórmula de planilha como a dos juros do\n"
    "                                          borderô (sintaxe em inglês: ROUND, IF, vírgula entre\n"
    "                                          argumentos) e mostra o valor como a planilha o mostra,\n"
    "                                          ou o valor de erro (#DIV/0!, #NAME?); VALOR é um número\n"
    "                                          com ponto decimal, TRUE, FALSE, \"texto\", {1,2} (uma\n"
    "                                          lista, como os feriados de NETWORKDAYS) ou nada (a\n"
    "                                          célula vazia). Depois de -- tudo é fórmula e valores,\n"
    "                                          mesmo o que começa com -- (formula -- '--\"5\"'). Não\n"
    "                                          usa banco de dados. Fórmula inválida: a mensagem vai\n"
    "                                          para a saída de erros, estado 1. Com --json:\n"
    "                                          {\"valor\": ...}, e \"erro\" quando o valor é de erro\n"
    "  bordero list --db ARQUIVO [--all]        lista os borderôs da empresa da sessão (--company; com\n"
    "                                          --all, de todas as que o usuário pode usar), separados\n"
    "                                          por tabulação, como o cadastro de borderôs os mostra\n"
    "  bordero show --db ARQUIVO --id N        mostra o borderô N: cabeçalho, títulos e totais\n"
    "  bordero new --db ARQUIVO [CAMPOS]       inclui um borderô da empresa da sessão pela tela de\n"
    "                                          detalhes, com as regras da gravação; CAMPOS, digitados\n"
    "                                          como na tela: --date DD/MM/AAAA, --portfolio N,\n"
    "                                          --bank-number TEXTO, --bank N, --account CHAVE (a\n"
    "                                          SEQUENCIAL_CONTA_CORRENTE), --product N, ou --factoring N\n"
    "                                          com --fee VALOR e --registration-cost VALOR; --interest,\n"
    "                                          --charges, --repurchase, --other-fees VALOR,\n"
    "                                          --justification TEXTO; liberação: --release-bank N,\n"
    "                                          --release-account CHAVE, --history N,\n"
    "                                          --accounting-account NUMERO, --cost-object N,\n"
    "                                          --release-date DD/MM/AAAA. Recusado: a mensagem vai\n"
    "                                          para a saída de erros, estado 1, nada gravado\n"
    "  bordero delete --db ARQUIVO --id N [--yes]\n"
    "                                          exclui o borderô N (confirmação: só com --yes); um\n"
    "                                          borderô do qual foi gerada remessa não é excluído\n"
    "  bordero attach --db ARQUIVO --id N (--title NÚMERO [--key CHAVE] | --remittance N |\n"
    "                 --instruction N)        inclui no borderô N, como a aba Títulos: o título de\n"
    "                                          NÚMERO (vários com o mesmo número: o de CHAVE), os\n"
    "                                          títulos registrados pela remessa N ou os da instrução\n"
    "                                          de cobrança N; lista os títulos e os totais\n"
    "  bordero detach --db ARQUIVO --id N --title NÚMERO\n"
    "                                          retira do borderô N o título de NÚMERO; um título de\n"
    "                                          remessa gerada a partir do borderô fica (estado 1)\n"
    "  bordero totals --db ARQUIVO --id N      recalcula e grava, como a tela, o valor bruto, as\n"
    "                                          tarifas, os juros de cada título pela fórmula do\n"
    "                                          produto financeiro e o valor líquido do borderô N\n"
    "  bordero release --db ARQUIVO --id N --date DD/MM/AAAA [--history N] [--bank N]\n"
    "                 [--account CHAVE] [--accounting-account NUMERO] [--cost-object N]\n"
    "                                          libera o crédito do borderô N num movimento bancário,\n"
    "                                          com as conferências da aba Liberação Crédito\n"
    "  bordero undo --db ARQUIVO --id N        desfaz a liberação (recusada com o movimento conciliado)\n"
    "\n"
    "Sem comando: abre a janela quando há tela (DISPLAY ou WAYLAND_DISPLAY), senão faz o roteiro.\n"
    "\n"
    "Opções:\n"
    "  --db ARQUIVO        banco de dados embutido (gui e tour: var/velta.db da pasta do projeto,\n"
    "                      a mesma de scripts/run, por padrão)\n"
    "  --user NOME         usuário da sessão (padrão VELTA)\n"
    "  --company N         empresa padrão da sessão (padrão 1), uma das que o usuário pode\n"
    "                      usar; outra é recusada\n"
    "  --language 1|2|3    idioma das telas, do host e do plug-in: 1 português (padrão),\n"
    "                      2 espanhol, 3 inglês\n"
    "  --yes               responde Sim às confirmações (linha de comando): as do plug-in e a de\n"
    "                      enviar um lote com cheques com problema\n"
    "  --json              sql, batches, verificar, retorno e bordero: as linhas num documento JSON\n"
    "                      (uma lista de objetos com os nomes das colunas; veja o README) em vez\n"
    "                      de texto separado por tabulação; formula: o valor num objeto JSON\n"
    "  --json-money-as-text\n"
    "                      com --json: os valores monetários como texto JSON (\"870.40\"), que\n"
    "                      guarda as duas casas decimais em ferramentas que leem todo número\n"
    "                      como ponto flutuante (no jq, 870.40 vira 870.4; com jq -r, 870.40)\n"
    "  --screenshot PASTA  gui: grava imagens das telas em PASTA e sai\n"
    "  --help              esta ajuda\n"
    "\n"
    "Variáveis de ambiente:\n"
    "  VELTA_PLUGIN        caminho do plug-in (padrão: ../lib/libvelta_fin.so a partir da pasta\n"
    "                      do executável)\n"
    "\n"
    "Estado de saída: 0 quando a operação foi feita; 1 quando foi recusada ou falhou (a mensagem\n"
    "vai para a saída de erros); 2 quando a linha de comando está errada (a mensagem diz o quê e\n"
    "remete a esta ajuda).\n";

namespace {

// Accepts a whole decimal number between min and max, both included. from_chars takes no leading
// space or plus sign and stops at the first other character, so "12x" is refused because the end
// was not reached, and "" because there is no digit. A number too big for long long gets the first
// message; with limits 1 and 3, "4" parses and gets the second.
long long number(const std::string& option, const std::string& text, long long min, long long max) {
    long long v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size())
        throw UsageError(option + " espera um número inteiro: " + text);
    if (v < min || v > max)
        throw UsageError(option + " deve estar entre " + std::to_string(min) + " e " + std::to_string(max) +
                         ": " + text);
    return v;
}

// Options of the session and of the host, whatever the command.
bool sessionOption(const std::string& a) {
    // Consulted only after the bordero command, where an option not listed here goes to the
    // bordero operation instead. An option that must keep its general meaning there has to be in
    // this list.
    for (const char* k :
         {"--db", "--user", "--company", "--language", "--yes", "--help", "--json", "--json-money-as-text"})
        if (a == k)
            return true;
    return false;
}

// Bordero options that take no value.
bool borderoFlag(const std::string& nome) {
    // An option missing here takes the next argument as its value: without this test, "bordero
    // list --all --db X" would store "--db" as the value of all.
    return nome == "all";
}

// var/velta.db of the project the executable was built in (build/bin/velta-host), as scripts/run uses
// it, whatever the current folder; elsewhere var/velta.db of the current folder.
std::string defaultDatabase() {
    // The error_code overloads report failure without throwing, so any problem ends in the
    // relative path below. For /p/build/bin/velta-host the three parent steps give /p, and the
    // result is /p/var/velta.db.
    std::error_code erro;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", erro);
    if (!erro && exe.parent_path().filename() == "bin" && exe.parent_path().parent_path().filename() == "build") {
        const std::filesystem::path var = exe.parent_path().parent_path().parent_path() / "var";
        // The error is tested rather than the returned bool, which is also false when the folder
        // already exists.
        std::filesystem::create_directories(var, erro);
        if (!erro)
            return (var / "velta.db").string();
    }
    return "var/velta.db";
}

// Exact, case-sensitive match. A command absent from this list is refused during parsing, before
// any code that would run it.
bool knownCommand(const std::string& c) {
    for (const char* k : {"gui", "tour", "init", "sql", "batches", "verificar", "remessa", "retorno", "bordero",
                          "formula"})
        if (c == k)
            return true;
    return false;
}

}  // namespace

// Reads argv into Options, leaving untouched fields at their defaults. The command may stay empty,
// and the caller then chooses between window and tour. Options may come before or after the
// command, but formula and bordero treat only what follows them in their own way: "bordero new
// --account 3" stores the pair account/3 among the bordero options, while "retorno --account 3"
// sets o.account.
Options parseOptions(int argc, char** argv) {
    Options o;
    std::vector<std::string> args(argv + 1, argv + argc);
    // batchGiven records that the option was present, so the check after the loop does not depend
    // on the default of o.batch.
    bool batchGiven = false, fimDasOpcoes = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Consumes the next argument by advancing the loop's index, so the value is not read again
        // as an option. It is taken as it stands, even when it begins with a dash. The reference a
        // still names the option itself, because args does not change during the loop; error
        // messages rely on that.
        auto value = [&]() -> std::string {
            if (i + 1 >= args.size())
                throw UsageError("falta o valor de " + a);
            return args[++i];
        };
        // Only the first "--" is a separator. A second one fails this test and becomes a formula
        // argument through the next branch.
        if (o.command == "formula" && a == "--" && !fimDasOpcoes) {
            fimDasOpcoes = true;  // what follows is the formula and its values, whatever they begin with
        } else if (o.command == "formula" && (fimDasOpcoes || (a.rfind("--", 0) != 0 && a != "-h"))) {
            // Before the separator, arguments beginning with "--" and the exact "-h" pass on to
            // the general options, so --json still works. After it everything lands here, "--help"
            // included.
            o.formulaArgs.push_back(a);  // "-2^2" is a formula, not an option
        } else if (o.command == "bordero" && a.rfind("--", 0) == 0 && !sessionOption(a)) {
            // The bordero operation's own options; the plug-in checks them per verb.
            const std::string nome = a.substr(2);
            // The name is kept without its dashes. A flag is stored with an empty value and does
            // not consume the next argument.
            o.borderoOptions.emplace_back(nome, borderoFlag(nome) ? std::string() : value());
        } else if (o.command == "bordero" && o.verb.empty() && a.rfind("-", 0) != 0) {
            // Only the first bare word is the verb; a second one matches no later branch and is
            // refused as an unknown argument. "-h" begins with a dash, so it still reaches the
            // help branch.
            o.verb = a;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--db") {
            o.dbPath = value();
        } else if (a == "--demo") {
            o.demo = true;
        } else if (a == "--scale") {
            // The value is parsed and range-checked before the cast to int, so the cast cannot
            // lose digits.
            o.scale = static_cast<int>(number(a, value(), 1, 10000));
        } else if (a == "--sent") {
            o.sent = true;
        } else if (a == "--batch") {
            // The upper limit is the largest signed 32-bit integer, so the batch number fits an
            // int where one is needed.
            o.batch = number(a, value(), 1, 2147483647);
            batchGiven = true;
        } else if (a == "--out") {
            o.outPath = value();
        } else if (a == "--account") {
            // Ten digits do not fit 32 bits, hence the long long limit. The minimum of 1 leaves 0
            // free to mean that no account was given, as the retorno check below expects.
            o.account = number(a, value(), 1, 9999999999LL);
        } else if (a == "--file") {
            o.filePath = value();
        } else if (a == "--user") {
            o.user = value();
            // Checked while parsing, so a bad name is a usage error and no session is attempted
            // with it.
            if (!validUserName(o.user))
                throw UsageError("nome de usuário inválido: " + o.user);
        } else if (a == "--company") {
            o.company = static_cast<int>(number(a, value(), 1, 9999));
            // Tells a company the user asked for from the default one, even when both have the
            // same number.
            o.companyGiven = true;
        } else if (a == "--language") {
            o.language = static_cast<int>(number(a, value(), 1, 3));
        } else if (a == "--yes") {
            o.yes = true;
        } else if (a == "--json") {
            o.json = true;
        } else if (a == "--json-money-as-text") {
            o.jsonMoneyAsText = true;
        } else if (a == "--where") {
            o.where = value();
        } else if (a == "--order") {
            o.order = value();
        } else if (a == "--screenshot") {
            o.screenshotDir = value();
        } else if (o.command.empty() && a.rfind("-", 0) != 0) {
            // The first bare word must be a command. A word with a leading dash never gets here
            // and ends as an unknown argument.
            if (!knownCommand(a))
                throw UsageError("comando desconhecido: " + a);
            o.command = a;
        } else if (o.command == "sql" && o.statement.empty() && a.rfind("--", 0) != 0) {
            // The SQL has to be a single quoted argument: in "sql SELECT 1" the second word finds
            // the statement already filled and is refused.
            o.statement = a;
        } else if (o.command == "formula") {
            // Reached by an argument beginning with "--" that is no known option and stands before
            // the separator, such as --"5". The message shows how to pass it as a formula.
            throw UsageError("opção desconhecida: " + a +
                             " (uma fórmula que começa com -- vai depois de --: formula -- '" + a + "')");
        } else {
            throw UsageError("argumento desconhecido: " + a);
        }
    }
    // Help skips the checks below, so "remessa --help" works without a database or batch. Mistakes
    // found inside the loop, such as an unknown command, are still thrown first.
    if (o.help)
        return o;
    if (o.jsonMoneyAsText && !o.json)
        throw UsageError("--json-money-as-text vale só com --json");
    // Only the window, the tour and an empty command fall back to the default database. Of the
    // rest, formula needs none and the others must name one; an empty --db value counts as not
    // given.
    if (o.command.empty() || o.command == "gui" || o.command == "tour") {
        if (o.dbPath.empty())
            o.dbPath = defaultDatabase();
    } else if (o.dbPath.empty() && o.command != "formula") {
        throw UsageError("informe o banco de dados com --db ARQUIVO");
    }
    if (o.command == "sql" && o.statement.empty())
        throw UsageError("informe o comando SQL");
    if ((o.command == "remessa" || o.command == "verificar") && !batchGiven)
        throw UsageError("informe o lote com --batch ID");
    if (o.command == "remessa" && o.outPath.empty())
        throw UsageError("informe o arquivo de remessa com --out CAMINHO");
    // Only the presence of a verb is required here. Its spelling is not compared with the list in
    // the message.
    if (o.command == "bordero" && o.verb.empty())
        throw UsageError("informe a operação do borderô: list, show, new, delete, attach, detach, totals, release ou undo");
    // Both values must be present; whether the file exists is not checked at this point.
    if (o.command == "retorno") {
        if (o.account == 0)
            throw UsageError("informe a conta corrente com --account SEQUENCIAL_CONTA_CORRENTE");
        if (o.filePath.empty())
            throw UsageError("informe o arquivo de retorno com --file CAMINHO");
    }
    return o;
}

// A variable that is set but empty counts as absent. No connection is tried, so true means only
// that a display is configured.
bool hasDisplay() {
    for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* v = std::getenv(var); v && *v)
            return true;
    return false;
}

}  // namespace host
