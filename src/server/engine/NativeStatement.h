// A raw SQLite statement owned for one scope: schema checks, bulk loads and benchmark baselines that
// bypass the dialect. Empty texts bind as null, as Oracle stores them.
#pragma once

#include <sqlite3.h>

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "db/DatabaseError.h"
#include "db/Value.h"

namespace server {

struct NullValue {};
inline constexpr NullValue null{};

class NativeStatement {
public:
    // Throws DatabaseError with `context` and SQLite's text when the statement does not compile.
    NativeStatement(sqlite3* db, std::string_view sql, std::string context = "sqlite")
        : db_(db), context_(std::move(context)) {
        if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &st_, nullptr) != SQLITE_OK) {
            sqlite3_finalize(st_);
            st_ = nullptr;
            fail();
        }
    }
    // Empty when the statement does not compile (a table the file lacks, for instance).
    static std::optional<NativeStatement> tryPrepare(sqlite3* db, std::string_view sql) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &st, nullptr) != SQLITE_OK) {
            sqlite3_finalize(st);
            return std::nullopt;
        }
        return NativeStatement(db, st);
    }
    ~NativeStatement() { sqlite3_finalize(st_); }
    NativeStatement(NativeStatement&& o) noexcept
        : db_(o.db_), st_(std::exchange(o.st_, nullptr)), context_(std::move(o.context_)) {}
    NativeStatement(const NativeStatement&) = delete;
    NativeStatement& operator=(const NativeStatement&) = delete;
    NativeStatement& operator=(NativeStatement&&) = delete;

    // Binds the values to positions 1..n, after a reset.
    template <class... A>
    NativeStatement& bind(const A&... args) {
        sqlite3_reset(st_);
        sqlite3_clear_bindings(st_);
        int i = 0;
        (bindOne(++i, args), ...);
        return *this;
    }
    // True on a row, false when done; any failure throws.
    bool step() {
        const int rc = sqlite3_step(st_);
        if (rc == SQLITE_ROW)
            return true;
        if (rc == SQLITE_DONE)
            return false;
        fail();
    }
    // Binds, runs to the end and resets: one insert or update per call.
    template <class... A>
    void run(const A&... args) {
        bind(args...);
        while (step()) {
        }
        sqlite3_reset(st_);
    }

    int columns() const { return sqlite3_column_count(st_); }
    double real(int i) const { return sqlite3_column_double(st_, i); }
    long long integer(int i) const { return sqlite3_column_int64(st_, i); }
    std::string text(int i) const {
        const unsigned char* t = sqlite3_column_text(st_, i);
        return t ? std::string(reinterpret_cast<const char*>(t), sqlite3_column_bytes(st_, i))
                 : std::string();
    }
    sqlite3_stmt* get() const { return st_; }

private:
    NativeStatement(sqlite3* db, sqlite3_stmt* st) : db_(db), st_(st), context_("sqlite") {}
    [[noreturn]] void fail() const { throw db::DatabaseError(context_ + ": " + sqlite3_errmsg(db_)); }

    void bindOne(int i, NullValue) { sqlite3_bind_null(st_, i); }
    void bindOne(int i, double v) { sqlite3_bind_double(st_, i, v); }
    void bindOne(int i, db::DateTime v) { sqlite3_bind_double(st_, i, v.days); }
    void bindOne(int i, std::string_view v) {
        if (v.empty())
            sqlite3_bind_null(st_, i);
        else
            sqlite3_bind_text(st_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    }
    void bindOne(int i, const std::string& v) { bindOne(i, std::string_view(v)); }
    void bindOne(int i, const char* v) { bindOne(i, std::string_view(v)); }
    void bindOne(int i, const db::Blob& v) {
        sqlite3_bind_blob(st_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    }
    void bindOne(int i, const db::Value& v) {
        switch (v.type()) {
            case db::FieldType::Integer:
                sqlite3_bind_int64(st_, i, v.asInt());
                break;
            case db::FieldType::Number:
            case db::FieldType::DateTime:
                sqlite3_bind_double(st_, i, v.asDouble());
                break;
            case db::FieldType::Text:
                bindOne(i, v.asString());
                break;
            case db::FieldType::Blob:
                bindOne(i, v.asBlob());
                break;
            default:
                sqlite3_bind_null(st_, i);
        }
    }
    template <class T>
    requires std::is_integral_v<T>
    void bindOne(int i, T v) { sqlite3_bind_int64(st_, i, static_cast<sqlite3_int64>(v)); }

    sqlite3* db_;
    sqlite3_stmt* st_ = nullptr;
    std::string context_;
};

}  // namespace server
