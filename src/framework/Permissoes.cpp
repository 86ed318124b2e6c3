#include "framework/Permissoes.h"

#include "db/Query.h"

TPermissoes LePermissoes(const std::string& alias) {
    db::Query q(alias);
    q.setSql(
        {"SELECT NVL(velta.pkg_velta.get_NO_INSERT,0) NO_INSERT, NVL(velta.pkg_velta.get_NO_UPDATE,0) "
         "NO_UPDATE, NVL(velta.pkg_velta.get_NO_DELETE,0) NO_DELETE from DUAL"});
    q.open();
    return {q.field("NO_INSERT").asInteger() == 1, q.field("NO_UPDATE").asInteger() == 1,
            q.field("NO_DELETE").asInteger() == 1};
}
