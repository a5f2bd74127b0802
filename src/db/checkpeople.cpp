#include "db/checkpeople.h"

#include "core/nz.h"
#include "db/findorcreate.h"
#include "db/getters.h"
#include "platform/base/AppError.h"

namespace {

QString wholeNumberText(const QString &text)
{
    return QString::number(PRJ_NzLong(text));
}

} // namespace

bool CheckTeilnehmer(const QString &surname, const QString &firstName, const QString &year, const QString &sex,
                     const QString &phone, const QString &startPass, qint32 veRef, const QString &info, qint32 &tnRef,
                     const ParticipantWrite &how, LogSink &report)
{
    return reportingFailures(QStringLiteral("CheckTeilnehmer"), report, [&] {
        const QString storedSurname = PRJ_NzStr(surname);
        const QString storedFirstName = PRJ_NzStr(firstName);
        const QString storedPass = !how.passAsText                 ? wholeNumberText(startPass)
                                   : startPass.trimmed().isEmpty() ? QStringLiteral("-")
                                                                   : startPass.trimmed();
        auto rewrite = [&](const dao::Recordset &, qint32 key) {
            dao::QueryDef update = storedQuery("pU_TN_by_TNRef");
            update.setParameter(QStringLiteral("iTN_REF"), key);
            update.setParameter(QStringLiteral("iVE_REF"), veRef);
            update.setParameter(QStringLiteral("iTN_Vorname"), storedSurname);
            update.setParameter(QStringLiteral("iTN_Zuname"), storedFirstName);
            update.setParameter(QStringLiteral("iTN_Jahrgang"), year);
            update.setParameter(QStringLiteral("iTN_Geschlecht"), storedText(sex));
            update.setParameter(QStringLiteral("iTN_Zusatzinfo"), storedText(info));
            update.setParameter(QStringLiteral("iTN_StartpassNr"), storedPass);
            return update;
        };
        using Update = std::function<dao::QueryDef(const dao::Recordset &, qint32)>;
        return findOrCreate({QStringLiteral("Teilnehmer"), surname + QLatin1Char(',') + firstName, "TN_REF",
                             [&] {
                                 dao::QueryDef def = storedQuery("pS_CheckTeilnehmer");
                                 def.setParameter(QStringLiteral("iTN_Vorname"), storedSurname);
                                 def.setParameter(QStringLiteral("iTN_Zuname"), storedFirstName);
                                 def.setParameter(QStringLiteral("iTN_Jahrgang"), year);
                                 def.setParameter(QStringLiteral("iTN_Geschlecht"), storedText(sex));
                                 def.setParameter(QStringLiteral("iVE_REF"), veRef);
                                 return def.openRecordset();
                             },
                             [&] {
                                 dao::QueryDef insert = storedQuery("pI_TN_OhneReferenz");
                                 insert.setParameter(QStringLiteral("iVE_REF"), veRef);
                                 insert.setParameter(QStringLiteral("iTN_Vorname"), storedSurname);
                                 insert.setParameter(QStringLiteral("iTN_Zuname"), storedFirstName);
                                 insert.setParameter(QStringLiteral("iTN_Jahrgang"), PRJ_NzLong(year));
                                 insert.setParameter(QStringLiteral("iTN_Geschlecht"), storedText(sex));
                                 insert.setParameter(QStringLiteral("iTN_Straße"), QStringLiteral("-"));
                                 insert.setParameter(QStringLiteral("iTN_Plz"), QStringLiteral("-"));
                                 insert.setParameter(QStringLiteral("iTN_Ort"), QStringLiteral("-"));
                                 insert.setParameter(QStringLiteral("iTN_Tel"),
                                                     phone.isEmpty() ? QStringLiteral("-") : phone);
                                 insert.setParameter(QStringLiteral("iTN_StartpassNr"), storedPass);
                                 insert.setParameter(QStringLiteral("iTN_Zusatzinfo"), storedText(info));
                                 return insert;
                             },
                             how.rewriteFound ? Update(rewrite) : Update()},
                            tnRef, report);
    });
}

