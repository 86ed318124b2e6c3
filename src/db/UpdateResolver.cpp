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

void UpdateResolver::apply(UpdateKind kind, const Value* current, const Value* old) {
    const std::string& text = sql_.text(kind);
    if (text.empty())
        return;
    const SqlParams& params = sql_.params(kind);
    auto st = conn_.prepare(text, params);
    static const Value null;
    for (std::size_t i = 0; i < params.names.size(); ++i) {
        const std::string& name = params.names[i];
        const Field* f = nullptr;
        const Value* v = nullptr;
        if (name.size() > 4 && name.compare(0, 4, "OLD_") == 0 && (f = query_.findField(name.substr(4)))) {
            v = old ? &old[f->index()] : &null;
        } else if ((f = query_.findField(name))) {
            v = &current[f->index()];
        } else {
            std::string owner = query_.name().empty() ? "" : query_.name() + ": ";
            throw DatabaseError(owner + "Parâmetro '" + name +
                                "' do comando de atualização não corresponde a nenhum campo");
        }
        st->bind(static_cast<int>(i), *v);
    }
    st->execute();
    if (kind == UpdateKind::Insert)
        return;
    const std::string word = firstKeyword(text);
    // Blocks report no reliable count; plain DML that touched nothing means the row moved away.
    if ((word == "UPDATE" || word == "DELETE" || word == "MERGE") && st->rowsAffected() == 0)
        throw DatabaseError("O registro foi alterado ou excluído por outro usuário.");
}

}  // namespace db
