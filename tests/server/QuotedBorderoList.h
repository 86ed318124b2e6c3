// The register's list with the product's TAC and TAXA under the names V already has: what the list
// would be with them (a wrapped list with two columns of one name is refused).
#pragma once

#include <string>
#include <vector>

#include "bordero/U_Bordero.h"

namespace quoted {

inline std::vector<std::string> qBorderoWithProductCopies() {
    std::vector<std::string> l = TF_Bordero::kBordero;
    l.insert(l.begin() + 7, "       PF.TAC, PF.TAXA,");
    return l;
}

}  // namespace quoted
