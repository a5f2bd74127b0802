#include "lists/startlists.h"

#include "core/ergebnis.h"
#include "core/errordialog.h"
#include "core/nz.h"
#include "db/entryroutines.h"
#include "lists/ListPrintState.h"
#include "lists/listfilter.h"
#include "lists/listframe.h"
#include "platform/base/AppError.h"
#include "platform/base/ui.h"
#include "platform/vsp/Document.h"

#include <algorithm>
#include <utility>

namespace {

enum class StartList { ByClass, ByNumber, ByName, ByClub };

struct StartListKind {
    StartList list;
    const char *procedure;
    const char *tag;
    const char *query;
    const char *format;
    const char *headings;
    QString ListPrintState::*title;
    const char *titleFormat;
    int tableAlign;
    const char *failure;
};

const StartListKind kByClass{StartList::ByClass,
                             "PL_PrintStartlisteAK",
                             "StartlisteKL",
                             "pS_GetStartlisteAK",
                             "^1000|<2500|^800|<3100|<2700;",
                             "StNr.|Name, Vorname|JG|Verein|Info;",
                             &ListPrintState::mGroupTitleStartlisteKL,
                             "^10100",
                             1,
                             "Fehler in Funktion PL_PrintStartlisteAK"};
const StartListKind kByNumber{StartList::ByNumber,
                              "PL_PrintStartlisteSTN",
                              "StartlisteSTN",
                              "pS_GetStartlisteSTN",
                              "<1000|<2300|<2450|<2000|<2800;",
                              "StNr.|Name, Vorname|Verein|AK|Info;",
                              &ListPrintState::mGroupTitleStartlisteSTN,
                              "^10550",
                              0,
                              "There was a problem printing to your printer."};
const StartListKind kByName{StartList::ByName,
                            "PL_PrintStartlisteTN",
                            "StartlisteTN",
                            "pS_GetStartlisteTN",
                            "^1000|<2300|<1000|<2450|<2000|<1800;",
                            "StNr.|Name, Vorname|JG|Verein|AK|Info;",
                            &ListPrintState::mGroupTitleStartlisteTN,
                            "^10550",
                            0,
                            "There was a problem printing to your printer."};

const StartListKind kByClub{StartList::ByClub,
                            "PL_PrintStartlisteVE",
                            "StartlisteVE",
                            "pS_GetStartlisteVE",
                            "^1000|<2500|^800|<2000|<1500|<2300;",
                            "StNr.|Name, Vorname|JG|AK|Disziplin|Info;",
                            &ListPrintState::mGroupTitleStartlisteVE,
                            "^10100",
                            1,
                            "Fehler in Funktion PL_PrintStartlisteVE"};

// The columns the start lists read, found once.
struct StartColumns {
    explicit StartColumns(const dao::Recordset &rs)
        : startNr(rs.fieldIndex(QStringLiteral("WT_StartNr"))),
          titleDefender(rs.fieldIndex(QStringLiteral("WT_Titelverteidiger"))),
          surname(rs.fieldIndex(QStringLiteral("TN_Vorname"))), firstName(rs.fieldIndex(QStringLiteral("TN_Zuname"))),
          birthYear(rs.fieldIndex(QStringLiteral("TN_Jahrgang"))), info(rs.fieldIndex(QStringLiteral("TN_Zusatzinfo"))),
          club(rs.fieldIndex(QStringLiteral("VE_Name"))),
          classDescription(rs.fieldIndex(QStringLiteral("KL_Beschreibung"))),
          classCode(rs.fieldIndex(QStringLiteral("KL_Kz"))), discipline(rs.fieldIndex(QStringLiteral("DI_Besch"))),
          eventName(rs.fieldIndex(QStringLiteral("VA_Name"))), eventPlace(rs.fieldIndex(QStringLiteral("VA_Ort"))),
          raceName(rs.fieldIndex(QStringLiteral("LA_Name"))), filter(rs)
    {
    }
    int startNr, titleDefender, surname, firstName, birthYear, info, club, classDescription, classCode, discipline,
        eventName, eventPlace, raceName;
    ListFilterColumns filter;
};

QString textAt(const std::vector<QVariant> &row, int column)
{
    const QVariant &value = row[std::size_t(column)];
    return value.isNull() ? QString() : value.toString();
}

QString cellAt(const std::vector<QVariant> &row, int column)
{
    return cellText(row[std::size_t(column)]);
}

QStringList rowCells(const StartListKind &kind, const StartColumns &c, const std::vector<QVariant> &row)
{
    const QString name = cellAt(row, c.surname) + QStringLiteral(", ") + cellAt(row, c.firstName);
    const QVariant &defender = row[std::size_t(c.titleDefender)];
    const bool titleDefender = !defender.isNull() && defender.toBool();
    const QString info = cellAt(row, c.info);
    if (kind.list == StartList::ByClass) {
        return {cellAt(row, c.startNr), name, cellAt(row, c.birthYear), cellAt(row, c.club),
                titleDefender ? QStringLiteral("Titelverteidiger") : info};
    }
    const QString classCell =
        cellAt(row, c.classDescription) + QStringLiteral(" (") + cellAt(row, c.classCode) + QStringLiteral(")");
    if (kind.list == StartList::ByClub) {
        return {cellAt(row, c.startNr),    name,
                cellAt(row, c.birthYear),  classCell,
                cellAt(row, c.discipline), titleDefender ? QStringLiteral("Titelverteidiger") : info};
    }
    const QString infoCell = info + (titleDefender ? QStringLiteral(" Titelverteidiger") : QStringLiteral(" "));
    if (kind.list == StartList::ByNumber)
        return {cellAt(row, c.startNr), name, cellAt(row, c.club), classCell, infoCell};
    return {cellAt(row, c.startNr), name, cellAt(row, c.birthYear), cellAt(row, c.club), classCell, infoCell};
}

bool printStartList(const StartListKind &kind, vsp::Document &printer, ListPrintState &state, qint32 laRef,
                    qint32 startPassFlag, qint32 districtFlag, qint32 countyFlag, const QString &specialCode,
                    const QString &association, bool &printed)
{
    beginList(state, printer, QString::fromUtf8(kind.tag));
    const ListFilter filter = ListFilter::fromArguments(startPassFlag, districtFlag, countyFlag, specialCode,
                                                        association, state.mRefClubNumber);
    try {
        const dao::Recordset rs = openListQuery(kind.query, listEventKey(laRef), laRef);
        if (rs.recordCount() == 0) {
            ui::MsgBox(QStringLiteral("Keine Daten für die Startliste gefunden!"), ui::Information);
            return false;
        }
        const StartColumns columns(rs);
        ui::Progress progress(rs.recordCount());
        startListDocument(state, printer, 0, kind.tableAlign, state.mListSettings.Gitter);
        state.mHeadingFormat = QString::fromUtf8(kind.format);
        state.mHeadingText = QString::fromUtf8(kind.headings);
        const ListPageFrame frame(state);
        const QString titleFormat = QString::fromUtf8(kind.titleFormat);
        const int groupColumn = kind.list == StartList::ByClass  ? columns.classDescription
                                : kind.list == StartList::ByClub ? columns.club
                                                                 : columns.raceName;
        bool anyGroup = false;
        QString groupKey;
        for (const std::vector<QVariant> &row : rs.rows()) {
            progress.step();
            if (!passesListFilter(filter, columns.filter.fieldsOf(row)))
                continue;
            frame.setForEvent(printer, textAt(row, columns.eventName), textAt(row, columns.eventPlace));
            const QString key = textAt(row, groupColumn);
            if (!anyGroup || key != groupKey) {
                groupKey = key;
                if (kind.list == StartList::ByClass) {
                    state.*kind.title = cellAt(row, columns.classDescription) + QStringLiteral(" (") +
                                        cellAt(row, columns.classCode) + QStringLiteral(") / ") +
                                        cellAt(row, columns.discipline);
                    state.addGroupHeading(printer, titleFormat, state.*kind.title, true);
                } else if (kind.list == StartList::ByClub) {
                    state.*kind.title = cellAt(row, columns.club);
                    state.addGroupHeading(printer, titleFormat, state.*kind.title, true);
                } else {
                    state.*kind.title = cellAt(row, columns.raceName);
                    if (anyGroup)
                        printer.NewPage(); // its page heading shows the new race
                    else
                        state.addGroupHeading(printer, titleFormat, state.*kind.title, false);
                }
                anyGroup = true;
            }
            state.addRow(printer, rowCells(kind, columns, row));
            printed = true;
        }
        printer.EndDoc();
        return true;
    } catch (const AppError &error) {
        PRJ_ShowError(error, QString::fromUtf8(kind.failure), QString::fromUtf8(kind.procedure));
        return false;
    }
}

// The relay runners of the query, each with the four parts of its relay
// attribute, in the order of relay start number and leg.
TeilnehmerErgebnisse relayRunners(const dao::Recordset &rs)
{
    auto column = [&rs](const char *name) { return std::size_t(rs.fieldIndex(QString::fromUtf8(name))); };
    const std::size_t startNr = column("WT_StartNr"), attribute = column("WT_AttribExt"),
                      surname = column("TN_Vorname"), firstName = column("TN_Zuname"), year = column("TN_Jahrgang"),
                      info = column("TN_Zusatzinfo"), club = column("VE_Name");
    TeilnehmerErgebnisse runners;
    runners.reserve(std::size_t(rs.recordCount()));
    for (const std::vector<QVariant> &row : rs.rows()) {
        TeilnehmerErgebnis r;
        r.WT_StartNr = PRJ_NzLong(row[startNr]);
        r.TN_Vorname = cellText(row[surname]);
        r.TN_Zuname = cellText(row[firstName]);
        r.TN_Jahrgang = PRJ_NzLong(row[year]);
        r.TN_Zusatzinfo = PRJ_NzStr(row[info]);
        r.VE_Name = cellText(row[club]);
        const AttribExtWerte relay = PRJ_ParseAttribExt(row[attribute]);
        r.StaffelPosition = relay.StaffelPosition;
        r.StaffelName = relay.StaffelName;
        r.StaffelStartNr = relay.StaffelStartNr;
        r.StaffelSoWe = relay.StaffelSoWe;
        runners.push_back(std::move(r));
    }
    // On the pair, never on one number made of both: a leg of 100 or more stays
    // in its relay, and no relay number overflows.
    std::stable_sort(runners.begin(), runners.end(), [](const TeilnehmerErgebnis &a, const TeilnehmerErgebnis &b) {
        return std::pair(a.StaffelStartNr, a.StaffelPosition) < std::pair(b.StaffelStartNr, b.StaffelPosition);
    });
    return runners;
}

} // namespace

