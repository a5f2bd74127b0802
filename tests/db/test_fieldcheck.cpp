/*
 * Checks whether an outside value is accepted or refused by the rules of its field, down to the
 * exact German message. A table drives fieldFault, which answers with an empty text for a value
 * that may be stored; a field name the schema lacks raises an AppError instead of giving a
 * message. birthYearFault is tested on its own, because the numbers that fit into Jahrgang reach
 * far beyond the possible birth years.
 */
#include "db/fieldcheck.h"
#include "platform/base/AppError.h"
#include "platform/base/errors.h"

#include <gtest/gtest.h>

// Values from outside against the schema's rules for their field.
TEST(FieldCheck, ValuesAgainstTheirFieldsRules)
{
    // One character long, so neither null nor empty: in TN_Geschlecht it is refused as a control
    // character, while the empty QString() further down is accepted.
    const QString nul(QChar(0));
    const struct {
        const char *field;
        QVariant value;
        // The texts quote the label of the field, not its column name: TN_Vorname appears as
        // "Name".
        const char *fault; // "" when the value may be stored
    } cases[] = {
        {"Teilnehmer.TN_Vorname", QStringLiteral("Müller-Lüdenscheidt"), ""},
        {"teilnehmer.tn_zuname", QStringLiteral("Jan"), ""},
        {"Teilnehmer.TN_Geschlecht", nul, "Das Feld \"Geschlecht\" enthält ein Steuerzeichen."},
        {"Teilnehmer.TN_Ort", QStringLiteral("Buch") + nul + QStringLiteral("holz"),
         "Das Feld \"Ort\" enthält ein Steuerzeichen."},
        {"Verein.VE_Ort", QStringLiteral("Buch\tholz"), "Das Feld \"Ort\" enthält ein Steuerzeichen."},
        {"Verein.VE_Name", QStringLiteral("\uFEFFLG Nordheide"), "Das Feld \"Vereinsname\" enthält ein Steuerzeichen."},
        {"Teilnehmer.TN_Vorname", QString(80, u'x'), ""},
        {"Teilnehmer.TN_Vorname", QString(81, u'x'), "Das Feld \"Name\" ist länger als 80 Zeichen."},
        {"Teilnehmer.TN_Vorname", QStringLiteral("   "), "Das Feld \"Name\" ist leer."},
        {"Verein.VE_Name", QVariant(), "Das Feld \"Vereinsname\" ist leer."},
        // Not required: an empty text is stored as one blank.
        {"Teilnehmer.TN_Geschlecht", QString(), ""},
        {"Teilnehmer.TN_Jahrgang", 32767, ""},
        {"Teilnehmer.TN_Jahrgang", -32768, ""},
        {"Teilnehmer.TN_Jahrgang", 32768,
         "Der Wert 32768 im Feld \"Jahrgang\" liegt außerhalb des zulässigen Bereichs (-32768 bis 32767)."},
        {"Wertung.TN_REF", qint64(2147483648LL),
         "Der Wert 2147483648 im Feld \"Teilnehmer\" liegt außerhalb des zulässigen Bereichs (-2147483648 bis "
         "2147483647)."},
        {"Verein.VE_Nummer", QStringLiteral("12a"), "Das Feld \"Vereinsnummer\" enthält keine ganze Zahl: \"12a\"."},
        {"Verein.VE_Nummer", QVariant(), ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(fieldFault(QString::fromUtf8(c.field), c.value), QString::fromUtf8(c.fault))
            << c.field << " " << c.value.toString().toStdString();
}

TEST(FieldCheck, AFieldTheSchemaDoesNotKnowIsTheCallersFault)
{
    try {
        fieldFault(QStringLiteral("Teilnehmer.TN_Spitzname"), QStringLiteral("Jo"));
        FAIL() << "no error";
    } catch (const AppError &e) {
        EXPECT_EQ(e.number, err::ItemNotFound);
    }
}

TEST(FieldCheck, BirthYearIsNoneOrAPossibleYear)
{
    // 0 counts as no year given; 1900 and the current year are both still inside the range. The
    // current year is passed in as 2026, so the result does not depend on the clock. 85 is
    // refused, not read as 1985.
    const struct {
        qint64 year;
        bool possible;
    } cases[] = {{0, true},     {1900, true}, {1985, true}, {2026, true},   {1899, false},
                 {2027, false}, {-1, false},  {85, false},  {70000, false}, {2147483647, false}};
    for (const auto &c : cases)
        EXPECT_EQ(birthYearFault(c.year, 2026).isEmpty(), c.possible) << c.year;
    EXPECT_EQ(birthYearFault(-1, 2026),
              QStringLiteral("Der Jahrgang -1 ist kein mögliches Geburtsjahr (1900 bis 2026)."));
}
