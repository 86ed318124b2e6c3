/*
 * Converts values between PostgreSQL's wire forms and db::Value, in both directions. For results,
 * cellOf reduces a type's Oid to a Cell, which describe uses for the column's metadata and
 * readBinary or readText for each value. These readers report whether the value came out as the
 * type wanted; a false usually still leaves a usable value of another type in the output. For
 * parameters, paramType proposes a type, fits tells whether an already prepared type will do, and
 * paramText writes the value. Dates are day counts from 1899-12-30 with the time as a fraction,
 * and the functions share no state.
 */
#include "server/postgres/PgValues.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace server::pg {

namespace {

using T = db::FieldType;

constexpr double kEpochDay = 36526;  // 2000-01-01, PostgreSQL's epoch, as a day count since 1899-12-30
constexpr std::int64_t kMicrosPerDay = 86400000000LL;

// Network byte order, high byte first: 01 02 gives 258. The bytes are read as unsigned, since a
// negative char would spread its sign over the higher bits.
std::uint16_t u16(const char* p) {
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    return static_cast<std::uint16_t>((b[0] << 8) | b[1]);
}
std::uint32_t u32(const char* p) {
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    // Each byte is widened before its shift; as an int, a high byte of 128 or more would be
    // shifted into the sign bit.
    return (std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) | (std::uint32_t{b[2]} << 8) | b[3];
}
std::uint64_t u64(const char* p) {
    return (std::uint64_t{u32(p)} << 32) | u32(p + 4);
}

// As SqliteStatement's readCell puts an integer and a real into a field of type want.
bool setInteger(db::Value& out, std::int64_t n, T want) {
    // Up to 2^53 either way every integer is exact as a double; 2^53 + 1 is not. A larger one
    // asked for as Number stays an integer and the answer is false.
    constexpr std::int64_t kExact = std::int64_t{1} << 53;
    const bool exact = n >= -kExact && n <= kExact;
    if (want == T::Number && exact) {
        out.setDouble(static_cast<double>(n));
        return true;
    }
    out.setInt(n);
    return want == T::Integer;
}

bool setReal(db::Value& out, double d, T want) {
    // The bound keeps llround inside the 64-bit range, which ends near 9.22e18. NaN fails the
    // comparison and stays a double. Halves round away from zero: 2.5 becomes 3.
    if (want == T::Integer && std::fabs(d) < 9.2e18) {
        out.setInt(std::llround(d));  // as Value::asInt rounds
        return true;
    }
    out.setDouble(d);
    return want == T::Number;
}

bool setDays(db::Value& out, double days, T want) {
    out.setDateTime(db::DateTime{days});
    return want == T::DateTime;
}

// A decimal text as NUMERIC gives it: an integer when it has no fraction and fits, else the nearest double.
bool setDecimal(db::Value& out, const char* p, int n, T want) {
    bool integral = n > 0;
    // Accepts digits with an optional leading minus, so "12" is an integer but "12.00" goes on as
    // a real.
    for (int i = 0; i < n && integral; ++i)
        integral = (p[i] >= '0' && p[i] <= '9') || (i == 0 && p[i] == '-');
    if (integral) {
        std::int64_t v = 0;
        const auto r = std::from_chars(p, p + n, v);
        // Fails on a lone "-" and on numbers past 64 bits, which then become the nearest double.
        if (r.ec == std::errc() && r.ptr == p + n)
            return setInteger(out, v, want);
    }
    // strtod needs a terminated string, while p comes with a length.
    const std::string s(p, static_cast<std::size_t>(n));
    return setReal(out, std::strtod(s.c_str(), nullptr), want);
}

// NUMERIC's binary form: digit count, weight (of the first base-10000 digit), sign, display scale, digits.
bool readNumeric(const char* p, int length, T want, db::Value& out) {
    if (length < 8)
        return setReal(out, 0, want);
    const int ndigits = static_cast<std::int16_t>(u16(p));
    const int weight = static_cast<std::int16_t>(u16(p + 2));
    const std::uint16_t sign = u16(p + 4);
    const int dscale = u16(p + 6);
    // NaN and the infinities carry no digits, so they leave before the arithmetic.
    if (sign == 0xC000)
        return setReal(out, std::nan(""), want);
    if (sign == 0xD000 || sign == 0xF000)
        return setReal(out, sign == 0xD000 ? HUGE_VAL : -HUGE_VAL, want);
    const bool negative = sign == 0x4000;
    // mantissa * 10^exponent, exactly while the mantissa fits.
    std::uint64_t mantissa = 0;
    // The power of ten of the last digit group. For 12345.67 the groups are 1, 2345, 6700 with
    // weight 1: the exponent is 4 * (1 - 2) = -4 and the mantissa 123456700. Dropping zeros below
    // gives 1234567 and -2.
    int exponent = 4 * (weight - (ndigits - 1));
    bool exact = true;
    for (int i = 0; i < ndigits && exact; ++i) {
        const std::uint64_t digit = u16(p + 8 + 2 * i);
        // Tested before multiplying, so the mantissa never wraps. A number too long for it takes
        // the text route at the end.
        if (mantissa > (UINT64_MAX - digit) / 10000)
            exact = false;
        else
            mantissa = mantissa * 10000 + digit;
    }
    // Zero may come with no digit groups at all, which leaves the exponent without meaning. A
    // display scale tells 0, an integer, from 0.00, a real.
    if (exact && mantissa == 0)
        return dscale == 0 ? setInteger(out, 0, want) : setReal(out, negative ? -0.0 : 0.0, want);
    if (exact) {
        while (exponent < 0 && mantissa % 10 == 0)
            mantissa /= 10, ++exponent;
        // A value shown with decimals, such as 5.00, stays a real even when whole, matching what
        // setDecimal does with its text.
        if (dscale == 0 && exponent >= 0) {
            std::uint64_t v = mantissa;
            bool fitsInteger = true;
            // Trailing zero groups are not sent: 50000 comes as the group 5 with weight 1, so
            // mantissa 5 and exponent 4 are multiplied back here. When the test fails the loop
            // ends and v, which may have wrapped, is not used.
            for (int k = 0; k < exponent && fitsInteger; ++k) {
                fitsInteger = v <= UINT64_MAX / 10;
                v *= 10;
            }
            // The negative side reaches one further. Negating as unsigned lets
            // -9223372036854775808 through without signed overflow.
            const std::uint64_t limit = negative ? 9223372036854775808ULL : 9223372036854775807ULL;
            if (fitsInteger && v <= limit)
                return setInteger(
                    out, negative ? static_cast<std::int64_t>(0 - v) : static_cast<std::int64_t>(v), want);
        }
        // A quotient of two exact doubles is the nearest double to the decimal.
        static const double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                         1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
        // These are the limits of exactness: integers up to 2^53 and powers of ten up to 10^22 are
        // exact doubles, so the division rounds once.
        if (mantissa <= (std::uint64_t{1} << 53) && exponent <= 0 && exponent >= -22) {
            const double v = static_cast<double>(mantissa) / kPowers[-exponent];
            return setReal(out, negative ? -v : v, want);
        }
    }
    // Otherwise through the decimal text.
    std::string s = negative ? "-" : "";
    for (int i = 0; i < ndigits; ++i) {
        char buf[8];
        // Inner groups need their leading zeros: 1 and 45 stand for 10045, not 145.
        std::snprintf(buf, sizeof buf, "%04u", static_cast<unsigned>(u16(p + 8 + 2 * i)));
        s += buf;
    }
    // Computed afresh, because exponent may have been raised while zeros were dropped from the
    // mantissa, and this text has all the digits.
    s += "e" + std::to_string(4 * (weight - (ndigits - 1)));
    return setReal(out, std::strtod(s.c_str(), nullptr), want);
}

// "2024-03-05 10:30:00.5", "2024-03-05", with "+00" or " BC" after it.
bool parseStamp(const char* p, int n, double& days) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    double frac = 0;
    const std::string t(p, static_cast<std::size_t>(n));
    // No day count stands for these; on false, readText keeps the text.
    if (t == "infinity" || t == "-infinity")
        return false;
    int used = 0;
    // %n stores how far the date reached and is not counted in the result, so a full date gives 3.
    if (std::sscanf(t.c_str(), "%d-%d-%d%n", &y, &mo, &d, &used) < 3)
        return false;
    // A bare date skips this and is midnight. In "0044-03-15 BC" the scan stops at the letters and
    // leaves the time at zero.
    if (used < n && t[static_cast<std::size_t>(used)] == ' ')
        std::sscanf(t.c_str() + used, " %d:%d:%d", &h, &mi, &s);
    const std::size_t dot = t.find('.', static_cast<std::size_t>(used));
    // Reading from the dot gives ".5" as 0.5 and stops at a following "+00" or space.
    if (dot != std::string::npos)
        frac = std::strtod(t.c_str() + dot, nullptr);
    // There is no year 0 in the text: 1 BC is year 0 here and 44 BC is -43. paramText turns it
    // back.
    if (t.find(" BC") != std::string::npos)
        y = 1 - y;
    // Widened to 64 bits before the multiplication, as a day has more microseconds than an int
    // holds. 10:30:00.5 gives 37800500000.
    const std::int64_t micros =
        (((static_cast<std::int64_t>(h) * 60 + mi) * 60 + s) * 1000000) + std::llround(frac * 1e6);
    days = db::DateTime::fromDate(y, mo, d).days +
           static_cast<double>(micros) / static_cast<double>(kMicrosPerDay);
    return true;
}

}  // namespace

