#include "platform/base/escaping.h"

#include <gtest/gtest.h>

// A value on a page gets entities and loses its control characters; markup
// keeps both as they are; either way a character Windows-1252 lacks becomes a
// numeric reference.
TEST(Escaping, HtmlValuesAndMarkup)
{
    const struct {
        QString text;
        QByteArray value;
        QByteArray markup;
    } cases[] = {
        {QStringLiteral("a&<>\"b'"), "a&amp;&lt;&gt;&quot;b'", "a&<>\"b'"},
        {QStringLiteral("x\ty\r\nz\x7F"), "x y  z ", "x\ty\r\nz\x7F"},
        {QStringLiteral("Łé€"), "&#321;\xE9\x80", "&#321;\xE9\x80"},
        {QString::fromUtf8("\xF0\x9F\x98\x80!"), "&#128512;!", "&#128512;!"},
        {QString(QChar(0xD83D)) + QLatin1Char('x'), "&#65533;x", "&#65533;x"},
        {QString(QChar(0x0085)), " ", "&#133;"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        QByteArray value, markup;
        files::appendHtml(value, c.text, files::HtmlText::Value);
        files::appendHtml(markup, c.text, files::HtmlText::Markup);
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(markup, c.markup);
    }
    EXPECT_EQ(files::htmlEscaped(u"<a href=\"x\">&</a> ü"),
              QStringLiteral("&lt;a href=&quot;x&quot;&gt;&amp;&lt;/a&gt; ü"));
}

// Quoted only when the cell holds the separator, a quote or a line break. A
// letter Windows-1252 lacks is kept, never taken for a separator of "?".
TEST(Escaping, CsvCells)
{
    const struct {
        QString cell;
        QString separator;
        QString written;
    } cases[] = {
        {QStringLiteral("Müller, Hans"), QStringLiteral(";"), QStringLiteral("Müller, Hans")},
        {QStringLiteral("a;b"), QStringLiteral(";"), QStringLiteral("\"a;b\"")},
        {QStringLiteral("Say \"Hi\""), QStringLiteral("\t"), QStringLiteral("\"Say \"\"Hi\"\"\"")},
        {QStringLiteral("Zeile\nzwei"), QStringLiteral(";"), QStringLiteral("\"Zeile\nzwei\"")},
        {QStringLiteral("cr\r"), QStringLiteral(";"), QStringLiteral("\"cr\r\"")},
        {QStringLiteral("Łódź"), QStringLiteral("?"), QStringLiteral("Łódź")},
        {QStringLiteral("Wer? Łódź"), QStringLiteral("?"), QStringLiteral("\"Wer? Łódź\"")},
        {QStringLiteral("Işık;Spor"), QStringLiteral(";"), QStringLiteral("\"Işık;Spor\"")},
        {QStringLiteral("a::b:c"), QStringLiteral("::"), QStringLiteral("\"a::b:c\"")},
        {QStringLiteral("a:b"), QStringLiteral("::"), QStringLiteral("a:b")},
        {QStringLiteral("a;b"), QString(), QStringLiteral("a;b")},
        {QString(), QStringLiteral(";"), QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.cell.toStdString());
        QString out = QStringLiteral("x");
        files::appendCsvCell(out, c.cell, c.separator);
        EXPECT_EQ(out, QStringLiteral("x") + c.written);
    }
}
