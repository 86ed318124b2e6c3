// Tokenizer and shared token helpers of the Oracle translation.
#include <algorithm>
#include <cctype>
#include <cstdio>

#include "server/dialect/OracleRewrite.h"

namespace server {

db::DatabaseError oraError(int code, const std::string& text) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "ORA-%05d: ", code);
    return db::DatabaseError(buf + text, code);
}

namespace rewrite {

bool sameWord(const std::string& a, const char* upperWord) {
    std::size_t i = 0;
    for (; i < a.size(); ++i)
        if (!upperWord[i] || std::toupper(static_cast<unsigned char>(a[i])) != upperWord[i])
            return false;
    return upperWord[i] == '\0';
}

std::string upperName(const std::string& name) {
    if (std::all_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return upper(name);
    return oracleUpper(name);
}

void unsupported(const std::string& what) {
    throw oraError(3001, "unimplemented feature: " + what);
}

void oracleError(int code, const std::string& text) {
    throw oraError(code, text);
}

void plsError(const std::string& text) {
    oracleError(6550, "line 1, column 1:\n" + text);
}

std::vector<long> matchParens(const Tokens& t) {
    std::vector<long> m(t.size(), -1), open;
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (isOp(t[i], "(")) {
            open.push_back(static_cast<long>(i));
        } else if (isOp(t[i], ")")) {
            if (open.empty())
                oracleError(933, "SQL command not properly ended (unbalanced ')')");
            m[i] = open.back();
            m[open.back()] = static_cast<long>(i);
            open.pop_back();
        }
    }
    if (!open.empty())
        oracleError(907, "missing right parenthesis");
    return m;
}

std::vector<std::pair<std::size_t, std::size_t>> items(const Tokens& t, const std::vector<long>& m, std::size_t b,
                                                        std::size_t e) {
    std::vector<std::pair<std::size_t, std::size_t>> out;
    std::size_t from = b;
    for (std::size_t k = b; k < e; ++k) {
        if (isOp(t[k], "("))
            k = static_cast<std::size_t>(m[k]);
        else if (isOp(t[k], ","))
            out.emplace_back(from, k), from = k + 1;
    }
    out.emplace_back(from, e);
    return out;
}

SqlKind kindOf(const Tokens& t) {
    if (t.empty())
        return SqlKind::Other;
    if (isWord(t[0], "SELECT") || isWord(t[0], "WITH") || isOp(t[0], "("))
        return SqlKind::Select;
    if (isWord(t[0], "INSERT"))
        return SqlKind::Insert;
    if (isWord(t[0], "UPDATE"))
        return SqlKind::Update;
    if (isWord(t[0], "DELETE"))
        return SqlKind::Delete;
    return SqlKind::Other;
}

std::string emit(const Tokens& t, char mark) {
    std::string out;
    for (const SqlToken& tk : t) {
        out += tk.lead;
        if (tk.kind == SqlToken::Bind)
            out += mark + std::to_string(tk.param + 1);
        else
            out += tk.text;
    }
    return out;
}

}  // namespace rewrite

namespace {

bool nameStart(unsigned char c) {
    return std::isalpha(c) || c == '_' || c >= 0x80;
}
bool nameChar(unsigned char c) {
    return std::isalnum(c) || c == '_' || c == '$' || c == '#' || c >= 0x80;
}

// Index after the closing quote; a doubled quote stays inside.
std::size_t endOfQuoted(const std::string& s, std::size_t i, char q) {
    for (++i; i < s.size(); ++i) {
        if (s[i] != q)
            continue;
        if (i + 1 < s.size() && s[i + 1] == q) {
            ++i;
            continue;
        }
        return i + 1;
    }
    if (q == '\'')
        rewrite::oracleError(1756, "quoted string not properly terminated");
    rewrite::oracleError(1740, "missing double quote in identifier");
}

}  // namespace

