// The date and number format models: TO_DATE, TO_CHAR and TO_NUMBER on any text and model. The first
// byte chooses the routine; the rest is text, a NUL, then the model.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "db/DatabaseError.h"
#include "server/engine/OracleFormat.h"

using namespace server::ora;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1)
        return 0;
    const std::string resto(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::size_t nul = resto.find('\0');
    const std::string texto = resto.substr(0, nul);
    const std::string modelo = nul == std::string::npos ? std::string() : resto.substr(nul + 1);
    const char* const idioma = (data[0] & 0x80) ? "BRAZILIAN PORTUGUESE" : "AMERICAN";
    try {
        switch (data[0] % 5) {
            case 0: {
                const double d = parseDate(texto, modelo, idioma);
                (void)formatDate(d, modelo, idioma);
                break;
            }
            case 1: {
                double v = 0;
                std::memcpy(&v, texto.data(), std::min(texto.size(), sizeof v));
                if (std::isfinite(v) && std::fabs(v) < 1e12)
                    (void)formatDate(v, modelo, idioma);
                break;
            }
            case 2:
                (void)parseNumber(texto, numericChars(modelo.substr(0, 2)),
                                  modelo.size() > 2 ? modelo.substr(2) : "");
                break;
            case 3: {
                double v = 0;
                std::memcpy(&v, texto.data(), std::min(texto.size(), sizeof v));
                (void)formatNumber(v, modelo, NumericChars{});
                break;
            }
            default: {
                double v = 0;
                (void)parsePlainNumber(texto, v);
                (void)isNumberModel(modelo);
                break;
            }
        }
    } catch (const db::DatabaseError&) {
    }
    return 0;
}