double daysOfMicros(std::int64_t micros) {
    std::int64_t day = micros / kMicrosPerDay, rest = micros % kMicrosPerDay;
    // Division truncates toward zero, so times before 2000 need a floor. One hour before the epoch
    // gives day 0 and a negative rest, corrected to day -1 and 23 hours.
    if (rest < 0)
        rest += kMicrosPerDay, --day;
    // The day, plus the time of day as DateTime::fromDateTime divides it.
    return kEpochDay + static_cast<double>(day) +
           static_cast<double>(rest) / static_cast<double>(kMicrosPerDay);
}

std::int64_t microsOfDays(double days) {
    // Rounding to whole milliseconds absorbs the noise of a day fraction held in a double. 36526.5
    // gives 43200000 ms, returned as 43200000000 microseconds.
    const std::int64_t ms = std::llround((days - kEpochDay) * 86400000.0);
    return ms * 1000;
}

// textType matters just for an Oid not listed here: it marks a type of the server's own that reads
// as text.
Cell cellOf(Oid type, bool textType) {
    switch (type) {
        case kInt2:
        case kInt4:
        case kInt8:
        case kOid:
            return Cell::Int;
        case kFloat4:
            return Cell::Float4;
        case kFloat8:
            return Cell::Float8;
        case kNumeric:
            return Cell::Numeric;
        case kText:
        case kVarchar:
        case kBpchar:
        case kName:
        case kChar:
        case kUnknown:
            return Cell::Text;
        case kBool:
            return Cell::Bool;
        case kDate:
            return Cell::Date;
        case kTimestamp:
        case kTimestampTz:
            return Cell::Timestamp;
        case kInterval:
            return Cell::Interval;
        case kBytea:
            return Cell::Bytea;
        case kVoid:
            return Cell::Void;
        default:
            return textType ? Cell::Text : Cell::Other;
    }
}

