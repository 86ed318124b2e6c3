#include "db/UpdateSql.h"

namespace db {

void UpdateSql::set(UpdateKind k, std::vector<std::string> lines) {
    Statement& s = kinds_[static_cast<int>(k)];
    s.lines = std::move(lines);
    s.parsed = false;
}

const UpdateSql::Statement& UpdateSql::ready(UpdateKind k) const {
    const Statement& s = kinds_[static_cast<int>(k)];
    if (!s.parsed) {
        s.text.clear();
        for (std::size_t i = 0; i < s.lines.size(); ++i) {
            if (i)
                s.text += '\n';
            s.text += s.lines[i];
        }
        if (s.text.find_first_not_of(" \t\r\n") == std::string::npos)
            s.text.clear();
        s.params = parseParams(s.text);
        s.parsed = true;
    }
    return s;
}

const std::string& UpdateSql::text(UpdateKind k) const {
    return ready(k).text;
}

const SqlParams& UpdateSql::params(UpdateKind k) const {
    return ready(k).params;
}

}  // namespace db
