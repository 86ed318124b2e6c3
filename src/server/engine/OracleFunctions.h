// Oracle's built-in functions on SQLite, with Oracle's meaning (empty text is null).
#pragma once

#include <string>

#include "db/DatabaseError.h"
#include "db/Value.h"

struct sqlite3;

namespace server {

// Engine functions the translator writes in place of Oracle syntax.
inline constexpr const char* kFnConcat = "ORA_CONCAT";    // a || b || ...
inline constexpr const char* kFnNextval = "ORA_NEXTVAL";  // SEQ.NEXTVAL -> ORA_NEXTVAL('SEQ')
inline constexpr const char* kFnCurrval = "ORA_CURRVAL";
inline constexpr const char* kFnSysdate = "ORA_SYSDATE";
inline constexpr const char* kFnUser = "ORA_USER";
inline constexpr const char* kFnNlsDate = "ORA_NLS_DATE";  // '05/03/2024' compared with a date
// ORA_NUMBER_FIT(value, precision, scale, 'TABLE', 'COLUMN'): what a NUMBER(p, s) column keeps of a
// value an INSERT or UPDATE writes to it, or ORA-01438 naming the column.
inline constexpr const char* kFnNumberFit = "ORA_NUMBER_FIT";
// ORA_LISTAGG(value, separator, 'keys', key...): LISTAGG's rows in the order of the keys ('keys' holds
// two letters a key: A or D, then F or L for where its nulls go).
inline constexpr const char* kFnListagg = "ORA_LISTAGG";

// An Oracle built-in function (upper case) that the engine offers with Oracle's meaning.
bool isBuiltinFunction(const std::string& name);

// Session keys the functions read (set by the NLS routine through setSessionValue).
inline constexpr const char* kNlsNumericCharacters = "NLS_NUMERIC_CHARACTERS";  // decimal, group: ".,"
inline constexpr const char* kNlsDateFormat = "NLS_DATE_FORMAT";                // "DD/MM/YYYY"
inline constexpr const char* kNlsDateLanguage = "NLS_DATE_LANGUAGE";            // "AMERICAN"

// What the functions need from the connection.
class OracleSession {
public:
    virtual ~OracleSession() = default;
    virtual std::string sessionUser() const = 0;
    virtual db::Value sessionSetting(const std::string& name) const = 0;
    virtual long long nextValue(const std::string& sequence) = 0;
    virtual long long currentValue(const std::string& sequence) = 0;
    // Keeps an error raised inside a callback so the statement rethrows it unchanged.
    virtual void raise(const db::DatabaseError& e) = 0;
};

void registerOracleFunctions(sqlite3* db, OracleSession& session);

}  // namespace server
