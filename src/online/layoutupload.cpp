/*
 * Sends the certificate layout lines of the database to the portal one by one and tells the caller
 * how the run ended. The caller passes in the event from layoutUploadEvent, whose name and date
 * head each record. The lines are read by one stored query before the first request. An empty
 * reply or a no from goOn ends the loop early, and the counts cover what went out until then.
 */
#include "online/layoutupload.h"

#include "core/lastuser.h"
#include "core/nz.h"
#include "core/textroutines.h"
#include "db/getters.h"
#include "db/workingdatabase.h"
#include "platform/base/AppError.h"
#include "platform/base/ui.h"
#include "platform/dao/dao.h"

std::optional<LayoutUploadEvent> layoutUploadEvent()
{
    qint32 vaRef = 0;
    try {
        vaRef = PRJ_NzLong(currentEventText());
    } catch (const AppError &) {
        return std::nullopt; // beyond any key
    }
    const dao::Recordset event = DB_VA_GetByIndex(vaRef);
    if (event.eof())
        return std::nullopt;
    // Formatted once for the whole run: a change of the current event between two lines leaves the
    // records' heading as it was.
    return LayoutUploadEvent{portalText(event.field(QStringLiteral("VA_Name"))),
                             portalDate(event.field(QStringLiteral("VA_Datum")))};
}

LayoutUploadOutcome uploadCertificateLayouts(const LayoutUploadEvent &event, LogSink &log, const PortalTransport &send,
                                             const std::function<bool()> &goOn)
{
    using End = LayoutUploadOutcome::End;
    LayoutUploadOutcome outcome;
    const dao::Recordset lines = storedQuery("pS_UKZ_OnlineGet").openRecordset();
    // Without lines the progress window is not opened and goOn is not asked.
    if (lines.rows().empty()) {
        outcome.end = End::NoLines;
        return outcome;
    }
    const auto at = [&lines](const char *name) { return lines.fieldIndex(QString::fromLatin1(name)); };
    const int UK_Name = at("UK_Name"), UK_Orientation = at("UK_Orientation"), UKZ_DBField = at("UKZ_DBField"),
              UKZ_Zeile = at("UKZ_Zeile"), UKZ_Fontname = at("UKZ_Fontname"), UKZ_Fontbold = at("UKZ_Fontbold"),
              UKZ_Fontsize = at("UKZ_Fontsize"), UKZ_Farbe = at("UKZ_Farbe"), UKZ_XPos = at("UKZ_XPos"),
              UKZ_YPos = at("UKZ_YPos"), UKZ_DefaultText = at("UKZ_DefaultText"),
              UK_BlockVerschiebungX = at("UK_BlockVerschiebungX"), UK_BlockVerschiebungY = at("UK_BlockVerschiebungY");

    const QString base = portalUploadBase();
    ui::Progress progress(int(lines.rows().size()));
    for (const std::vector<QVariant> &row : lines.rows()) {
        const auto v = [&row](int column) -> const QVariant & { return row[std::size_t(column)]; };
        qint16 red = 0, green = 0, blue = 0;
        PRJ_SplitRGB(qint32(nzLongWide(v(UKZ_Farbe))), red, green, blue);
        // The fields carry no names, so their order gives them their meaning. The record's name
        // below reads positions 2 and 5, which shift when a field is put in before them.
        const QStringList fields{event.name,
                                 event.date,
                                 portalText(v(UK_Name)),
                                 portalNumber(v(UK_Orientation)),
                                 portalText(v(UKZ_DBField)),
                                 portalNumber(v(UKZ_Zeile)),
                                 portalText(v(UKZ_Fontname)),
                                 portalFlag(v(UKZ_Fontbold)),
                                 portalNumber(v(UKZ_Fontsize)),
                                 QString::number(red),
                                 QString::number(green),
                                 QString::number(blue),
                                 portalNumber(v(UKZ_XPos)),
                                 portalNumber(v(UKZ_YPos)),
                                 portalText(v(UKZ_DefaultText)),
                                 portalNumber(v(UK_BlockVerschiebungX)),
                                 portalNumber(v(UK_BlockVerschiebungY))};
        // With "Sieger" in field 2 and "3" in field 5 the name reads "Urkunde Sieger, Zeile 3".
        // The lambda refers to this turn's fields and must not outlive it.
        const PortalRecordName record{
            QStringLiteral("die Urkundenzeile"),
            [&fields] { return QStringLiteral("Urkunde %1, Zeile %2").arg(fields.at(2).trimmed(), fields.at(5)); }};
        const PortalReply reply = sendPortalRecord(base, kLayoutsEndpoint, fields, record, send, log);
        // Counted whatever the reply: an empty one to the third line gives sent 3 and confirmed at
        // most 2.
        ++outcome.sent;
        if (reply == PortalReply::Confirmed)
            ++outcome.confirmed;
        progress.step();
        if (reply == PortalReply::Empty) {
            outcome.end = End::NoReply;
            break;
        }
        // Asked after the last line too, so Stopped can come with every line sent.
        if (!goOn()) {
            outcome.end = End::Stopped;
            break;
        }
    }
    return outcome;
}
