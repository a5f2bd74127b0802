/*
 * Implements the text ordering and wildcard matching of the database engine and registers both
 * with SQLite. Ordering reads UTF-8 through decode, fold and base: a first pass compares base
 * letters, and a second pass over the folded code points settles ties. Wildcard matching uses
 * folded code points without the base-letter step, so accents count there. The C++ entry points
 * and the SQL callbacks share the same helpers, so program code and queries agree on order and
 * matches.
 */
#include "platform/dao/jetcollation.h"

#include "platform/base/rounding.h"
#include "platform/dao/dao.h"
#include "platform/dao/statementcolumns.h"

#include <cmath>
#include <sqlcipher/sqlite3.h>
#include <vector>

namespace dao::jet {

namespace {

// Takes one code point and moves p past it. The caller must ensure p < end, since the first byte
// is read unchecked; a sequence cut off by end stops early instead of reading on.
char32_t decode(const unsigned char *&p, const unsigned char *end)
{
    unsigned char c = *p++;
    if (c < 0x80)
        return c;
    int extra = (c >= 0xF0) ? 3 : (c >= 0xE0) ? 2 : (c >= 0xC0) ? 1 : 0;
    // The mask keeps the payload bits of the lead byte. For ä, bytes C3 A4, extra is 1 and the
    // mask 1F, giving 3; the loop then makes (3 << 6) | 24 hex = E4.
    char32_t cp = c & (0x3F >> extra);
    while (extra-- > 0 && p < end && (*p & 0xC0) == 0x80)
        cp = (cp << 6) | (*p++ & 0x3F);
    return cp;
}

char32_t fold(char32_t cp)
{
    if (cp < 0x80)
        return (cp >= 'A' && cp <= 'Z') ? cp + 32 : cp;
    // In this Latin-1 range a capital lies 32 below its small letter, as Ä C4 and ä E4. D7 is the
    // multiplication sign and has no case.
    if (cp >= 0xC0 && cp <= 0xDE && cp != 0xD7)
        return cp + 32;
    if (cp < 0x100)
        return cp;
    return QChar::toCaseFolded(cp);
}

// Base letters of a folded code point (0 in the second slot when one suffices).
void base(char32_t cp, char32_t out[2])
{
    out[1] = 0;
    // Outside E0 to FF a code point stands for itself, except ß (DF), which counts as two letters.
    if (cp < 0xE0 || cp > 0xFF) {
        out[0] = cp == 0xDF ? U's' : cp;
        if (cp == 0xDF)
            out[1] = U's';
        return;
    }
    static const char *const map[32] = {"a", "a",    "a", "a", "a", "a", "ae", "c", "e",  "e", "e",
                                        "e", "i",    "i", "i", "i", "d", "n",  "o", "o",  "o", "o",
                                        "o", "\xF7", "o", "u", "u", "u", "u",  "y", "th", "y"};
    const char *m = map[cp - 0xE0];
    // The cast through unsigned char matters for the F7 entry: where char is signed, it would
    // otherwise widen to a huge code point.
    out[0] = static_cast<unsigned char>(m[0]);
    out[1] = m[1] ? static_cast<unsigned char>(m[1]) : 0;
}

// Walks a UTF-8 text as its sequence of base letters.
struct BaseStream {
    const unsigned char *p;
    const unsigned char *end;
    char32_t pending = 0;
    bool next(char32_t &c)
    {
        // The second letter of a pair goes out before the end test; otherwise a text ending in ß,
        // such as "Maß", would lose its last s.
        if (pending) {
            c = pending;
            pending = 0;
            return true;
        }
        if (p >= end)
            return false;
        char32_t b[2];
        base(fold(decode(p, end)), b);
        c = b[0];
        pending = b[1];
        return true;
    }
};

int compareUtf8(const unsigned char *a, int na, const unsigned char *b, int nb)
{
    BaseStream sa{a, a + na}, sb{b, b + nb};
    for (;;) {
        char32_t ca, cb;
        bool ha = sa.next(ca), hb = sb.next(cb);
        // When one text runs out first, the shorter one sorts first; when both end together, the
        // second pass decides.
        if (!ha || !hb) {
            if (ha != hb)
                return ha ? 1 : -1;
            break;
        }
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    // Same base letters: accents decide, case never does.
    const unsigned char *pa = a, *ea = a + na, *pb = b, *eb = b + nb;
    // "Bar" and "Bär" tie on base letters, then a (61) against ä (E4) puts "Bar" first. Only texts
    // with identical folded code points compare equal, so "ss" and "ß" stay distinct.
    while (pa < ea && pb < eb) {
        char32_t ca = fold(decode(pa, ea)), cb = fold(decode(pb, eb));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    if (pa < ea)
        return 1;
    if (pb < eb)
        return -1;
    return 0;
}

// SQLite passes lengths in bytes and the texts need not be terminated. An index using this
// collation is stored in the order returned here, so a change to the ordering requires such
// indexes to be rebuilt.
int collate(void *, int na, const void *a, int nb, const void *b)
{
    return compareUtf8(static_cast<const unsigned char *>(a), na, static_cast<const unsigned char *>(b), nb);
}

// Works on whole code points, so a character outside the basic plane counts as one for "?".
std::vector<char32_t> folded(const QString &s)
{
    std::vector<char32_t> out;
    out.reserve(s.size());
    for (char32_t cp : s.toUcs4())
        out.push_back(fold(cp));
    return out;
}

bool matchSet(const std::vector<char32_t> &p, size_t &i, char32_t c)
{
    // p[i] is just after '['; leaves i after ']'.
    bool negate = false;
    if (i < p.size() && p[i] == U'!') {
        negate = true;
        ++i;
    }
    bool hit = false;
    bool first = true;
    // A ']' in first place is a member of the set, not its end: "[]a]" matches ']' or 'a'. An
    // unclosed set runs to the end of the pattern.
    while (i < p.size() && (p[i] != U']' || first)) {
        first = false;
        char32_t lo = p[i];
        // A '-' forms a range only with a member after it; in "[a-]" it stands for itself. Ranges
        // compare code points, so ä is not within "[a-z]".
        if (i + 2 < p.size() && p[i + 1] == U'-' && p[i + 2] != U']') {
            char32_t hi = p[i + 2];
            if (c >= lo && c <= hi)
                hit = true;
            i += 3;
        } else {
            if (c == lo)
                hit = true;
            ++i;
        }
    }
    if (i < p.size())
        ++i; // ']'
    return hit != negate;
}

bool likeFrom(const std::vector<char32_t> &v, size_t vi, const std::vector<char32_t> &p, size_t pi)
{
    while (pi < p.size()) {
        char32_t pc = p[pi];
        if (pc == U'*') {
            while (pi < p.size() && p[pi] == U'*')
                ++pi;
            if (pi == p.size())
                return true;
            // Tries the rest of the pattern at each remaining position, letting the star take up k
            // - vi characters.
            for (size_t k = vi; k <= v.size(); ++k)
                if (likeFrom(v, k, p, pi))
                    return true;
            return false;
        }
        if (vi >= v.size())
            return false;
        char32_t c = v[vi];
        if (pc == U'?') {
            ++pi;
        } else if (pc == U'#') {
            if (c < U'0' || c > U'9')
                return false;
            ++pi;
        } else if (pc == U'[') {
            ++pi;
            if (!matchSet(p, pi, c))
                return false;
        } else {
            if (pc != c)
                return false;
            ++pi;
        }
        ++vi;
    }
    // The pattern has to cover the whole value: "a" does not match "ab", "a*" does.
    return vi == v.size();
}

QString textArg(sqlite3_value *v)
{
    // The text must be fetched before the byte count, because fetching it may convert the value
    // and change its length.
    const unsigned char *t = sqlite3_value_text(v);
    return detail::storedText(reinterpret_cast<const char *>(t), sqlite3_value_bytes(v));
}

void likeFunction(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    // A null on either side gives null, as SQL comparisons do, so a WHERE clause drops the row.
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    sqlite3_result_int(ctx, like(textArg(argv[0]), textArg(argv[1])) ? 1 : 0);
}

// Whole number as the engine stores a value written into an integer field.
void intFunction(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    // Only a floating-point value is rounded; text, null and integers pass through unchanged.
    if (sqlite3_value_type(argv[0]) == SQLITE_FLOAT)
        sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(roundHalfEven(sqlite3_value_double(argv[0]))));
    else
        sqlite3_result_value(ctx, argv[0]);
}

// Yes/No as stored: -1 for any value other than 0.
void boolFunction(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_NULL:
        sqlite3_result_null(ctx);
        return;
    case SQLITE_INTEGER:
        // Read as 64 bits, since a value like 4294967296 has 32 zero low bits and would look like
        // 0 as an int.
        sqlite3_result_int(ctx, sqlite3_value_int64(argv[0]) != 0 ? -1 : 0);
        return;
    case SQLITE_FLOAT:
        sqlite3_result_int(ctx, sqlite3_value_double(argv[0]) != 0.0 ? -1 : 0);
        return;
    default:
        try {
            sqlite3_result_int(ctx, convertValue(textArg(argv[0]), FieldType::Boolean).toInt());
        } catch (const AppError &) {
            // Text that cannot be converted is handed back as it was. The AppError is caught here
            // because an exception must not unwind through SQLite's C code.
            sqlite3_result_value(ctx, argv[0]);
        }
    }
}

} // namespace

int compare(std::string_view a, std::string_view b)
{
    return compareUtf8(reinterpret_cast<const unsigned char *>(a.data()), static_cast<int>(a.size()),
                       reinterpret_cast<const unsigned char *>(b.data()), static_cast<int>(b.size()));
}

int compare(const QString &a, const QString &b)
{
    // The byte arrays must outlive the call, as the views only point into them.
    const QByteArray ua = a.toUtf8(), ub = b.toUtf8();
    return compare(std::string_view(ua.constData(), ua.size()), std::string_view(ub.constData(), ub.size()));
}

} // namespace dao::jet

QString dao::escapeLike(const QString &text)
{
    QString out;
    out.reserve(text.size() + 4);
    for (QChar c : text) {
        // A wildcard becomes a set of one character, so "50#" turns into "50[#]". A ']' needs no
        // escape, being literal outside a set.
        if (c == QLatin1Char('*') || c == QLatin1Char('?') || c == QLatin1Char('#') || c == QLatin1Char('['))
            out += QLatin1Char('[') + c + QLatin1Char(']');
        else
            out += c;
    }
    return out;
}

namespace dao::jet {

bool like(const QString &value, const QString &pattern)
{
    return likeFrom(folded(value), 0, folded(pattern), 0);
}

// Collations and functions belong to a single connection, so this has to run on each one before a
// statement uses them.
void registerFunctions(sqlite3 *db)
{
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_collation_v2(db, "JET", SQLITE_UTF8, nullptr, collate, nullptr);
    sqlite3_create_function_v2(db, "jet_like", 2, flags, nullptr, likeFunction, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "jet_int", 1, flags, nullptr, intFunction, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "jet_bool", 1, flags, nullptr, boolFunction, nullptr, nullptr, nullptr);
}

} // namespace dao::jet
