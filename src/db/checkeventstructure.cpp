#include "db/checkeventstructure.h"

#include "core/nz.h"
#include "db/findorcreate.h"
#include "db/getters.h"
#include "db/layoutsdefaults.h"
#include "platform/base/AppError.h"
#include "platform/base/errors.h"
#include "platform/base/lenienttime.h"
#include "platform/base/ui.h"

std::optional<QDateTime> parseEventDate(const QString &text)
{
    const QString t = text.trimmed();
    static const char *const timeForms[] = {"", " HH:mm:ss", " HH:mm", "THH:mm:ss"};
    for (const QStringView date : kLenientDateForms) {
        for (const char *time : timeForms) {
            const QString form = date.toString() + QString::fromLatin1(time);
            if (*time == '\0') {
                const QDate d = QDate::fromString(t, form);
                if (d.isValid())
                    return QDateTime(d, QTime(0, 0));
            } else {
                const QDateTime d = QDateTime::fromString(t, form);
                if (d.isValid())
                    return d;
            }
        }
    }
    return std::nullopt;
}

namespace {

// The events of that name at that place; a place of Null: at any place.
dao::Recordset eventsNamed(const QString &storedName, const QVariant &place)
{
    dao::QueryDef def = storedQuery("pS_CheckVeranstalt");
    def.setParameter(QStringLiteral("iVA_Name"), storedName);
    def.setParameter(QStringLiteral("iVA_Ort"), place);
    return def.openRecordset();
}

// The places of the events of that name, each once, as the file holds them.
QStringList placesOfEventsNamed(const QString &storedName)
{
    QStringList places;
    for (dao::Recordset rs = eventsNamed(storedName, QVariant()); !rs.eof(); rs.moveNext()) {
        const QString place = PRJ_NzStr(rs.field(QStringLiteral("VA_Ort"))).trimmed();
        if (!places.contains(place, Qt::CaseInsensitive))
            places << place;
    }
    return places;
}

} // namespace

bool CheckVeranstaltung(const QString &name, const QString &dateText, const QString &postcode, const QString &place,
                        qint32 veRef, qint32 &vaRef, LogSink &report)
{
    return reportingFailures(QStringLiteral("CheckVeranstaltung"), report, [&] {
        const QString storedName = PRJ_NzStr(name);
        const QString storedPlace = postcode + QLatin1Char('/') + place;
        QVariant date;
        if (!dateText.trimmed().isEmpty()) {
            const std::optional<QDateTime> parsed = parseEventDate(dateText);
            if (!parsed)
                throw AppError(err::TypeMismatch, QStringLiteral("CheckVeranstaltung"),
                               QStringLiteral("Typen unverträglich: \"%1\" ist kein Datum").arg(dateText));
            date = *parsed;
        }
        const qint32 layout = defaultLayoutKey(true, report);
        auto withValues = [&](const char *query) {
            dao::QueryDef def = storedQuery(query);
            def.setParameter(QStringLiteral("iVA_Name"), storedName);
            def.setParameter(QStringLiteral("iVA_Ort"), storedPlace);
            def.setParameter(QStringLiteral("iVA_Datum"), date);
            def.setParameter(QStringLiteral("iVE_Ref"), veRef);
            def.setParameter(QStringLiteral("iUK_Ref"), layout);
            return def;
        };
        // Events of this name elsewhere stay as they are: the download of another
        // place is another event.
        QStringList elsewhere;
        const auto lookUp = [&] { return eventsNamed(storedName, storedPlace); };
        const auto insert = [&] {
            elsewhere = placesOfEventsNamed(storedName);
            return withValues("pI_VA_OhneReferenz");
        };
        const auto update = [&](const dao::Recordset &, qint32 key) {
            dao::QueryDef def = withValues("pU_Veranstaltung");
            def.setParameter(QStringLiteral("iVA_Ref"), key);
            return def;
        };
        const bool stored =
            findOrCreate({QStringLiteral("Veranstaltung"), name, "VA_REF", lookUp, insert, update}, vaRef, report);
        if (stored && !elsewhere.isEmpty())
            report.report(Report::information(
                QStringLiteral("Die Veranstaltung \"%1\" in %2 wurde neu angelegt; %3 gleichen Namens in %4 %5 "
                               "unverändert.")
                    .arg(storedName.trimmed(), storedPlace.trimmed(),
                         elsewhere.size() == 1 ? QStringLiteral("die Veranstaltung")
                                               : QStringLiteral("die Veranstaltungen"),
                         elsewhere.join(QStringLiteral(", ")),
                         elsewhere.size() == 1 ? QStringLiteral("bleibt") : QStringLiteral("bleiben")),
                ui::OkOnly | ui::Information));
        return stored;
    });
}

