// The insert, modify and delete statements that write a dataset's rows back to the database.
// ":FIELD" binds the row's current value of FIELD, ":OLD_FIELD" the value as read.
#pragma once

#include <string>
#include <vector>

#include "db/SqlParams.h"

namespace db {

enum class UpdateKind { Modify, Insert, Delete };

class UpdateSql {
public:
    const std::vector<std::string>& insertSql() const { return kinds_[1].lines; }
    const std::vector<std::string>& modifySql() const { return kinds_[0].lines; }
    const std::vector<std::string>& deleteSql() const { return kinds_[2].lines; }
    void setInsertSql(std::vector<std::string> lines) { set(UpdateKind::Insert, std::move(lines)); }
    void setModifySql(std::vector<std::string> lines) { set(UpdateKind::Modify, std::move(lines)); }
    void setDeleteSql(std::vector<std::string> lines) { set(UpdateKind::Delete, std::move(lines)); }

    const std::vector<std::string>& sql(UpdateKind k) const { return kinds_[static_cast<int>(k)].lines; }
    void set(UpdateKind k, std::vector<std::string> lines);
    // The lines joined by "\n"; empty when the statement holds only blanks (nothing to run).
    const std::string& text(UpdateKind k) const;
    // Parameters of text(k), parsed once per text.
    const SqlParams& params(UpdateKind k) const;

private:
    struct Statement {
        std::vector<std::string> lines;
        mutable bool parsed = false;
        mutable std::string text;
        mutable SqlParams params;
    };
    const Statement& ready(UpdateKind k) const;
    Statement kinds_[3];
};

}  // namespace db
