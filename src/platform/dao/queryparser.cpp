/*
 * Translates a query text with an optional PARAMETERS header into SQL with numbered placeholders.
 * The header is split into declarations, each giving a name and a type; the body is then scanned
 * once from left to right, and names matching a parameter become ?1, ?2 and so on in declaration
 * order. String literals, numbers and names after a dot are copied unchanged.
 */
#include "platform/dao/queryparser.h"

namespace dao {

namespace {

bool identStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

bool identPart(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Splits at commas outside brackets and parentheses.
QStringList splitDeclarations(const QString &text)
{
    // Depth keeps a comma inside a name or a type size from splitting: "[Von, Bis] Text, n Long"
    // gives two parts. A blank tail is dropped, but an empty part in the middle stays and
    // parseDeclaration refuses it.
    QStringList parts;
    int depth = 0;
    QString current;
    for (QChar c : text) {
        if (c == QLatin1Char('(') || c == QLatin1Char('['))
            ++depth;
        else if (c == QLatin1Char(')') || c == QLatin1Char(']'))
            --depth;
        if (c == QLatin1Char(',') && depth == 0) {
            parts << current;
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.trimmed().isEmpty())
        parts << current;
    return parts;
}

Parameter parseDeclaration(const QString &decl)
{
    const QString d = decl.trimmed();
    Parameter p;
    QString rest;
    // Brackets allow blanks in a name: "[Start Datum] DateTime" gives the name "Start Datum".
    // Without them the name ends at the first blank.
    if (d.startsWith(QLatin1Char('['))) {
        const qsizetype close = d.indexOf(QLatin1Char(']'));
        p.name = d.mid(1, close - 1);
        rest = d.mid(close + 1);
    } else {
        qsizetype i = 0;
        while (i < d.size() && !d.at(i).isSpace())
            ++i;
        p.name = d.left(i);
        rest = d.mid(i);
    }
    if (p.name.isEmpty() || rest.trimmed().isEmpty())
        raise(err::SyntaxError, QStringLiteral("PARAMETERS %1").arg(d));
    p.type = parseTypeName(rest);
    return p;
}

// Returns the zero-based position, or -1 when the name is not a parameter; with duplicate names
// the first one wins.
int findParameter(const std::vector<Parameter> &params, QStringView name)
{
    for (size_t i = 0; i < params.size(); ++i)
        if (params[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

} // namespace

ParsedQuery parseQuery(const QString &text)
{
    ParsedQuery out;
    QString body = text;
    qsizetype start = 0;
    while (start < text.size() && text.at(start).isSpace())
        ++start;
    // The keyword has 10 characters and must be followed by a blank or the end, so a longer word
    // that merely begins with it is not taken for a header.
    if (text.mid(start, 10).compare(QLatin1String("PARAMETERS"), Qt::CaseInsensitive) == 0 &&
        (start + 10 >= text.size() || text.at(start + 10).isSpace())) {
        // The first semicolon ends the header, and the body starts right behind it.
        const qsizetype semicolon = text.indexOf(QLatin1Char(';'), start);
        if (semicolon < 0)
            raise(err::SyntaxError, QStringLiteral("PARAMETERS without ;"));
        for (const QString &decl : splitDeclarations(text.mid(start + 10, semicolon - start - 10)))
            out.parameters.push_back(parseDeclaration(decl));
        body = text.mid(semicolon + 1);
    }

    QString sql;
    sql.reserve(body.size() + 16);
    const qsizetype n = body.size();
    qsizetype i = 0;
    QChar previous; // last non-blank character written
    // Appends a piece and remembers its last visible character, which later tells whether a name
    // follows a dot.
    auto put = [&](const QString &s) {
        sql += s;
        if (!s.trimmed().isEmpty())
            previous = s.trimmed().back();
    };
    while (i < n) {
        const QChar c = body.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            qsizetype j = i + 1;
            while (j < n) {
                if (body.at(j) == c) {
                    // A doubled quote is part of the literal, so 'it''s' is copied as one piece
                    // and names inside it are not replaced.
                    if (j + 1 < n && body.at(j + 1) == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            put(body.mid(i, j - i + 1));
            i = j + 1;
        } else if (c == QLatin1Char('[')) {
            const qsizetype close = body.indexOf(QLatin1Char(']'), i);
            const qsizetype end = close < 0 ? n : close;
            const QStringView inner = QStringView(body).mid(i + 1, end - i - 1);
            // After a dot the name is a column. With a parameter Von, "a >= Von AND t.Von = [von]"
            // becomes "a >= ?1 AND t.Von = ?1".
            const int p = previous == QLatin1Char('.') ? -1 : findParameter(out.parameters, inner);
            if (p >= 0) {
                out.parameters[p].referenced = true;
                // SQLite numbers placeholders from 1, hence p + 1; repeated uses of a parameter
                // share one number and one bound value.
                put(QStringLiteral("?%1").arg(p + 1));
            } else {
                put(body.mid(i, end - i + 1));
            }
            i = end + 1;
        } else if (identStart(c)) {
            // Takes the longest possible word, so a parameter Von is not replaced inside Von2.
            qsizetype j = i + 1;
            while (j < n && identPart(body.at(j)))
                ++j;
            const QStringView word = QStringView(body).mid(i, j - i);
            const int p = previous == QLatin1Char('.') ? -1 : findParameter(out.parameters, word);
            if (p >= 0) {
                out.parameters[p].referenced = true;
                put(QStringLiteral("?%1").arg(p + 1));
            } else {
                put(word.toString());
            }
            i = j;
        } else if (c.isDigit()) {
            // Letters are taken along with the digits, so the e5 in 1e5 is never looked up as a
            // parameter name.
            qsizetype j = i + 1;
            while (j < n && (identPart(body.at(j)) || body.at(j) == QLatin1Char('.')))
                ++j;
            put(body.mid(i, j - i));
            i = j;
        } else {
            sql += c;
            if (!c.isSpace())
                previous = c;
            ++i;
        }
    }
    out.sql = sql.trimmed();
    return out;
}

} // namespace dao
