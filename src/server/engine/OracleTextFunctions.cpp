// Oracle's text functions: positions and lengths count Unicode characters, empty results are null.
#include <QString>
#include <algorithm>
#include <string>
#include <vector>

#include "server/engine/OracleFunctionSupport.h"

namespace server::oraf {

namespace {

std::vector<std::size_t> charStarts(const std::string& s) {
    std::vector<std::size_t> out;
    out.reserve(s.size() + 1);
    for (std::size_t i = 0; i < s.size(); ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80)
            out.push_back(i);
    out.push_back(s.size());
    return out;
}

std::vector<std::string> chars(const std::string& s) {
    std::vector<std::size_t> st = charStarts(s);
    std::vector<std::string> out;
    for (std::size_t i = 0; i + 1 < st.size(); ++i)
        out.push_back(s.substr(st[i], st[i + 1] - st[i]));
    return out;
}

bool isAscii(const std::string& s) {
    for (unsigned char ch : s)
        if (ch >= 0x80)
            return false;
    return true;
}

std::string changeCase(const std::string& s, bool up) {
    if (isAscii(s)) {
        std::string out = s;
        for (char& ch : out)
            ch = static_cast<char>(up ? std::toupper(static_cast<unsigned char>(ch))
                                      : std::tolower(static_cast<unsigned char>(ch)));
        return out;
    }
    QString q = QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
    return (up ? q.toUpper() : q.toLower()).toStdString();
}

std::string join(const std::vector<std::string>& parts, std::size_t b, std::size_t e) {
    std::string out;
    for (std::size_t i = b; i < e; ++i)
        out += parts[i];
    return out;
}

void padding(sqlite3_context* c, int n, sqlite3_value** a, bool left) {
    if (n < 2 || n > 3)
        throw db::DatabaseError("ORA-00909: invalid number of arguments", 909);
    if (anyNull(n, a))
        return sqlite3_result_null(c);
    std::vector<std::string> s = chars(text(c, a[0]));
    long long width = integer(c, a[1]);
    std::vector<std::string> pad = n == 3 ? chars(text(c, a[2])) : std::vector<std::string>{" "};
    if (width < 1 || pad.empty())
        return sqlite3_result_null(c);
    if (static_cast<long long>(s.size()) >= width)
        return resultText(c, join(s, 0, width));
    // The text a VARCHAR2 holds in SQL, 4000 bytes, is all Oracle gives back, however wide the padding.
    constexpr std::size_t kLongestText = 4000;
    const std::string body = join(s, 0, s.size());
    std::string fill;
    for (long long k = 0; k < width - static_cast<long long>(s.size()); ++k) {
        const std::string& p = pad[static_cast<std::size_t>(k) % pad.size()];
        if (body.size() + fill.size() + p.size() > kLongestText)
            break;
        fill += p;
    }
    resultText(c, left ? fill + body : body + fill);
}

void trimming(sqlite3_context* c, int n, sqlite3_value** a, bool left, bool right) {
    if (n < 1 || n > 2)
        throw db::DatabaseError("ORA-00909: invalid number of arguments", 909);
    if (anyNull(n, a))
        return sqlite3_result_null(c);
    std::string t = text(c, a[0]);
    if (n == 1) {  // blanks only: bytes will do
        std::size_t b = left ? t.find_first_not_of(' ') : 0;
        if (b == std::string::npos)
            return sqlite3_result_null(c);
        std::size_t e = right ? t.find_last_not_of(' ') + 1 : t.size();
        return resultText(c, t.substr(b, e - b));
    }
    std::vector<std::string> s = chars(t), set = chars(text(c, a[1]));
    auto inSet = [&](const std::string& ch) { return std::find(set.begin(), set.end(), ch) != set.end(); };
    std::size_t b = 0, e = s.size();
    while (left && b < e && inSet(s[b]))
        ++b;
    while (right && e > b && inSet(s[e - 1]))
        --e;
    resultText(c, join(s, b, e));
}

}  // namespace

const Def kTextFunctions[] = {
    {"UPPER", 1, ORA_FN(resultText(c, changeCase(text(c, a[0]), true)))},
    {"LOWER", 1, ORA_FN(resultText(c, changeCase(text(c, a[0]), false)))},
    {"INITCAP", 1, ORA_FN({
         QString q = QString::fromStdString(text(c, a[0]));
         bool inWord = false;
         for (qsizetype i = 0; i < q.size(); ++i) {
             bool alnum = q[i].isLetterOrNumber();
             q[i] = alnum ? (inWord ? q[i].toLower() : q[i].toUpper()) : q[i];
             inWord = alnum;
         }
         resultText(c, q.toStdString());
     })},
    {"LENGTH", 1, ORA_FN({
         if (isNull(a[0]))
             return sqlite3_result_null(c);
         if (sqlite3_value_type(a[0]) == SQLITE_BLOB)
             return sqlite3_result_int(c, sqlite3_value_bytes(a[0]));
         std::string s = text(c, a[0]);
         if (s.empty())
             return sqlite3_result_null(c);
         sqlite3_result_int64(c, static_cast<sqlite3_int64>(charStarts(s).size() - 1));
     })},
    {"SUBSTR", -1, ORA_FN({
         if (n < 2 || n > 3)
             throw db::DatabaseError("ORA-00909: invalid number of arguments", 909);
         if (anyNull(n, a))
             return sqlite3_result_null(c);
         std::string s = text(c, a[0]);
         std::vector<std::size_t> st = charStarts(s);
         long long len = static_cast<long long>(st.size()) - 1;
         long long pos = integer(c, a[1]);
         if (pos == 0)
             pos = 1;
         if (pos < 0)
             pos = len + pos + 1;
         if (pos < 1 || pos > len)
             return sqlite3_result_null(c);
         long long end = len;
         if (n == 3) {
             long long count = integer(c, a[2]);
             if (count < 1)
                 return sqlite3_result_null(c);
             end = std::min(len, pos - 1 + count);
         }
         resultText(c, s.substr(st[pos - 1], st[end] - st[pos - 1]));
     })},
    {"INSTR", -1, ORA_FN({
         if (n < 2 || n > 4)
             throw db::DatabaseError("ORA-00909: invalid number of arguments", 909);
         if (anyNull(n, a))
             return sqlite3_result_null(c);
         std::vector<std::string> s = chars(text(c, a[0])), sub = chars(text(c, a[1]));
         long long pos = n > 2 ? integer(c, a[2]) : 1, occ = n > 3 ? integer(c, a[3]) : 1;
         if (occ < 1)
             throw db::DatabaseError("ORA-01428: argument '" + std::to_string(occ) + "' is out of range",
                                     1428);
         long long len = static_cast<long long>(s.size()), sl = static_cast<long long>(sub.size());
         if (pos == 0 || sl == 0 || sl > len)
             return sqlite3_result_int(c, 0);
         auto matches = [&](long long i) {
             for (long long k = 0; k < sl; ++k)
                 if (s[i + k] != sub[k])
                     return false;
             return true;
         };
         if (pos > 0) {
             for (long long i = pos - 1; i + sl <= len; ++i)
                 if (matches(i) && --occ == 0)
                     return sqlite3_result_int64(c, i + 1);
         } else {
             for (long long i = std::min(len + pos, len - sl); i >= 0; --i)
                 if (matches(i) && --occ == 0)
                     return sqlite3_result_int64(c, i + 1);
         }
         sqlite3_result_int(c, 0);
     })},
    {"LPAD", -1, ORA_FN(padding(c, n, a, true))},
    {"RPAD", -1, ORA_FN(padding(c, n, a, false))},
    {"TRIM", 1, ORA_FN(trimming(c, n, a, true, true))},
    {"LTRIM", -1, ORA_FN(trimming(c, n, a, true, false))},
    {"RTRIM", -1, ORA_FN(trimming(c, n, a, false, true))},
    {"REPLACE", -1, ORA_FN({
         if (n < 2 || n > 3)
             throw db::DatabaseError("ORA-00909: invalid number of arguments", 909);
         if (isNull(a[0]))
             return sqlite3_result_null(c);
         std::string s = text(c, a[0]), from = text(c, a[1]), to = n == 3 ? text(c, a[2]) : std::string();
         if (from.empty())
             return resultText(c, s);
         std::string out;
         std::size_t i = 0, f;
         while ((f = s.find(from, i)) != std::string::npos) {
             out.append(s, i, f - i).append(to);
             i = f + from.size();
         }
         out.append(s, i, std::string::npos);
         resultText(c, out);
     })},
    {"CHR", 1, ORA_FN({
         if (isNull(a[0]))
             return sqlite3_result_null(c);
         long long v = integer(c, a[0]);
         if (v < 0 || v > 0x10FFFF)
             throw db::DatabaseError("ORA-01428: argument '" + std::to_string(v) + "' is out of range", 1428);
         char32_t cp = static_cast<char32_t>(v);
         resultText(c, QString::fromUcs4(&cp, 1).toStdString());
     })},
    {"ASCII", 1, ORA_FN({
         std::string s = text(c, a[0]);
         if (s.empty())
             return sqlite3_result_null(c);
         unsigned char b0 = static_cast<unsigned char>(s[0]);
         int extra = b0 >= 0xF0 ? 3 : b0 >= 0xE0 ? 2 : b0 >= 0xC0 ? 1 : 0;
         long long cp = extra ? b0 & (0x3F >> extra) : b0;
         for (int k = 1; k <= extra && k < static_cast<int>(s.size()); ++k)
             cp = cp << 6 | (s[k] & 0x3F);
         sqlite3_result_int64(c, cp);
     })},
};

const std::size_t kTextFunctionCount = sizeof kTextFunctions / sizeof kTextFunctions[0];

}  // namespace server::oraf
