/*
 * Types or pastes into Qt text boxes after limitToField has tied them to a database field, then
 * compares what stays in the box with what the field can hold. Single-line boxes refuse key by
 * key, which Qt reports through inputRejected. Boxes of several lines take the overflow back and
 * show a message, which a scripted user interface answers. Tables of cases drive both, and each
 * row gets a new box.
 */
#include "gui/fieldinput.h"
#include "platform/base/AppError.h"
#include "platform/base/errors.h"
#include "support/ScriptedUi.h"

#include <QLineEdit>
#include <QPlainTextEdit>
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
    // A number is judged by the value the next key would give: 4000 fits 16 bits, but a further 0
    // would make 40000, past 32767. In the same way 2147483648 is one more than 32 bits hold, so
    // its last digit is dropped.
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
        // The spy listens before the first key, so the count covers the whole typing: "-8,123456"
        // has nine keys and six stay, which leaves three refusals, for the minus, the 5 and the 6.
        QSignalSpy refused(&box, &QLineEdit::inputRejected);
        QTest::keyClicks(&box, c.typed);
        EXPECT_EQ(box.text(), c.kept);
        // Every key the box did not take was refused aloud.
        EXPECT_EQ(refused.count(), c.typed.size() - c.kept.size());
    }
}

// The field is found whatever the case of its name, and a tooltip the box already has is not
// overwritten by the width.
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

TEST(FieldInput, ABoxOfSeveralLinesTakesBackWhatOverflowsItsFieldAndSaysSo)
{
    // Label.LB_Besch holds 50 characters; a line break is one of them.
    const QString fortyNine = QStringLiteral("erste Zeile\n") + QString(37, QLatin1Char('z'));
    struct Case {
        const char *what;
        QString before;
        QString typed;  // keys typed at the end
        QString pasted; // then inserted in one piece at the end
        QString kept;
        int refusals;
    };
    // The text of 49 is 12 characters with its break plus 37. A paste goes in whole or not at all:
    // 4 + 47 = 51 leaves "kurz" alone, 4 + 46 = 50 fits.
    const Case cases[] = {
        {"fits exactly", QString(), fortyNine + QLatin1Char('.'), QString(), fortyNine + QLatin1Char('.'), 0},
        {"one key too many", fortyNine, QStringLiteral(".!"), QString(), fortyNine + QLatin1Char('.'), 1},
        {"a break too many", fortyNine + QLatin1Char('.'), QStringLiteral("\n"), QString(),
         fortyNine + QLatin1Char('.'), 1},
        {"a paste that does not fit whole", QStringLiteral("kurz"), QString(), QString(47, QLatin1Char('p')),
         QStringLiteral("kurz"), 1},
        {"a paste that fits", QStringLiteral("kurz"), QString(), QString(46, QLatin1Char('p')),
         QStringLiteral("kurz") + QString(46, QLatin1Char('p')), 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedUiGuard ui;
        // Answers are queued before the typing, because the message comes up while the key is
        // still being handled.
        for (int i = 0; i < c.refusals; ++i)
            ui->answerMessage(ui::Ok, QStringLiteral("Das Feld \"Beschreibung\" fasst höchstens 50 Zeichen"));
        QPlainTextEdit box;
        box.setPlainText(c.before);
        limitToField(&box, QStringLiteral("Label.LB_Besch"));
        limitToField(&box, QStringLiteral("Label.LB_Besch")); // a second limit changes nothing
        // setPlainText leaves the cursor at the start, where the keys would land in front of the
        // old text.
        box.moveCursor(QTextCursor::End);
        for (const QChar ch : c.typed) {
            if (ch == QLatin1Char('\n'))
                QTest::keyClick(&box, Qt::Key_Return);
            else
                QTest::keyClicks(&box, QString(ch));
        }
        if (!c.pasted.isEmpty())
            box.insertPlainText(c.pasted);
        EXPECT_EQ(box.toPlainText(), c.kept);
        EXPECT_TRUE(ui->allAnswersUsed());
        // Counting the messages shows that limiting the box twice does not report one overflow
        // twice.
        EXPECT_EQ(int(ui->messages().size()), c.refusals);
    }
}
