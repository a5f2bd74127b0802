#include "core/headingline.h"

#include "core/nz.h"

#include <QStringList>
#include <algorithm>

namespace {

QString caption(const QString &field)
{
    QString text = outsideName(field);
    if (text.endsWith(QLatin1Char(':')))
        text.chop(1);
    return outsideName(text).toLower();
}

bool isOneOf(const QString &field, const QStringList &captions)
{
    return captions.contains(caption(field));
}

} // namespace

bool isPersonHeading(const PersonLineFields &fields)
{
    if (isOneOf(fields.surname, {QStringLiteral("name"), QStringLiteral("nachname")}) &&
        isOneOf(fields.firstName, {QStringLiteral("vorname")}))
        return true;
    const QString year = outsideName(fields.year);
    const QString sex = caption(fields.sex);
    const bool yearIsAWord = std::any_of(year.cbegin(), year.cend(), [](QChar c) { return c.isLetter(); });
    const bool sexIsNoSex =
        !sex.isEmpty() && sex.front().isLetter() && sex.front() != u'm' && sex.front() != u'w' && sex.front() != u'f';
    return yearIsAWord && sexIsNoSex;
}

bool isClubHeading(const QString &name)
{
    return isOneOf(name, {QStringLiteral("name"), QStringLiteral("verein"), QStringLiteral("vereinsname")});
}