// Other has no known layout, so its column must be asked for as text.
bool readsBinary(Cell c) {
    return c != Cell::Other;
}

void describe(Oid type, int typmod, bool textType, db::ColumnInfo& column) {
    switch (cellOf(type, textType)) {
        case Cell::Int:
        case Cell::Bool:
            // No column of the schema is an integer type: these are expressions' (a literal, COUNT,
            // ROWNUM), which Oracle types NUMBER and the embedded engine leaves to their values.
            break;
        case Cell::Float4:
        case Cell::Float8:
        case Cell::Interval:
            column.type = T::Number;
            break;
        // The modifier is precision * 65536 + scale + 4, or -1 when there is none. NUMERIC(10,2)
        // has 655366: less 4, the low 16 bits are 2, so Number; NUMERIC(10) leaves 0, so Integer.
        case Cell::Numeric:
            // NUMERIC(p) holds integers, NUMERIC(p,s) decimals; a bare NUMERIC (an expression's) says
            // nothing.
            if (typmod >= 4)
                column.type = ((typmod - 4) & 0xFFFF) == 0 ? T::Integer : T::Number;
            break;
        case Cell::Text:
            column.type = T::Text;
            // The length modifier includes 4 bytes of header: VARCHAR(20) has 24. TEXT has no
            // limit, so its size is left alone.
            if (type != kText && typmod >= 4)
                column.size = typmod - 4;
            break;
        case Cell::Date:
        case Cell::Timestamp:
            column.type = T::DateTime;
            break;
        case Cell::Bytea:
            column.type = T::Blob;
            break;
        // Void and Other leave the column's description as the caller passed it.
        default:
            break;
    }
}

