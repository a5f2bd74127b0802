#include "core/headingline.h"

#include "core/nz.h"

#include <QSet>
#include <algorithm>

namespace {

QString caption(const QString &field)
{
    QString text = outsideName(field);
    while (text.endsWith(QLatin1Char(':')) || text.endsWith(QLatin1Char('.'))) {
        text.chop(1);
        text = outsideName(text);
    }
    return text.simplified().toLower();
}

const QSet<QString> &columnCaptions()
{
    static const QSet<QString> captions = {
        // names
        QStringLiteral("name"), QStringLiteral("nachname"), QStringLiteral("familienname"), QStringLiteral("zuname"),
        QStringLiteral("vorname"), QStringLiteral("rufname"), QStringLiteral("last name"), QStringLiteral("lastname"),
        QStringLiteral("surname"), QStringLiteral("first name"), QStringLiteral("firstname"),
        QStringLiteral("given name"),
        // year and sex
        QStringLiteral("jahrgang"), QStringLiteral("jahrg"), QStringLiteral("jg"), QStringLiteral("jahr"),
        QStringLiteral("geburtsjahr"), QStringLiteral("geburtsdatum"), QStringLiteral("year"),
        QStringLiteral("birth year"), QStringLiteral("year of birth"), QStringLiteral("geschlecht"),
        QStringLiteral("m/w"), QStringLiteral("w/m"), QStringLiteral("mann/frau"), QStringLiteral("sex"),
        QStringLiteral("gender"),
        // club, race, start pass, chip, e-mail
        QStringLiteral("verein"), QStringLiteral("vereinsname"), QStringLiteral("club"), QStringLiteral("lauf"),
        QStringLiteral("strecke"), QStringLiteral("race"), QStringLiteral("startpass"),
        QStringLiteral("startpassnummer"), QStringLiteral("startpassnr"), QStringLiteral("startpass-nr"),
        QStringLiteral("chip"), QStringLiteral("chipnummer"), QStringLiteral("chipnr"), QStringLiteral("chip-nr"),
        QStringLiteral("e-mail"), QStringLiteral("email"), QStringLiteral("e-mail-adresse"),
        // a club's number and address
        QStringLiteral("vereinsnummer"), QStringLiteral("ansprechpartner"), QStringLiteral("strasse"),
        QStringLiteral("straße"), QStringLiteral("plz"), QStringLiteral("ort"), QStringLiteral("telefon")};
    return captions;
}

} // namespace

bool isColumnCaption(const QString &field)
{
    return columnCaptions().contains(caption(field));
}

bool isHeadingLine(const QStringList &fields)
{
    return std::count_if(fields.cbegin(), fields.cend(), isColumnCaption) >= 2;
}

bool isClubHeading(const QString &name, const QStringList &otherFields)
{
    static const QSet<QString> nameCaptions = {QStringLiteral("name"), QStringLiteral("verein"),
                                               QStringLiteral("vereinsname"), QStringLiteral("club")};
    return nameCaptions.contains(caption(name)) || isHeadingLine(QStringList{name} + otherFields);
}
