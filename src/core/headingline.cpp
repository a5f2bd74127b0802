#include "core/headingline.h"

#include "core/textroutines.h"
#include "core/yearfield.h"

#include <QSet>
#include <algorithm>

namespace {

// Letters and digits alone, in lower case: "Geb.-Jahr", "geb. Jahr" and
// "GEBJAHR:" are one caption, as are "m/w" and "M / W".
QString lettersAndDigits(const QString &text)
{
    QString key;
    for (const QChar ch : text) {
        if (ch.isLetterOrNumber())
            key += ch.toLower();
    }
    return key;
}

// The longest field that is brought into the normal form, blanks at its ends
// not counted (a spreadsheet pads its cells): every caption, a note in
// brackets with it, is shorter. The normal form takes time in the square of a
// text's length; a longer field is compared as it is written.
constexpr qsizetype kLongestNormalisedField = 64;

// A field as a caption is compared: in one normal form, so an umlaut written
// as a letter and a combining diaeresis is the one letter, and without a note
// in brackets ("Geschlecht (m/w)", "Vorname(n)"). A field that is all note
// ("(m/w)") is the note.
QString captionKey(const QString &field)
{
    const QString trimmed = field.trimmed();
    const QString text =
        trimmed.size() > kLongestNormalisedField ? trimmed : trimmed.normalized(QString::NormalizationForm_KC);
    QString outside;
    int depth = 0;
    for (const QChar ch : text) {
        if (ch == u'(' || ch == u'[')
            ++depth;
        else if ((ch == u')' || ch == u']') && depth > 0)
            --depth;
        else if (depth == 0)
            outside += ch;
    }
    const QString key = lettersAndDigits(outside);
    return key.isEmpty() ? lettersAndDigits(text) : key;
}

using Captions = QSet<QString>;

// Each field's captions as captionKey gives them. None is a value its field
// could hold but a surname's: that is why one caption alone makes no heading.
const Captions &surnameCaptions()
{
    static const Captions captions = {
        QStringLiteral("name"),         QStringLiteral("nachname"),        QStringLiteral("familienname"),
        QStringLiteral("zuname"),       QStringLiteral("surname"),         QStringLiteral("lastname"),
        QStringLiteral("familyname"),   QStringLiteral("teilnehmer"),      QStringLiteral("teilnehmerin"),
        QStringLiteral("teilnehmername"), QStringLiteral("läufer"),        QStringLiteral("läuferin"),
        QStringLiteral("laeufer"),      QStringLiteral("laeuferin"),       QStringLiteral("athlet"),
        QStringLiteral("athletin"),     QStringLiteral("athlete"),         QStringLiteral("sportler"),
        QStringLiteral("sportlerin"),   QStringLiteral("participant"),     QStringLiteral("runner"),
        // a column of whole names: "Name, Vorname"
        QStringLiteral("namevorname"),  QStringLiteral("nachnamevorname"), QStringLiteral("fullname")};
    return captions;
}

const Captions &firstNameCaptions()
{
    static const Captions captions = {QStringLiteral("vorname"),   QStringLiteral("rufname"),
                                      QStringLiteral("firstname"), QStringLiteral("givenname"),
                                      QStringLiteral("forename")};
    return captions;
}

const Captions &yearCaptions()
{
    static const Captions captions = {
        QStringLiteral("jahrgang"),    QStringLiteral("jahrg"),       QStringLiteral("jhg"),
        QStringLiteral("jg"),          QStringLiteral("jahr"),        QStringLiteral("geburtsjahr"),
        QStringLiteral("geburtsjahrgang"), QStringLiteral("gebjahr"), QStringLiteral("gebjahrgang"),
        QStringLiteral("geb"),         QStringLiteral("geboren"),     QStringLiteral("gebam"),
        QStringLiteral("geborenam"),   QStringLiteral("geburtstag"),  QStringLiteral("geburtsdatum"),
        QStringLiteral("gebdatum"),    QStringLiteral("year"),        QStringLiteral("birthyear"),
        QStringLiteral("yearofbirth"), QStringLiteral("yob"),         QStringLiteral("born"),
        QStringLiteral("birthdate"),   QStringLiteral("dateofbirth"), QStringLiteral("dob")};
    return captions;
}

const Captions &sexCaptions()
{
    static const Captions captions = {
        QStringLiteral("geschlecht"), QStringLiteral("geschl"), QStringLiteral("sex"), QStringLiteral("gender"),
        QStringLiteral("mw"),         QStringLiteral("wm"),     QStringLiteral("mwd"), QStringLiteral("wmd"),
        QStringLiteral("mf"),         QStringLiteral("fm"),     QStringLiteral("mannfrau")};
    return captions;
}

const Captions &clubNameCaptions()
{
    static const Captions captions = {QStringLiteral("name"), QStringLiteral("verein"), QStringLiteral("vereinsname"),
                                      QStringLiteral("club")};
    return captions;
}

// The other columns of a club file: number, contact, street, postcode, town, phone.
const Captions &clubColumnCaptions()
{
    static const Captions captions = [] {
        Captions all = clubNameCaptions();
        all += Captions{QStringLiteral("vereinsnummer"), QStringLiteral("ansprechpartner"), QStringLiteral("strasse"),
                        QStringLiteral("straße"),        QStringLiteral("plz"),             QStringLiteral("ort"),
                        QStringLiteral("telefon")};
        return all;
    }();
    return captions;
}

} // namespace

bool isPersonHeading(const PersonFields &fields)
{
    if (isYearValue(fields.year))
        return false;
    const std::pair<const QString &, const Captions &> checks[] = {{fields.surname, surnameCaptions()},
                                                                   {fields.firstName, firstNameCaptions()},
                                                                   {fields.year, yearCaptions()},
                                                                   {fields.sex, sexCaptions()}};
    return std::count_if(std::cbegin(checks), std::cend(checks), [](const auto &check) {
               return check.second.contains(captionKey(check.first));
           }) >= 2;
}

bool isClubHeading(const QString &name, const QStringList &otherFields)
{
    if (clubNameCaptions().contains(captionKey(name)))
        return true;
    const QStringList fields = QStringList{name} + otherFields;
    return std::count_if(fields.cbegin(), fields.cend(), [](const QString &field) {
               return clubColumnCaptions().contains(captionKey(field));
           }) >= 2;
}

QString headingsPassedOverText(int count)
{
    if (count <= 0)
        return QString();
    return countedText(count, QStringLiteral("Überschriftzeile"), QStringLiteral("Überschriftzeilen")) +
           QStringLiteral(" übergangen.");
}
