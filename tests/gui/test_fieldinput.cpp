#include "gui/fieldinput.h"
#include "platform/base/AppError.h"
#include "platform/base/errors.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

TEST(FieldInput, ABoxTakesOnlyWhatItsFieldCanHold)
{
    struct Case {
        const char *field;
        QString typed;
        QString kept;
    };
    const QString eightyFive = QString(85, QLatin1Char('x'));
    const Case cases[] = {
        {"Veranstaltung.VA_Name", eightyFive, QString(80, QLatin1Char('x'))},
        {"Verein.VE_Plz", QStringLiteral("21244 Buchholz"), QStringLiteral("21244 Buch")},
        // A field the upgrade adds has its width too.
        {"Wertung.WT_SonderKz", QString(130, QLatin1Char('k')), QString(128, QLatin1Char('k'))},
        {"Verein.VE_Nummer", QStringLiteral("12ab3"), QStringLiteral("123")},
        {"Verein.VE_Nummer", QStringLiteral("-12"), QStringLiteral("-12")},
        {"Verein.VE_Nummer", QStringLiteral("40000"), QStringLiteral("4000")}, // 16 bits
        {"Altersklasse.KL_JGvon", QStringLiteral("19x7"), QStringLiteral("197")},
        {"Altersklasse.KL_Startgeld", QStringLiteral("abc"), QString()},
        {"Altersklasse.KL_Startgeld", QStringLiteral("8,50"), QStringLiteral("8,50")},
        {"Altersklasse.KL_Startgeld", QStringLiteral("-8,123456"), QStringLiteral("8,1234")},
        {"Lauf.LA_REF", QStringLiteral("2147483648"), QStringLiteral("214748364")}, // 32 bits
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.typed.toStdString());
        QLineEdit box;
        limitToField(&box, QString::fromLatin1(c.field));
        QSignalSpy refused(&box, &QLineEdit::inputRejected);
        QTest::keyClicks(&box, c.typed);
        EXPECT_EQ(box.text(), c.kept);
        // Every key the box did not take was refused aloud.
        EXPECT_EQ(refused.count(), c.typed.size() - c.kept.size());
    }
}

TEST(FieldInput, ATextBoxNamesItsWidthAndAnUnknownFieldIsRefused)
{
    QLineEdit name;
    limitToField(&name, QStringLiteral("teilnehmer.tn_vorname"));
    EXPECT_EQ(name.toolTip(), QStringLiteral("maximal 80 Zeichen"));
    QLineEdit own;
    own.setToolTip(QStringLiteral("Text(80)"));
    limitToField(&own, QStringLiteral("Verein.VE_Name"));
    EXPECT_EQ(own.toolTip(), QStringLiteral("Text(80)"));
    try {
        limitToField(&name, QStringLiteral("Teilnehmer.TN_Schuhgröße"));
        ADD_FAILURE() << "an unknown field was taken";
    } catch (const AppError &e) {
        EXPECT_EQ(e.number, err::ItemNotFound);
    }
}
