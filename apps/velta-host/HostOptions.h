// The command line of velta-host: what to run and on which database.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace host {

// Wrong use of the command line; main prints it with the usage text and exits with status 2.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Options {
    std::string command;  // empty: the window when there is a display, the tour otherwise
    std::string dbPath;
    std::string statement;      // sql
    std::string outPath;        // remessa
    std::string filePath;       // retorno
    std::string screenshotDir;  // gui
    std::string where;          // batches: a selection criterion, as typed in the filter dialog
    std::string order;          // batches: the ordering, as the filter dialog's list ("COL desc,...")
    std::string verb;  // bordero: list, show, new, delete
    std::vector<std::pair<std::string, std::string>> borderoOptions;  // bordero: name (no dashes), value
    std::vector<std::string> formulaArgs;  // formula: the formula, then NAME=VALUE
    std::string user = "VELTA";
    long long batch = 0;    // remessa, verificar; 0 when not given
    long long account = 0;  // retorno: SEQUENCIAL_CONTA_CORRENTE; 0 when not given
    int scale = 1;
    int language = 1;
    int company = 1;
    bool companyGiven = false;  // sql checks and sets only a company it was given
    bool demo = false;
    bool sent = false;
    bool yes = false;
    bool json = false;  // rows as one JSON document instead of tab-separated text
    bool jsonMoneyAsText = false;  // with json: money as JSON texts ("870.40")
    bool help = false;
};

extern const char* const kUsage;

// Throws UsageError.
Options parseOptions(int argc, char** argv);

// True when a graphical display is reachable (X11 or Wayland).
bool hasDisplay();

}  // namespace host
