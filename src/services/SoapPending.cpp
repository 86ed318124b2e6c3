// The table of what the contracts leave pending, applied to a unit's declarations as it registers.
#include "services/SoapRegistry.h"

namespace services {

// Each pair holds a class and its element class, which may be null. The loop over interfaces
// starts at firstInterface, so those before that index are neither changed nor reported again.
// Disagreements are appended to problems_ and nothing is thrown, so one pass gathers them all.
void Registry::applyPending(const QString& unit,
                            const std::vector<std::pair<RecordType*, RecordType*>>& classes,
                            std::size_t firstInterface) {
    // Calls matches and then apply for one row before moving to the next. The operations pass
    // below relies on that order, since its matcher leaves in wildcard how the row matched.
    auto rows = [&](About about, auto&& matches, auto&& apply) {
        for (const PendingDef& row : kPending)
            if (row.about == about && matches(QString::fromUtf8(row.name)))
                apply(row);
    };

    for (auto [type, element] : classes) {
        const QString where = key(unit, type->name);
        rows(
            About::Record, [&](const QString& name) { return name == type->name; },
            [&](const PendingDef& row) { type->pending = row.pending; });
        // Only the class's own elements count: one that declares none needs PendingFields in its
        // row even when it has a base.
        const bool empty = type->ownProperties.empty();
        if (empty != bool(type->pending & PendingFields))
            problems_ << where + (empty ? QStringLiteral(
                                              ": registro sem elementos que a tabela não dá como pendentes")
                                        : QStringLiteral(
                                              ": registro com elementos que a tabela dá como pendentes"));
        const bool nsPending = type->nsDef.base == Base::Pending;
        if (nsPending != bool(type->pending & PendingNs))
            problems_ << where +
                             (nsPending
                                  ? QStringLiteral(": namespace pendente fora da tabela")
                                  : QStringLiteral(": namespace declarado que a tabela dá como pendente"));
        // The element class takes the flags as they are, with no checks of its own.
        if (element)
            element->pending = type->pending;
    }

    for (std::size_t i = firstInterface; i < interfaces_.size(); ++i) {
        Interface& itf = interfaces_[i];
        for (Operation& op : itf.operations) {
            bool wildcard = false;
            rows(
                About::Operations,
                [&](const QString& name) {
                    wildcard = name == itf.name + QStringLiteral(".*");
                    return wildcard || name == itf.name + u'.' + op.name;
                },
                [&](const PendingDef& row) {
                    unsigned pending = row.pending;
                    // A wildcard row yields to what an operation registers, while a row naming the
                    // operation keeps its flags and lets checkOperation report the clash. With
                    // "ICargas.*", an operation that has arguments but no typed result keeps only
                    // PendingResult.
                    if (wildcard && !op.arguments.empty())
                        pending &= ~PendingArguments;
                    if (wildcard && op.typedResult())
                        pending &= ~PendingResult;
                    // Flags add up, so a wildcard row and an exact row can both apply to one
                    // operation.
                    op.pending |= pending;
                });
            checkOperation(itf, op);
        }
    }
}

void Registry::checkOperation(const Interface& itf, Operation& op) {
    const QString where = itf.name + u'.' + op.name;
    const bool typed = op.typedResult();
    // Operations that return nothing, or that give returnType, need no row.
    if (!typed && op.returns != Kind::None && op.returnType.isEmpty() && !(op.pending & PendingResult))
        problems_ << where + QStringLiteral(": resultado sem tipo fora da tabela de pendências");
    if (typed && (op.pending & PendingResult))
        problems_ << where + QStringLiteral(": resultado registrado que a tabela dá como pendente");
    if (!op.arguments.empty() && (op.pending & PendingArguments))
        problems_ << where + QStringLiteral(": argumentos registrados que a tabela dá como pendentes");
    if (op.arguments.empty() && (op.pending & PendingLaterArguments))
        problems_ << where +
                         QStringLiteral(": sem os primeiros argumentos, que a tabela dá como registrados");
    // Compared both ways: a pending namespace without the flag is reported, and so is the flag on
    // a declared namespace.
    if ((op.resultNsDef.base == Base::Pending) != bool(op.pending & PendingResultNs))
        problems_ << where +
                         QStringLiteral(": namespace do resultado em desacordo com a tabela de pendências");
}

}  // namespace services
