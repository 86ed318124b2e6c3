// Small readings the bordero's forms share: a field that is empty, its number with empty as 0, and
// focusing a control only when it can take the focus.
#pragma once

#include <QWidget>

#include "db/Field.h"

namespace bordero {

inline bool vazio(const db::Field& f) {
    return f.isNull() || f.asString().empty();
}

// An empty value counts as 0.
inline double numero(const db::Field& f) {
    return vazio(f) ? 0.0 : f.asFloat();
}

inline void focaSePuder(QWidget* w) {
    if (w->isEnabled() && w->isVisible())
        w->setFocus();
}

}  // namespace bordero