bool CheckLauf(const QString &name, qint32 vaRef, qint32 autoStartNr, qint32 startNrFrom, qint32 startNrTo,
               qint32 &laRef, LogSink &report)
{
    return reportingFailures(QStringLiteral("CheckLauf"), report, [&] {
        return findOrCreate({QStringLiteral("Lauf"), name, "LA_REF",
                             [&] {
                                 dao::QueryDef def = storedQuery("pS_CheckLauf");
                                 def.setParameter(QStringLiteral("iLA_Name"), name);
                                 def.setParameter(QStringLiteral("iVA_REF"), vaRef);
                                 return def.openRecordset();
                             },
                             [&] {
                                 dao::QueryDef insert = storedQuery("pI_LA_OhneReferenz");
                                 insert.setParameter(QStringLiteral("iVA_Ref"), vaRef);
                                 insert.setParameter(QStringLiteral("iLA_Name"), name);
                                 insert.setParameter(QStringLiteral("iLA_AutoStartNr"), autoStartNr);
                                 insert.setParameter(QStringLiteral("iLA_NKG_von"), startNrFrom);
                                 insert.setParameter(QStringLiteral("iLA_NKG_bis"), startNrTo);
                                 return insert;
                             }},
                            laRef, report);
    });
}

bool DB_CheckAltersklasse(const QString &description, const QString &code, const QString &firstYear,
                          const QString &lastYear, const QString &sex, const QString &fee, const QString &sortIndex,
                          const QString &specialCode, const QVariant &recordTime, qint32 laRef, qint32 &klRef,
                          LogSink &report)
{
    const QString storedDescription = PRJ_NzStr(description);
    const QString storedCode = PRJ_NzStr(code);
    // The fee goes to a Currency parameter, which reads "8,50" and "8.50" alike.
    const QString storedFee = fee.trimmed().isEmpty() ? QStringLiteral("0") : fee;
    QVariant storedRecordTime = recordTime;
    if (!recordTime.isNull() && recordTime.toString().isEmpty())
        storedRecordTime = QStringLiteral(" ");
    auto withValues = [&](const char *query, qint32 race) {
        dao::QueryDef def = storedQuery(query);
        def.setParameter(QStringLiteral("iLA_REF"), race);
        def.setParameter(QStringLiteral("iKL_SortIndex"), PRJ_NzLong(sortIndex));
        def.setParameter(QStringLiteral("iKL_Kz"), storedCode);
        def.setParameter(QStringLiteral("iKL_Beschreibung"), storedDescription);
        def.setParameter(QStringLiteral("iKL_Geschlecht"), storedText(sex));
        def.setParameter(QStringLiteral("iKL_JGvon"), firstYear);
        def.setParameter(QStringLiteral("iKL_JGbis"), lastYear);
        def.setParameter(QStringLiteral("iKL_Startgeld"), storedFee);
        def.setParameter(QStringLiteral("iKL_SonderKz"), storedText(specialCode));
        def.setParameter(QStringLiteral("iKL_MeisterZeit"), storedRecordTime);
        return def;
    };
    return findOrCreate({QStringLiteral("Altersklasse"),
                         description,
                         "KL_REF",
                         [&] {
                             dao::QueryDef def = storedQuery("pS_CheckAltersklasse");
                             def.setParameter(QStringLiteral("iLA_Ref"), laRef);
                             def.setParameter(QStringLiteral("iKL_Besch"), storedDescription);
                             def.setParameter(QStringLiteral("iKL_Kz"), storedCode);
                             return def.openRecordset();
                         },
                         [&] { return withValues("pI_KL_OhneReferenz", laRef); },
                         [&](const dao::Recordset &found, qint32 key) {
                             // Found in any race (-1): the class stays in the race it belongs to.
                             const qint32 race = laRef == -1 ? keyField(found, "LA_REF") : laRef;
                             dao::QueryDef update = withValues("pU_KL_by_KLRef", race);
                             update.setParameter(QStringLiteral("iKL_REF"), key);
                             return update;
                         },
                         {},
                         true},
                        klRef, report);
}