bool CheckAnmeldung(const QString &name, const QString &firstName, const QString &year, const QString &sex,
                    const QString &club, const QString &unused, qint32 vaRef, qint32 &amRef, LogSink &report)
{
    Q_UNUSED(unused);
    return reportingFailures(QStringLiteral("CheckAnmeldung"), report, [&] {
        auto withKey = [&](const char *query) {
            dao::QueryDef def = storedQuery(query);
            def.setParameter(QStringLiteral("iVA_REF"), vaRef);
            def.setParameter(QStringLiteral("iAM_Name"), storedText(name));
            def.setParameter(QStringLiteral("iAM_Vorname"), storedText(firstName));
            def.setParameter(QStringLiteral("iAM_Jahrgang"), year);
            def.setParameter(QStringLiteral("iAM_Geschlecht"), storedText(sex));
            def.setParameter(QStringLiteral("iAM_Verein"), storedText(club));
            return def;
        };
        return findOrCreate({QStringLiteral("Anmeldung"), name + QLatin1Char(',') + firstName, "AM_REF",
                             [&] { return withKey("pS_CheckAnmeldung").openRecordset(); },
                             [&] {
                                 dao::QueryDef insert = withKey("pI_AM_OhneReferenz");
                                 insert.setParameter(QStringLiteral("iAM_StartpassNr"), QStringLiteral(" "));
                                 insert.setParameter(QStringLiteral("iAM_Chipnummer"), 0);
                                 insert.setParameter(QStringLiteral("iAM_EMail"), QStringLiteral(" "));
                                 insert.setParameter(QStringLiteral("iAM_Lauf"), QStringLiteral(" "));
                                 return insert;
                             }},
                            amRef, report);
    });
}

bool CheckVerein(const QString &name, const QString &number, const QString &associations, qint32 &veRef,
                 LogSink &report)
{
    return reportingFailures(QStringLiteral("CheckVerein"), report, [&] {
        return findOrCreate({QStringLiteral("Verein"), name, "VE_REF",
                             [&] {
                                 dao::QueryDef def = storedQuery("pS_CheckVerein");
                                 def.setParameter(QStringLiteral("iVE_Name"), name);
                                 return def.openRecordset();
                             },
                             [&] {
                                 dao::QueryDef insert = storedQuery("pI_VE_OhneReferenz");
                                 insert.setParameter(QStringLiteral("iVE_Nummer"), PRJ_NzLong(number));
                                 insert.setParameter(QStringLiteral("iVE_Name"), name);
                                 insert.setParameter(QStringLiteral("iVE_Landesverbände"), PRJ_NzStr(associations));
                                 for (const char *field : {"iVE_Ansprechpartner", "iVE_Straße", "iVE_Plz", "iVE_Ort",
                                                           "iVE_Tel", "iVE_Fax", "iVE_EMail", "iVE_Http"})
                                     insert.setParameter(QString::fromUtf8(field), QStringLiteral("-"));
                                 return insert;
                             }},
                            veRef, report);
    });
}

bool DB_InsertVerein(QString &name, LogSink &report)
{
    try {
        if (name.trimmed().isEmpty())
            name = QStringLiteral("Default Verein");
        dao::QueryDef lookUp = storedQuery("pS_CheckVerein");
        lookUp.setParameter(QStringLiteral("iVE_Name"), name);
        if (!lookUp.openRecordset().eof())
            return true;
        const QString blank = QStringLiteral(" ");
        dao::QueryDef insert = storedQuery("pI_VE_OhneReferenz");
        insert.setParameter(QStringLiteral("iVE_Nummer"), 0);
        insert.setParameter(QStringLiteral("iVE_Name"), name);
        for (const char *field : {"iVE_Landesverbände", "iVE_Ansprechpartner", "iVE_Straße", "iVE_Plz", "iVE_Ort",
                                  "iVE_Tel", "iVE_Fax", "iVE_EMail", "iVE_Http"})
            insert.setParameter(QString::fromUtf8(field), blank);
        return insert.execute() > 0;
    } catch (const AppError &e) {
        report.report(Report::failure(e, QStringLiteral("DB_InsertVerein")));
        return false;
    }
}

bool DB_InsertLandesverband(const QString &description, const QString &code)
{
    try {
        dao::QueryDef insert = storedQuery("pI_LVA_OhneReferenz");
        insert.setParameter(QStringLiteral("iLVA_Kz"), PRJ_NzStr(code));
        insert.setParameter(QStringLiteral("iLVA_Beschreibung"), PRJ_NzStr(description));
        insert.execute();
    } catch (const AppError &) {
        // Passed over: the booking goes on without this association.
    }
    return true;
}

bool deleteParticipant(qint32 tnRef)
{
    dao::Database &db = workingDatabase();
    dao::Transaction transaction(db);
    db.execute(QStringLiteral("DELETE FROM Chip WHERE TN_REF = ?"), QVariantList{tnRef});
    dao::QueryDef remove = storedQuery("pD_TN_By_TN_Ref");
    remove.setParameter(QStringLiteral("iTN_REF"), tnRef);
    if (remove.execute() == 0)
        return false; // rolls the chip delete back
    transaction.commit();
    return true;
}