std::vector<SqlToken> tokenizeOracle(const std::string& s, const db::SqlParams& params) {
    std::vector<db::SqlParams::Occurrence> occ = params.occurrences;
    std::sort(occ.begin(), occ.end(), [](const auto& a, const auto& b) { return a.offset < b.offset; });
    std::size_t next = 0, i = 0, n = s.size();
    std::vector<SqlToken> out;
    for (;;) {
        std::size_t start = i;
        while (i < n) {
            unsigned char c = static_cast<unsigned char>(s[i]);
            if (std::isspace(c)) {
                ++i;
            } else if (c == '-' && i + 1 < n && s[i + 1] == '-') {
                i = s.find('\n', i);
                if (i == std::string::npos)
                    i = n;
            } else if (c == '/' && i + 1 < n && s[i + 1] == '*') {
                std::size_t e = s.find("*/", i + 2);
                if (e == std::string::npos)
                    rewrite::oracleError(1742, "comment not terminated properly");
                i = e + 2;
            } else {
                break;
            }
        }
        SqlToken t;
        t.lead = s.substr(start, i - start);
        if (i >= n) {
            out.push_back(std::move(t));
            return out;
        }
        while (next < occ.size() && occ[next].offset < i)
            ++next;
        unsigned char c = static_cast<unsigned char>(s[i]);
        std::size_t b = i;
        if (next < occ.size() && occ[next].offset == i) {
            t.kind = SqlToken::Bind;
            t.param = occ[next].index;
            i += occ[next].length;
            ++next;
        } else if (c == '\'' || ((c == 'N' || c == 'n') && i + 1 < n && s[i + 1] == '\'')) {
            if (c != '\'')
                b = ++i;  // N'...': a national literal is text like any other
            t.kind = SqlToken::String;
            i = endOfQuoted(s, i, '\'');
        } else if (c == '"') {
            t.kind = SqlToken::Quoted;
            i = endOfQuoted(s, i, '"');
        } else if (std::isdigit(c) ||
                   (c == '.' && i + 1 < n && std::isdigit(static_cast<unsigned char>(s[i + 1])))) {
            t.kind = SqlToken::Number;
            while (i < n && std::isdigit(static_cast<unsigned char>(s[i])))
                ++i;
            if (i < n && s[i] == '.' && !(i + 1 < n && s[i + 1] == '.')) {
                ++i;
                while (i < n && std::isdigit(static_cast<unsigned char>(s[i])))
                    ++i;
            }
            if (i < n && (s[i] == 'e' || s[i] == 'E')) {
                std::size_t e = i + 1;
                if (e < n && (s[e] == '+' || s[e] == '-'))
                    ++e;
                if (e < n && std::isdigit(static_cast<unsigned char>(s[e]))) {
                    i = e;
                    while (i < n && std::isdigit(static_cast<unsigned char>(s[i])))
                        ++i;
                }
            }
        } else if (nameStart(c)) {
            t.kind = SqlToken::Word;
            while (i < n && nameChar(static_cast<unsigned char>(s[i])))
                ++i;
        } else {
            t.kind = SqlToken::Op;
            static const char* const kPairs[] = {"||", "<=", ">=", "<>", "!=", "^=", ":=", "=>", "**"};
            i += 1;
            for (const char* p : kPairs)
                if (s.compare(b, 2, p) == 0)
                    i = b + 2;
        }
        t.text = s.substr(b, i - b);
        out.push_back(std::move(t));
    }
}

std::string Translation::text() const {
    std::string out;
    for (const TranslatedPart& p : parts) {
        if (!out.empty())
            out += ";\n";
        out += p.call ? "CALL " + p.procedure + "(" + p.sql + ")" : p.sql;
    }
    return out;
}

}  // namespace server

namespace server {

namespace {

// Past blanks and comments; npos when a comment never ends.
std::size_t skipBlanks(std::string_view s, std::size_t i) {
    for (;;) {
        while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i])))
            ++i;
        if (s.substr(i, 2) == "--") {
            i = s.find('\n', i);
            if (i == std::string_view::npos)
                return i;
        } else if (s.substr(i, 2) == "/*") {
            i = s.find("*/", i + 2);
            if (i == std::string_view::npos)
                return i;
            i += 2;
        } else {
            return i;
        }
    }
}

// The word at i (case-insensitive) followed by a blank, a comment, ';' or the end; the position after it.
std::size_t word(std::string_view s, std::size_t i, std::string_view upper) {
    if (i == std::string_view::npos || s.size() - i < upper.size())
        return std::string_view::npos;
    for (std::size_t k = 0; k < upper.size(); ++k)
        if (std::toupper(static_cast<unsigned char>(s[i + k])) != upper[k])
            return std::string_view::npos;
    const std::size_t e = i + upper.size();
    if (e < s.size() && !std::isspace(static_cast<unsigned char>(s[e])) && s[e] != '/' && s[e] != '-' &&
        s[e] != ';')
        return std::string_view::npos;
    return e;
}

}  // namespace

bool isSetRoleStatement(std::string_view sql) {
    const std::size_t set = word(sql, skipBlanks(sql, 0), "SET");
    return set != std::string_view::npos && word(sql, skipBlanks(sql, set), "ROLE") != std::string_view::npos;
}

}  // namespace server