bool readBinary(Cell c, const char* p, int length, T want, db::Value& out) {
    switch (c) {
        case Cell::Int:
            // One Cell covers the integer widths, so the length picks the width, and the cast to
            // that width restores the sign.
            if (length == 2)
                return setInteger(out, static_cast<std::int16_t>(u16(p)), want);
            if (length == 4)
                return setInteger(out, static_cast<std::int32_t>(u32(p)), want);
            return setInteger(out, static_cast<std::int64_t>(u64(p)), want);
        case Cell::Float4: {
            const std::uint32_t bits = u32(p);
            float f;
            // Copies the bits, as reading an integer's storage through a float pointer is
            // undefined in C++.
            std::memcpy(&f, &bits, sizeof f);
            return setReal(out, f, want);
        }
        case Cell::Float8: {
            const std::uint64_t bits = u64(p);
            double d;
            std::memcpy(&d, &bits, sizeof d);
            return setReal(out, d, want);
        }
        case Cell::Numeric:
            return readNumeric(p, length, want, out);
        case Cell::Text:
        case Cell::Other:
            if (length == 0) {  // Oracle keeps no empty text
                out.setNull();
                return true;
            }
            out.setText(p, static_cast<std::size_t>(length));
            return want == T::Text;
        case Cell::Bool:
            return setInteger(out, p[0] ? 1 : 0, want);
        case Cell::Date:
            // A signed day count from 2000-01-01: -1 is 1999-12-31, or 36525.
            return setDays(out, kEpochDay + static_cast<std::int32_t>(u32(p)), want);
        case Cell::Timestamp:
            return setDays(out, daysOfMicros(static_cast<std::int64_t>(u64(p))), want);
        // Microseconds, days and months come as separate fields. A month counts as 30 days: 1
        // month, 2 days and 12 hours give 32.5.
        case Cell::Interval: {
            const auto micros = static_cast<std::int64_t>(u64(p));
            const auto days = static_cast<std::int32_t>(u32(p + 8));
            const auto months = static_cast<std::int32_t>(u32(p + 12));
            return setReal(
                out, months * 30.0 + days + static_cast<double>(micros) / static_cast<double>(kMicrosPerDay),
                want);
        }
        case Cell::Bytea:
            out = db::Value(db::Blob(reinterpret_cast<const std::uint8_t*>(p),
                                     reinterpret_cast<const std::uint8_t*>(p) + length));
            return want == T::Blob;
        case Cell::Void:
            out.setNull();
            return true;
    }
    return false;
}

bool readText(Cell c, const char* p, int length, T want, db::Value& out) {
    switch (c) {
        case Cell::Int:
        case Cell::Numeric:
            return setDecimal(out, p, length, want);
        case Cell::Float4:
        case Cell::Float8:
            return setReal(
                out, std::strtod(std::string(p, static_cast<std::size_t>(length)).c_str(), nullptr), want);
        case Cell::Bool:
            return setInteger(out, length > 0 && p[0] == 't' ? 1 : 0, want);
        case Cell::Date:
        case Cell::Timestamp: {
            double days = 0;
            if (parseStamp(p, length, days))
                return setDays(out, days, want);
            // A stamp that cannot be read as a date falls through to be stored as its text.
            break;
        }
        case Cell::Void:
            out.setNull();
            return true;
        default:
            break;
    }
    if (length == 0) {
        out.setNull();
        return true;
    }
    out.setText(p, static_cast<std::size_t>(length));
    return want == T::Text;
}

