#include "db/checkeventstructure.h"
#include "platform/base/errors.h"

#include "core/errordialog.h"
#include "core/nz.h"
#include "db/getters.h"
#include "db/layoutsdefaults.h"
#include "platform/base/AppError.h"

std::optional<QDateTime> parseEventDate(const QString &text)
{
    const QString t = text.trimmed();
    static const char *const dateForms[] = {"dd.MM.yyyy", "d.M.yyyy", "yyyy-MM-dd"};
    static const char *const timeForms[] = {"", " HH:mm:ss", " HH:mm", "THH:mm:ss"};
    for (const char *date : dateForms) {
        for (const char *time : timeForms) {
            const QString form = QString::fromLatin1(date) + QString::fromLatin1(time);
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

bool CheckVeranstaltung(const QString &name, const QString &dateText, const QString &postcode, const QString &place,
                        qint32 veRef, qint32 &vaRef)
{
    try {
        const QString storedName = PRJ_NzStr(name);
        QVariant date;
        if (!dateText.trimmed().isEmpty()) {
            const std::optional<QDateTime> parsed = parseEventDate(dateText);
            if (!parsed)
                throw AppError(err::TypeMismatch, QStringLiteral("CheckVeranstaltung"),
                               QStringLiteral("Typen unverträglich: \"%1\" ist kein Datum").arg(dateText));
            date = *parsed;
        }
        const qint32 layout = defaultLayoutKey(true);

        auto setValues = [&](dao::QueryDef &def) {
            def.setParameter(QStringLiteral("iVA_Name"), storedName);
            def.setParameter(QStringLiteral("iVA_Ort"), postcode + QLatin1Char('/') + place);
            def.setParameter(QStringLiteral("iVA_Datum"), date);
            def.setParameter(QStringLiteral("iVE_Ref"), veRef);
            def.setParameter(QStringLiteral("iUK_Ref"), layout);
        };
        auto lookUp = [&] {
            dao::QueryDef def = storedQuery("pS_CheckVeranstalt");
            def.setParameter(QStringLiteral("iVA_Name"), storedName);
            return def.openRecordset();
        };

        const dao::Recordset found = lookUp();
        if (!found.eof()) {
            vaRef = keyField(found, "VA_REF");
            dao::QueryDef update = storedQuery("pU_Veranstaltung");
            update.setParameter(QStringLiteral("iVA_Ref"), vaRef);
            setValues(update);
            if (update.execute() == 0) {
                reportNotChanged(QStringLiteral("Veranstaltung"), name);
                return false;
            }
            return true;
        }
        dao::QueryDef insert = storedQuery("pI_VA_OhneReferenz");
        setValues(insert);
        if (insert.execute() == 0) {
            reportNotInserted(QStringLiteral("Veranstaltung"), name);
            return false;
        }
        const qint32 key = keyField(lookUp(), "VA_REF");
        vaRef = key;
        return true;
    } catch (const AppError &e) {
        PRJ_ShowError(e, QString(), QStringLiteral("CheckVeranstaltung"));
        return false;
    }
}

bool CheckLauf(const QString &name, qint32 vaRef, qint32 autoStartNr, qint32 startNrFrom, qint32 startNrTo,
               qint32 &laRef)
{
    try {
        auto lookUp = [&] {
            dao::QueryDef def = storedQuery("pS_CheckLauf");
            def.setParameter(QStringLiteral("iLA_Name"), name);
            def.setParameter(QStringLiteral("iVA_REF"), vaRef);
            return def.openRecordset();
        };
        const dao::Recordset found = lookUp();
        if (!found.eof()) {
            laRef = keyField(found, "LA_REF");
            return true;
        }
        dao::QueryDef insert = storedQuery("pI_LA_OhneReferenz");
        insert.setParameter(QStringLiteral("iVA_Ref"), vaRef);
        insert.setParameter(QStringLiteral("iLA_Name"), name);
        insert.setParameter(QStringLiteral("iLA_AutoStartNr"), autoStartNr);
        insert.setParameter(QStringLiteral("iLA_NKG_von"), startNrFrom);
        insert.setParameter(QStringLiteral("iLA_NKG_bis"), startNrTo);
        if (insert.execute() == 0) {
            reportNotInserted(QStringLiteral("Lauf"), name);
            return false;
        }
        const qint32 key = keyField(lookUp(), "LA_REF");
        laRef = key;
        return true;
    } catch (const AppError &e) {
        PRJ_ShowError(e, QString(), QStringLiteral("CheckLauf"));
        return false;
    }
}

bool DB_CheckAltersklasse(const QString &description, const QString &code, const QString &firstYear,
                          const QString &lastYear, const QString &sex, const QString &fee, const QString &sortIndex,
                          const QString &specialCode, const QVariant &recordTime, qint32 laRef, qint32 &klRef)
{
    const QString storedDescription = PRJ_NzStr(description);
    const QString storedCode = PRJ_NzStr(code);
    auto lookUp = [&] {
        dao::QueryDef def = storedQuery("pS_CheckAltersklasse");
        def.setParameter(QStringLiteral("iLA_Ref"), laRef);
        def.setParameter(QStringLiteral("iKL_Besch"), storedDescription);
        def.setParameter(QStringLiteral("iKL_Kz"), storedCode);
        return def.openRecordset();
    };
    // The fee goes to a Currency parameter, which reads "8,50" and "8.50" alike.
    const QString storedFee = fee.trimmed().isEmpty() ? QStringLiteral("0") : fee;
    QVariant storedRecordTime = recordTime;
    if (!recordTime.isNull() && recordTime.toString().isEmpty())
        storedRecordTime = QStringLiteral(" ");
    auto setValues = [&](dao::QueryDef &def, qint32 race) {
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
    };

    const dao::Recordset found = lookUp();
    if (!found.eof()) {
        const qint32 key = keyField(found, "KL_REF");
        // Found in any race (-1): the class stays in the race it belongs to.
        const qint32 race = laRef == -1 ? keyField(found, "LA_REF") : laRef;
        dao::QueryDef update = storedQuery("pU_KL_by_KLRef");
        update.setParameter(QStringLiteral("iKL_REF"), key);
        setValues(update, race);
        if (update.execute() == 0) {
            reportNotChanged(QStringLiteral("Altersklasse"), description);
            return false;
        }
        klRef = key;
        return true;
    }
    dao::QueryDef insert = storedQuery("pI_KL_OhneReferenz");
    setValues(insert, laRef);
    if (insert.execute() == 0) {
        reportNotInserted(QStringLiteral("Altersklasse"), description);
        return false;
    }
    klRef = keyField(lookUp(), "KL_REF");
    return true;
}

bool DB_CheckDisziplin(const QString &description, const QString &code, qint32 klRef, qint32 &diRef)
{
    try {
        const QString storedDescription = PRJ_NzStr(description);
        auto lookUp = [&] {
            dao::QueryDef def = storedQuery("pS_CheckDisziplin");
            def.setParameter(QStringLiteral("iKL_Ref"), klRef);
            def.setParameter(QStringLiteral("iDI_Besch"), storedDescription);
            return def.openRecordset();
        };
        const dao::Recordset found = lookUp();
        if (!found.eof()) {
            diRef = keyField(found, "DI_REF");
            return true;
        }
        dao::QueryDef insert = storedQuery("pI_DI_OhneReferenz");
        insert.setParameter(QStringLiteral("iKL_REF"), klRef);
        insert.setParameter(QStringLiteral("iDI_KZ"), PRJ_NzStr(code));
        insert.setParameter(QStringLiteral("iDI_Besch"), storedDescription);
        if (insert.execute() == 0) {
            reportNotInserted(QStringLiteral("Disziplin"), description);
            return false;
        }
        const qint32 key = keyField(lookUp(), "DI_REF");
        diRef = key;
        return true;
    } catch (const AppError &e) {
        PRJ_ShowError(e, QString(), QStringLiteral("DB_CheckDisziplin"));
        return false;
    }
}

bool DB_CheckMannschaft(qint32 vaRef, const QString &description, const QString &classKey, const QString &mode,
                        const QString &memberCount, const QString &sortIndex, const QString &recordTime, qint32 &maRef)
{
    try {
        const QString storedDescription = PRJ_NzStr(description);
        auto lookUp = [&] {
            dao::QueryDef def = storedQuery("pS_CheckMannschaft");
            def.setParameter(QStringLiteral("iVA_REF"), vaRef);
            def.setParameter(QStringLiteral("iMA_Beschreibung"), storedDescription);
            return def.openRecordset();
        };
        auto setValues = [&](dao::QueryDef &def, const QString &classes) {
            def.setParameter(QStringLiteral("iVA_REF"), vaRef);
            def.setParameter(QStringLiteral("iMA_Beschreibung"), storedDescription);
            def.setParameter(QStringLiteral("iMA_Altersklassen"), classes);
            def.setParameter(QStringLiteral("iMA_Wertungsmodus"), mode);
            def.setParameter(QStringLiteral("iMA_AnzTeilnehmer"), memberCount);
            def.setParameter(QStringLiteral("iMA_SortIndex"), PRJ_NzLong(sortIndex));
            def.setParameter(QStringLiteral("iMA_Meisterzeit"), PRJ_NzStr(recordTime));
        };

        const dao::Recordset found = lookUp();
        if (!found.eof()) {
            maRef = keyField(found, "MA_REF");
            QString classes = found.field(QStringLiteral("MA_Altersklassen")).toString();
            const QString entry = QLatin1Char('/') + classKey.trimmed() + QLatin1Char('/');
            if (!classes.contains(entry, Qt::CaseInsensitive)) {
                // A list that does not end in "/" (the field's default "0", a blank) would fuse
                // the new key with its last character: "0" + "12/" lists no class 12.
                if (!classes.endsWith(QLatin1Char('/')))
                    classes += QLatin1Char('/');
                classes += PRJ_NzStr(classKey) + QLatin1Char('/');
            }
            dao::QueryDef update = storedQuery("pU_MA_by_MARef");
            update.setParameter(QStringLiteral("iMA_REF"), maRef);
            setValues(update, classes);
            if (update.execute() == 0) {
                reportNotChanged(QStringLiteral("Mannschaft"), description);
                return false;
            }
            return true;
        }
        dao::QueryDef insert = storedQuery("pI_MA_OhneReferenz");
        setValues(insert, QLatin1Char('/') + PRJ_NzStr(classKey) + QLatin1Char('/'));
        if (insert.execute() == 0) {
            reportNotInserted(QStringLiteral("Mannschaft"), description);
            return false;
        }
        const qint32 key = keyField(lookUp(), "MA_REF");
        maRef = key;
        return true;
    } catch (const AppError &e) {
        PRJ_ShowError(e, QString(), QStringLiteral("DB_CheckMannschaft"));
        return false;
    }
}
