/*
 * Checks how a comma-separated attribute is split into relay leg, relay name, relay number and
 * code, and how a sex number becomes a one-character text. Each attribute goes in as a QVariant,
 * and the returned record is compared field by field, its texts at their full width of 80
 * characters.
 */
#include "core/entryroutines.h"

#include <gtest/gtest.h>

namespace {

// leftJustified fills up but does not cut, so the table spells out the expected result for texts
// over 80 characters.
QString padded(const char *text)
{
    return QString::fromUtf8(text).leftJustified(80, u' ');
}

TEST(ParseAttribExt, FourPartsWithFixedLengthTexts)
{
    // Number parts are read leniently: blanks between digits are skipped and reading ends at a
    // foreign character, so "  1 2x" gives 12. 2.5 becomes 2, 3.5 becomes 4, and 1e30 stops at
    // 2147483647.
    const struct {
        const char *name;
        QVariant attribute;
        qint32 leg;
        QString relayName;
        qint32 relayNumber;
        QString code;
    } cases[] = {
        {"a relay leg", QStringLiteral("3,Die Flotten,12,LM"), 3, padded("Die Flotten"), 12, padded("LM")},
        {"no relay leg", QStringLiteral("0,keine Staffel,0,"), 0, padded("keine Staffel"), 0, padded("")},
        {"parts beyond the fourth", QStringLiteral("2,Team A,7,X,überzählig,9"), 2, padded("Team A"), 7, padded("X")},
        {"leading numbers", QStringLiteral(" 4b,Name,  1 2x,"), 4, padded("Name"), 12, padded("")},
        {"no leading number", QStringLiteral("x,Name,abc,K"), 0, padded("Name"), 0, padded("K")},
        {"halves to even", QStringLiteral("2.5,N,3.5,"), 2, padded("N"), 4, padded("")},
        {"blanks kept in the texts", QStringLiteral("1, Mitte ,5, c"), 1, padded(" Mitte "), 5, padded(" c")},
        {"long texts cut to 80",
         QString(QStringLiteral("1,") + QString(100, u'n') + QStringLiteral(",2,") + QString(90, u'k')), 1,
         QString(80, u'n'), 2, QString(80, u'k')},
        {"absurd number held at the limit", QStringLiteral("1e30,N,5,"), 2147483647, padded("N"), 5, padded("")},
    };
    for (const auto &c : cases) {
        const AttribExtWerte w = PRJ_ParseAttribExt(c.attribute);
        EXPECT_EQ(w.StaffelPosition, c.leg) << c.name;
        EXPECT_EQ(w.StaffelName, c.relayName) << c.name;
        EXPECT_EQ(w.StaffelStartNr, c.relayNumber) << c.name;
        EXPECT_EQ(w.StaffelSoWe, c.code) << c.name;
    }
}

TEST(ParseAttribExt, ShortNullOrBlankGivesBlankTextsWithoutNulCharacters)
{
    // Fewer than four parts void the whole input: "3,Staffel,4" gives leg 0 and number 0, not 3
    // and 4. An empty fourth part still needs its comma.
    const QVariant inputs[] = {QVariant(), QStringLiteral("3,Staffel"), QStringLiteral("3,Staffel,4"), QString(),
                               QStringLiteral("   ")};
    for (const auto &input : inputs) {
        const AttribExtWerte w = PRJ_ParseAttribExt(input);
        EXPECT_EQ(w.StaffelPosition, 0) << input.toString().toStdString();
        EXPECT_EQ(w.StaffelStartNr, 0) << input.toString().toStdString();
        EXPECT_EQ(w.StaffelName, QString(80, u' ')) << input.toString().toStdString();
        EXPECT_EQ(w.StaffelSoWe, QString(80, u' ')) << input.toString().toStdString();
        EXPECT_FALSE(w.StaffelName.contains(QChar(0)));
        EXPECT_FALSE(w.StaffelSoWe.contains(QChar(0)));
    }
}

TEST(GeschlechtKz, PortalCodes)
{
    EXPECT_EQ(PRJ_GeschlechtKz(0), QStringLiteral("w"));
    EXPECT_EQ(PRJ_GeschlechtKz(1), QStringLiteral("m"));
    EXPECT_EQ(PRJ_GeschlechtKz(2), QStringLiteral("0"));
    EXPECT_EQ(PRJ_GeschlechtKz(-1), QStringLiteral("0"));
}

} // namespace