// False means the value goes as null. Everything but a Blob is written as text the server parses.
bool paramText(const db::Value& v, std::string& out) {
    const auto& r = v.raw();
    char buf[64];
    switch (r.index()) {
        case 1: {
            const auto res = std::to_chars(buf, buf + sizeof buf, std::get<std::int64_t>(r));
            out.assign(buf, res.ptr);
            return true;
        }
        case 2: {
            const double d = std::get<double>(r);
            if (std::isnan(d))
                out = "NaN";
            else if (std::isinf(d))
                out = d > 0 ? "Infinity" : "-Infinity";
            else
                out.assign(buf, std::to_chars(buf, buf + sizeof buf, d).ptr);  // the shortest exact text
            return true;
        }
        case 3:
            out = std::get<std::string>(r);
            return !out.empty();  // Oracle: empty text is null
        case 4: {
            // Rounded to milliseconds before the day is split off, so 23:59:59.9996 becomes
            // midnight of the next day and never a 60th second.
            const std::int64_t ms = microsOfDays(std::get<db::DateTime>(r).days) / 1000;
            std::int64_t day = ms / 86400000, rest = ms % 86400000;
            if (rest < 0)
                rest += 86400000, --day;
            int y, mo, d;
            db::DateTime{kEpochDay + static_cast<double>(day)}.toDate(y, mo, d);
            std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03d%s", y > 0 ? y : 1 - y, mo, d,
                          static_cast<int>(rest / 3600000), static_cast<int>(rest / 60000 % 60),
                          static_cast<int>(rest / 1000 % 60), static_cast<int>(rest % 1000),
                          y > 0 ? "" : " BC");
            out = buf;
            return true;
        }
        // Raw bytes that may contain zeros, so out's size, not a terminator, tells where they end.
        case 5: {
            const db::Blob& b = std::get<db::Blob>(r);
            out.assign(reinterpret_cast<const char*>(b.data()), b.size());
            return true;
        }
        default:
            return false;
    }
}

Oid paramType(const db::Value& v) {
    const auto& r = v.raw();
    switch (r.index()) {
        case 1: {
            const std::int64_t n = std::get<std::int64_t>(r);
            // INTEGER where it fits: it widens to every other number type, BIGINT would not narrow.
            return n >= INT32_MIN && n <= INT32_MAX ? kInt4 : kInt8;
        }
        case 2: {
            // A whole double in range counts as an integer: 5.0 is INTEGER, while 2.5, 3e9, NaN
            // and the infinities are NUMERIC.
            const double d = std::get<double>(r);
            return d == std::floor(d) && std::fabs(d) <= 2147483647.0 ? kInt4 : kNumeric;
        }
        case 4:
            return kTimestamp;
        case 5:
            return kBytea;
        // 0 leaves the type to the server, for nulls and texts alike.
        default:
            return 0;
    }
}

bool fits(const db::Value& v, Oid type) {
    const auto& r = v.raw();
    switch (r.index()) {
        case 0:
            return true;
        case 1:
        case 2: {
            const Oid want = paramType(v);
            // The narrow types take just what paramType calls INTEGER: 7 fits, 2.5 and 3e9 do not
            // and need another variant.
            if (type == kInt4 || type == kInt2)
                return want == kInt4;
            if (type == kInt8)
                return want == kInt4 || want == kInt8;
            return type == kNumeric || type == kFloat8 || type == kFloat4 || type == kText ||
                   type == kVarchar;
        }
        case 3:
            return type != kBytea;  // the server reads a text as its parameter's type, as Oracle converts
        case 4:
            // DATE is not accepted, since a PostgreSQL DATE would drop the time of day.
            return type == kTimestamp || type == kTimestampTz;
        case 5:
            return type == kBytea;
        default:
            return false;
    }
}

}  // namespace server::pg
