#pragma once

#include "core/listfilesettings.h"
#include "platform/base/codec1252.h"
#include "support/testhelpers.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

// Reading written CSV files in tests.

inline void storeCsv(const QString &key, const QString &value)
{
    storeSetting(kCsvListsSection, key, value);
}

// A written file's text as its code says: UTF-8 behind a byte-order mark,
// else Windows-1252.
inline QString fileText(const QByteArray &bytes)
{
    if (!bytes.startsWith(files::kUtf8Mark))
        return files::fromWindows1252(bytes);
    const QByteArray utf8 = bytes.mid(3);
    EXPECT_TRUE(utf8.isValidUtf8());
    return QString::fromUtf8(utf8);
}

// The file's records as an RFC 4180 reader sees them (the file's text as its
// code says), with a separator of any length (not empty): a record ends at CR LF outside quotes; a cell that begins
// with '"' runs to the next lone '"', "" inside it standing for one. A file
// that ends without CR LF, a stray CR or LF outside quotes, or text after a
// closing quote fails the test.
inline std::vector<QStringList> csvRecords(const QByteArray &bytes, const QString &separator)
{
    const QString text = fileText(bytes);
    std::vector<QStringList> records;
    EXPECT_TRUE(text.isEmpty() || text.endsWith(QLatin1String("\r\n")));
    qsizetype i = 0;
    const qsizetype n = text.size();
    QStringList record;
    while (i < n) {
        QString cell;
        if (text.at(i) == QLatin1Char('"')) {
            ++i;
            for (;;) {
                if (i >= n) {
                    ADD_FAILURE() << "a quoted cell without its end";
                    return records;
                }
                if (text.at(i) == QLatin1Char('"')) {
                    if (i + 1 < n && text.at(i + 1) == QLatin1Char('"')) {
                        cell += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                cell += text.at(i++);
            }
        } else {
            while (i < n && !QStringView(text).mid(i).startsWith(separator) &&
                   !QStringView(text).mid(i).startsWith(QLatin1String("\r\n"))) {
                EXPECT_NE(text.at(i), QLatin1Char('"')) << "a quote inside an unquoted cell";
                EXPECT_NE(text.at(i), QLatin1Char('\r')) << "a CR inside a cell";
                EXPECT_NE(text.at(i), QLatin1Char('\n')) << "a LF inside a cell";
                cell += text.at(i++);
            }
        }
        record << cell;
        if (QStringView(text).mid(i).startsWith(separator)) {
            i += separator.size();
            if (i >= n)
                ADD_FAILURE() << "a separator at the end of the file";
        } else if (QStringView(text).mid(i).startsWith(QLatin1String("\r\n"))) {
            i += 2;
            records.push_back(record);
            record.clear();
        } else {
            ADD_FAILURE() << "text after a closing quote at " << i;
            return records;
        }
    }
    return records;
}

inline std::vector<QStringList> csvRecordsOf(const QString &path, const QString &separator = QStringLiteral(";"))
{
    return csvRecords(readAll(path), separator);
}

// The file's lines as text, split at CR LF, without interpreting quotes.
inline QStringList csvLinesOf(const QString &path)
{
    QString text = fileText(readAll(path));
    EXPECT_TRUE(text.isEmpty() || text.endsWith(QLatin1String("\r\n")));
    text.chop(2);
    return text.isEmpty() ? QStringList() : text.split(QStringLiteral("\r\n"));
}

// The file's bytes for lines written as UTF-8 literals, each ended by CR LF.
inline QByteArray csvBytes(std::initializer_list<const char *> lines)
{
    QByteArray bytes;
    for (const char *line : lines)
        bytes += files::toWindows1252(QString::fromUtf8(line)) + "\r\n";
    return bytes;
}
