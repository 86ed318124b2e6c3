// Qt strings in GoogleTest's failure messages as text.
#pragma once

#include <QString>
#include <QStringList>
#include <ostream>

// GoogleTest finds these overloads through the argument's type; they must be visible before the
// assertions that print such values, or the output may differ.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

inline void PrintTo(const QByteArray& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

inline void PrintTo(const QStringList& list, std::ostream* os) {
    *os << '\n';
    for (const QString& s : list)
        *os << "  " << s.toStdString() << '\n';
}
