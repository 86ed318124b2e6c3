#include "db/UpdateResolver.h"

#include <cctype>

#include "db/DatabaseError.h"
#include "db/Query.h"

namespace db {

namespace {

// First keyword of the statement, comments skipped, upper-cased.
std::string firstKeyword(const std::string& text) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        if (std::isspace(static_cast<unsigned char>(text[i]))) {
            ++i;
        } else if (text.compare(i, 2, "--") == 0) {
            while (i < n && text[i] != '\n')
                ++i;
        } else if (text.compare(i, 2, "/*") == 0) {
            std::size_t end = text.find("*/", i + 2);
            i = end == std::string::npos ? n : end + 2;
        } else {
            break;
        }
    }
    std::string word;
    while (i < n && std::isalpha(static_cast<unsigned char>(text[i])))
        word += static_cast<char>(std::toupper(static_cast<unsigned char>(text[i++])));
    return word;
}

}  // namespace

UpdateResolver::Plan& UpdateResolver::plan(UpdateKind kind) {
    Plan& p = plans_[static_cast<int>(kind)];
    if (p.ready)
        return p;
    p.statement.reset();
    p.sources.clear();
    const std::string& text = sql_.text(kind);
    if (!text.empty()) {
        const SqlParams& params = sql_.params(kind);
        p.statement = conn_.prepare(text, params);
        for (const std::string& name : params.names) {
            const Field* f = nullptr;
            if (name.size() > 4 && name.compare(0, 4, "OLD_") == 0 &&
                (f = query_.findField(name.substr(4)))) {
                p.sources.push_back({f->index(), true});
            } else if ((f = query_.findField(name))) {
                p.sources.push_back({f->index(), false});
            } else {
                std::string owner = query_.name().empty() ? "" : query_.name() + ": ";
                throw DatabaseError(owner + "Parâmetro '" + name +
                                    "' do comando de atualização não corresponde a nenhum campo");
            }
        }
        const std::string word = firstKeyword(text);
        // Blocks report no reliable count; plain DML that touched nothing means the row moved away.
        p.counted = kind != UpdateKind::Insert && (word == "UPDATE" || word == "DELETE" || word == "MERGE");
    }
    p.ready = true;
    return p;
}

void UpdateResolver::apply(UpdateKind kind, const Value* current, const Value* old) {
    Plan& p = plan(kind);
    if (!p.statement)
        return;
    Statement& st = *p.statement;
    for (std::size_t i = 0; i < p.sources.size(); ++i) {
        const Source& s = p.sources[i];
        st.bind(static_cast<int>(i), s.old ? (old ? old[s.index] : kNullValue) : current[s.index]);
    }
    st.execute();
    if (p.counted && st.rowsAffected() == 0)
        throw DatabaseError("O registro foi alterado ou excluído por outro usuário.");
}

}  // namespace db