bool DB_CheckDisziplin(const QString &description, const QString &code, qint32 klRef, qint32 &diRef, LogSink &report)
{
    return reportingFailures(QStringLiteral("DB_CheckDisziplin"), report, [&] {
        const QString storedDescription = PRJ_NzStr(description);
        return findOrCreate({QStringLiteral("Disziplin"), description, "DI_REF",
                             [&] {
                                 dao::QueryDef def = storedQuery("pS_CheckDisziplin");
                                 def.setParameter(QStringLiteral("iKL_Ref"), klRef);
                                 def.setParameter(QStringLiteral("iDI_Besch"), storedDescription);
                                 return def.openRecordset();
                             },
                             [&] {
                                 dao::QueryDef insert = storedQuery("pI_DI_OhneReferenz");
                                 insert.setParameter(QStringLiteral("iKL_REF"), klRef);
                                 insert.setParameter(QStringLiteral("iDI_KZ"), PRJ_NzStr(code));
                                 insert.setParameter(QStringLiteral("iDI_Besch"), storedDescription);
                                 return insert;
                             }},
                            diRef, report);
    });
}

bool DB_CheckMannschaft(qint32 vaRef, const QString &description, const QString &classKey, const QString &mode,
                        const QString &memberCount, const QString &sortIndex, const QString &recordTime, qint32 &maRef,
                        LogSink &report)
{
    return reportingFailures(QStringLiteral("DB_CheckMannschaft"), report, [&] {
        const QString storedDescription = PRJ_NzStr(description);
        auto withValues = [&](const char *query, const QString &classes) {
            dao::QueryDef def = storedQuery(query);
            def.setParameter(QStringLiteral("iVA_REF"), vaRef);
            def.setParameter(QStringLiteral("iMA_Beschreibung"), storedDescription);
            def.setParameter(QStringLiteral("iMA_Altersklassen"), classes);
            def.setParameter(QStringLiteral("iMA_Wertungsmodus"), mode);
            def.setParameter(QStringLiteral("iMA_AnzTeilnehmer"), memberCount);
            def.setParameter(QStringLiteral("iMA_SortIndex"), PRJ_NzLong(sortIndex));
            def.setParameter(QStringLiteral("iMA_Meisterzeit"), PRJ_NzStr(recordTime));
            return def;
        };
        return findOrCreate({QStringLiteral("Mannschaft"), description, "MA_REF",
                             [&] {
                                 dao::QueryDef def = storedQuery("pS_CheckMannschaft");
                                 def.setParameter(QStringLiteral("iVA_REF"), vaRef);
                                 def.setParameter(QStringLiteral("iMA_Beschreibung"), storedDescription);
                                 return def.openRecordset();
                             },
                             [&] {
                                 return withValues("pI_MA_OhneReferenz",
                                                   QLatin1Char('/') + PRJ_NzStr(classKey) + QLatin1Char('/'));
                             },
                             [&](const dao::Recordset &found, qint32 key) {
                                 QString classes = found.field(QStringLiteral("MA_Altersklassen")).toString();
                                 const QString entry = QLatin1Char('/') + classKey.trimmed() + QLatin1Char('/');
                                 if (!classes.contains(entry, Qt::CaseInsensitive)) {
                                     // A list that does not end in "/" (the field's default "0", a blank) would fuse
                                     // the new key with its last character: "0" + "12/" lists no class 12.
                                     if (!classes.endsWith(QLatin1Char('/')))
                                         classes += QLatin1Char('/');
                                     classes += PRJ_NzStr(classKey) + QLatin1Char('/');
                                 }
                                 dao::QueryDef update = withValues("pU_MA_by_MARef", classes);
                                 update.setParameter(QStringLiteral("iMA_REF"), key);
                                 return update;
                             }},
                            maRef, report);
    });
}
