// Oracle's upper case of a text: accented letters too (Qt knows Unicode's case mapping).
// (the dialect's header first: Qt's headers define "emit" away)
#include "server/dialect/OracleRewrite.h"

#include <QString>
#include <algorithm>
#include <string>

namespace server::rewrite {

std::string oracleUpper(const std::string& text) {
    if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return db::upperAscii(text);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toUpper().toStdString();
}

}  // namespace server::rewrite
