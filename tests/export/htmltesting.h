#pragma once

#include "platform/base/codec1252.h"
#include "support/testhelpers.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

// Reading written HTML pages in tests.

// The page's lines as text, split at CR LF; a file whose last line is
// not ended, or that holds a lone CR or LF, fails the test.
inline QStringList pageLines(const QByteArray &bytes)
{
    EXPECT_TRUE(bytes.isEmpty() || bytes.endsWith("\r\n"));
    QList<QByteArray> parts = bytes.split('\n');
    if (!parts.isEmpty() && parts.back().isEmpty())
        parts.removeLast();
    QStringList lines;
    for (QByteArray part : parts) {
        EXPECT_TRUE(part.endsWith('\r')) << part.toStdString();
        part.chop(1);
        EXPECT_FALSE(part.contains('\r')) << part.toStdString();
        lines << files::fromWindows1252(part);
    }
    return lines;
}

inline QStringList pageLinesOf(const QString &path)
{
    return pageLines(readAll(path));
}

// Lines written as literals in the test: each a UTF-8 literal.
inline QStringList linesOf(std::initializer_list<const char *> texts)
{
    QStringList lines;
    for (const char *t : texts)
        lines << QString::fromUtf8(t);
    return lines;
}

// The page frame's lines of a page header or footer with its three cells.
inline QStringList frameLines(const char *anchor, const QString &left, const QString &centre, const QString &right)
{
    return {QString::fromUtf8(anchor),
            QStringLiteral("<CENTER><TABLE border=0 cellpadding=3 width=\"90%\">"),
            QStringLiteral("<TR>"),
            QStringLiteral("<TD ALIGN=left width=\"33%\"><H3>") + left + QStringLiteral("</H3></TD>"),
            QStringLiteral("<TD ALIGN=center width=\"33%\"><H3>") + centre + QStringLiteral("</H3></TD>"),
            QStringLiteral("<TD ALIGN=right width=\"33%\"><H3>") + right + QStringLiteral("</H3></TD>"),
            QStringLiteral("</TR>"),
            QStringLiteral("</TABLE></CENTER>"),
            QStringLiteral("<BR>")};
}

// The ten lines of a table end with its spacer.
inline QStringList tableEndLines()
{
    return linesOf({"</TABLE>", "</CENTER>", "<CENTER><TABLE border=0 cellpadding=3 width=\"90%\">", "<TR>",
                    "<TD ALIGN=\"CENTER\">", "<UL>", "</TD>", "</TR>", "</TABLE></CENTER>", "<BR>"});
}

// The head of a page without stored colours or style sheet.
inline QStringList plainHeadLines(const QString &title)
{
    return {QStringLiteral("<HTML>"),
            QStringLiteral("<HEAD>"),
            QStringLiteral("<META http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">"),
            QStringLiteral("<TITLE>") + title + QStringLiteral("</TITLE>"),
            QStringLiteral("</HEAD>"),
            QStringLiteral("<BODY bgcolor=#54A3BC text=#000000>")};
}

// The start of a table without stored colours.
inline QStringList plainTableLines(const QString &caption, const QStringList &headings)
{
    QStringList lines{QStringLiteral("<A Name=-></A>"),
                      QStringLiteral("<CENTER><TABLE border=1 cellpadding=3 width=\"90%\" bgcolor = 60BFB6>"),
                      QStringLiteral("<CAPTION><H2>") + caption + QStringLiteral("</H2></CAPTION>")};
    for (const QString &h : headings)
        lines << QStringLiteral("<TH bgcolor=#FFC0C0><I>") + h + QStringLiteral("</I></TH>");
    return lines;
}

// A row's lines.
inline QStringList rowLines(const QStringList &cells)
{
    QStringList lines{QStringLiteral("<TR>")};
    for (const QString &c : cells)
        lines << QStringLiteral("<TD>") + c + QStringLiteral("</TD>");
    lines << QStringLiteral("</TR>");
    return lines;
}

// A list table of a page: its caption and its rows' cells, as written
// (escaped).
struct PageTable {
    QString caption;
    std::vector<QStringList> rows;
};

// The list tables of a page in their order; the page header, footer and the
// spacers are no list tables.
inline std::vector<PageTable> tablesOf(const QStringList &lines)
{
    const QString captionStart = QStringLiteral("<CAPTION><H2>"), captionEnd = QStringLiteral("</H2></CAPTION>");
    std::vector<PageTable> tables;
    bool inTable = false;
    for (const QString &line : lines) {
        if (line.startsWith(captionStart) && line.endsWith(captionEnd)) {
            tables.push_back(
                {line.mid(captionStart.size(), line.size() - captionStart.size() - captionEnd.size()), {}});
            inTable = true;
        } else if (line == QLatin1String("</TABLE>")) {
            inTable = false;
        } else if (inTable && line == QLatin1String("<TR>")) {
            tables.back().rows.emplace_back();
        } else if (inTable && line.startsWith(QLatin1String("<TD>")) && line.endsWith(QLatin1String("</TD>"))) {
            EXPECT_FALSE(tables.back().rows.empty()) << "a cell outside a row";
            if (!tables.back().rows.empty())
                tables.back().rows.back() << line.mid(4, line.size() - 9);
        }
    }
    return tables;
}