bool PL_PrintStartlisteAK(vsp::Document &printer, ListPrintState &state, qint32 laRef, qint32 startPassFlag,
                          qint32 districtFlag, qint32 countyFlag, const QString &specialCode,
                          const QString &association, bool &printed)
{
    return printStartList(kByClass, printer, state, laRef, startPassFlag, districtFlag, countyFlag, specialCode,
                          association, printed);
}

bool PL_PrintStartlisteSTN(vsp::Document &printer, ListPrintState &state, qint32 laRef, qint32 startPassFlag,
                           qint32 districtFlag, qint32 countyFlag, const QString &specialCode,
                           const QString &association, bool &printed)
{
    return printStartList(kByNumber, printer, state, laRef, startPassFlag, districtFlag, countyFlag, specialCode,
                          association, printed);
}

bool PL_PrintStartlisteTN(vsp::Document &printer, ListPrintState &state, qint32 laRef, qint32 startPassFlag,
                          qint32 districtFlag, qint32 countyFlag, const QString &specialCode,
                          const QString &association, bool &printed)
{
    return printStartList(kByName, printer, state, laRef, startPassFlag, districtFlag, countyFlag, specialCode,
                          association, printed);
}

bool PL_PrintStartlisteVE(vsp::Document &printer, ListPrintState &state, qint32 laRef, qint32 startPassFlag,
                          qint32 districtFlag, qint32 countyFlag, const QString &specialCode,
                          const QString &association, bool &printed)
{
    return printStartList(kByClub, printer, state, laRef, startPassFlag, districtFlag, countyFlag, specialCode,
                          association, printed);
}

