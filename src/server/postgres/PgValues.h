// Values between PostgreSQL's wire formats and db::Value: numbers exactly (NUMERIC's decimal digits),
// dates as day counts to the second, texts as UTF-8.
#pragma once

#include <cstdint>
#include <string>

#include "db/Driver.h"

namespace server::pg {

using Oid = unsigned int;

inline constexpr Oid kBool = 16, kBytea = 17, kChar = 18, kName = 19, kInt8 = 20, kInt2 = 21, kInt4 = 23,
                     kText = 25, kOid = 26, kFloat4 = 700, kFloat8 = 701, kUnknown = 705, kBpchar = 1042,
                     kVarchar = 1043, kDate = 1082, kTimestamp = 1114, kTimestampTz = 1184, kInterval = 1186,
                     kNumeric = 1700, kVoid = 2278;

// How a result column's cells are read.
enum class Cell { Int, Float4, Float8, Numeric, Text, Bool, Date, Timestamp, Interval, Bytea, Void, Other };

// The reading of a column of that type; textTypes: the server's other text types (orafce's VARCHAR2).
Cell cellOf(Oid type, bool textType);
// Whether the binary format of such cells is read here (else the statement asks for text).
bool readsBinary(Cell c);
// Field type and declared width of a column of that type and modifier.
void describe(Oid type, int typmod, bool textType, db::ColumnInfo& column);

// One cell into out, in place; want: the field's type (a number converted to it as Value::convertedTo
// would; Unknown keeps it). True when the value is null or of want.
bool readBinary(Cell c, const char* p, int length, db::FieldType want, db::Value& out);
bool readText(Cell c, const char* p, int length, db::FieldType want, db::Value& out);

// A parameter's value as PostgreSQL's text input reads it; false for null (and the empty text, which
// Oracle keeps as null).
bool paramText(const db::Value& v, std::string& out);
// The type a parameter is declared with for its value: 0 leaves it to the server (texts, nulls).
Oid paramType(const db::Value& v);
// Whether a value may be sent to a parameter the server gave that type.
bool fits(const db::Value& v, Oid type);

// Day counts since 1899-12-30 from microseconds since 2000-01-01 and back (to the millisecond).
double daysOfMicros(std::int64_t micros);
std::int64_t microsOfDays(double days);

}  // namespace server::pg