bool PL_PrintStartlisteStaffel(vsp::Document &printer, ListPrintState &state, qint32 laRef, bool &printed,
                               const QString &specialFilter)
{
    beginList(state, printer, QStringLiteral("StartlisteStaffel"));
    try {
        const dao::Recordset rs = openListQuery("pS_GetStartlisteStaffel", listEventKey(laRef), laRef);
        if (rs.recordCount() == 0) {
            ui::MsgBox(QStringLiteral("Keine Daten für die Startliste gefunden!"), ui::Information);
            return false;
        }
        const TeilnehmerErgebnisse runners = relayRunners(rs);
        ui::Progress progress(int(runners.size()));
        startListDocument(state, printer, 0, 1, state.mListSettings.Gitter);
        state.mHeadingFormat = QStringLiteral("^1000|<2500|^800|<2000|<1500|<2300;");
        state.mHeadingText = QStringLiteral("StNr.|Name, Vorname|JG|Staffelname|Starter|Info;");
        const ListPageFrame frame(state);
        QString relay;
        for (const TeilnehmerErgebnis &r : runners) {
            progress.step();
            if (!specialFilter.isEmpty() && !r.StaffelSoWe.trimmed().contains(specialFilter, Qt::CaseSensitive))
                continue;
            frame.setWithoutEvent(printer);
            const QString name = r.StaffelName.trimmed();
            if (name != relay) {
                relay = name;
                state.addGroupHeading(printer, QStringLiteral("^10100"),
                                      name + QStringLiteral(" (Staffelnummer ") + QString::number(r.StaffelStartNr) +
                                          QStringLiteral(")"),
                                      true);
            }
            state.addRow(printer, {QString::number(r.WT_StartNr), r.TN_Vorname + QStringLiteral(", ") + r.TN_Zuname,
                                   QString::number(r.TN_Jahrgang), name, QString::number(r.StaffelPosition),
                                   r.TN_Zusatzinfo.trimmed()});
            printed = true;
        }
        printer.EndDoc();
        return true;
    } catch (const AppError &error) {
        PRJ_ShowError(error, QStringLiteral("Fehler in Funktion PL_PrintStartlisteStaffel"),
                      QStringLiteral("PL_PrintStartlisteStaffel"));
        return false;
    }
}
