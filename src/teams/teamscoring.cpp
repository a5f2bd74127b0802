/*
 * Scores team definitions for an event: reads them in order, picks the qualifying finishers, cuts
 * each club's finishers into teams, ranks these and hands them to one output.
 * PL_Mannschaftswertung opens that output and runs one TeamRun over the definitions;
 * TeamRun::score takes a single definition through selectTeamMembers, buildTeams and rankTeams.
 * The run keeps its query results and sets the caller's done flag through a reference. buildTeams
 * relies on rows grouped by club, with an empty row at index 0. An error while scoring ends the
 * run: a printed document is still ended, a file is discarded.
 */
#include "teams/teamscoring.h"

#include "certificates/teamcertificates.h"
#include "core/errordialog.h"
#include "core/nz.h"
#include "core/ranking.h"
#include "core/timetext.h"
#include "db/getters.h"
#include "db/workingdatabase.h"
#include "lists/ListPrintState.h"
#include "lists/listfilter.h"
#include "platform/base/AppError.h"
#include "platform/base/ui.h"
#include "platform/dao/dao.h"
#include "platform/vsp/Document.h"
#include "teams/entryrows.h"
#include "teams/rankinglists.h"
#include "teams/rankingoutput.h"

#include <algorithm>
#include <map>
#include <string>
#include <unordered_map>

namespace {

const QString kProcedure = QStringLiteral("PL_Mannschaftswertung");

// The start pass number's leading number; a Null or blank text has none.
double startPassValue(const QVariant &startPassNr)
{
    if (startPassNr.isNull())
        return 0;
    const QString text = startPassNr.toString();
    return text.trimmed().isEmpty() ? 0 : readLeadingNumber(text);
}

// The team rule over the list filter's fields: the association in any case,
// a club without associations kept; the special-ranking code does not count.
bool passesTeamFilter(const ListFilter &filter, const ListFilterFields &row, const QVariant &club)
{
    if (filter.association != QLatin1String("-")) {
        // A club without associations is not excluded: only a list that lacks
        // the text is.
        if (!row.associations.isNull() &&
            !row.associations.toString().contains(filter.association, Qt::CaseInsensitive))
            return false;
    }
    if (filter.startPass && startPassValue(row.startPassNr) == 0)
        return false;
    // District and county both compare clubs by the start of the club number, one digit for the
    // district and two for the county. An entry without a start pass is turned away before its
    // number is looked at.
    if (filter.district || filter.county) {
        if (!hasStartPass(row.startPassNr))
            return false;
        const QString number = clubNumberText(row.clubNumber);
        if (filter.district && !sameLeadingDigits(number, filter.refClubNumber, 1))
            return false;
        if (filter.county && !sameLeadingDigits(number, filter.refClubNumber, 2))
            return false;
    }
    // This test applies whatever the filter holds. The name is compared after trimming but with
    // its case, and a Null club passes.
    return club.isNull() || club.toString().trimmed() != QLatin1String("ohne Verein");
}

// One team definition as the run scores it.
struct Definition {
    qint32 key = 0;
    qint32 sortIndex = 0;
    QString classes;
    qint32 mode = 0;
    qint32 size = 0;
    QString description;
    QString masterTime;
};

std::vector<Definition> readDefinitions(qint32 maRef)
{
    dao::Recordset rs;
    DB_MA_GetByIndex(maRef, rs);
    const bool hasMasterTime = rs.hasField(QStringLiteral("MA_MeisterZeit"));
    std::vector<Definition> definitions;
    for (; !rs.eof(); rs.moveNext()) {
        Definition d;
        d.key = PRJ_NzLong(rs.field(QStringLiteral("MA_REF")));
        d.sortIndex = PRJ_NzLong(rs.field(QStringLiteral("MA_SortIndex")));
        const QVariant classes = rs.field(QStringLiteral("MA_Altersklassen"));
        d.classes = classes.isNull() ? QString() : classes.toString();
        d.mode = PRJ_NzLong(rs.field(QStringLiteral("MA_Wertungsmodus")));
        d.size = PRJ_NzLong(rs.field(QStringLiteral("MA_AnzTeilnehmer")));
        const QVariant description = rs.field(QStringLiteral("MA_Beschreibung"));
        d.description = description.isNull() ? QString() : description.toString();
        if (hasMasterTime) {
            const QVariant master = rs.field(QStringLiteral("MA_MeisterZeit"));
            d.masterTime = master.isNull() ? QString() : master.toString();
        }
        definitions.push_back(d);
    }
    // Pairs of sort index and key (2, 7), (1, 9), (2, 3) come out as (1, 9), (2, 3), (2, 7).
    std::stable_sort(definitions.begin(), definitions.end(), [](const Definition &a, const Definition &b) {
        return a.sortIndex != b.sortIndex ? a.sortIndex < b.sortIndex : a.key < b.key;
    });
    return definitions;
}

// Each club's members, in the given order, cut into consecutive teams of the
// definition's size; a remainder forms no team.
MannschaftsErgebnisse buildTeams(const TeilnehmerErgebnisse &rows, const Definition &definition)
{
    MannschaftsErgebnisse teams;
    // The team is compared with size after a member is added, so a size of 0 would never match,
    // and a negative one would turn into a huge std::size_t. With fewer than two rows there is no
    // rows[1] to start from.
    if (definition.size <= 0 || rows.size() < 2)
        return teams;
    const auto size = std::size_t(definition.size);
    MannschaftsErgebnis team;
    const QString *previousClub = &rows[1].VE_Name;
    for (std::size_t i = 1; i < rows.size(); ++i) {
        const TeilnehmerErgebnis &row = rows[i];
        // A new club throws away the unfinished team. With size 3, a club of seven finishers gives
        // two teams; its seventh is dropped here, or when the loop ends if no other club follows.
        // Two separate stretches of one club would not be joined, so the rows must come grouped.
        if (row.VE_Name != *previousClub)
            team = MannschaftsErgebnis();
        if (team.Mitglieder.empty())
            team.Mitglieder.reserve(size);
        team.Titel = definition.description;
        team.MeisterZeit = definition.masterTime;
        team.Mitglieder.push_back(memberRowOf(row));
        team.VA_Name = row.VA_Name;
        team.VA_Ort = row.VA_Ort;
        team.VA_Datum = shortDateText(row.VA_Datum);
        team.PlatzSumme += row.WT_Platz;
        team.ZeitSumme += row.ZeitReduziert;
        team.EinlaufSumme += row.Einlaufrang;
        team.Anzahl = qint32(team.Mitglieder.size());
        if (team.Mitglieder.size() == size) {
            teams.push_back(std::move(team));
            team = MannschaftsErgebnis();
        }
        previousClub = &row.VE_Name;
    }
    return teams;
}

void rankTeams(MannschaftsErgebnisse &teams, qint32 mode)
{
    // Index of the last team, which is -1 for an empty list; score() tests for that only after
    // ranking.
    const qsizetype high = qsizetype(teams.size()) - 1;
    switch (mode) {
    case 0:
        QS_SortMannschaftenPunkte(teams, 0, high);
        break;
    case 1:
        QS_SortMannschaftenPlatz(teams, 0, high);
        break;
    // Only mode 2 gets here: score() has already returned for other values, for which
    // teamMemberQuery gives nullptr.
    default:
        QS_SortMannschaftenZeit(teams, 0, high);
        break;
    }
}

// valid separates a typed text without a number, which stops the certificates, from a real 0. With
// no option chosen the result is 0 and valid stays true.
qint32 certificatesPerTeam(const RankingPageValues &page, qint32 teamSize, bool &valid)
{
    valid = true;
    switch (page.copies) {
    case RankingPageValues::Copies::EachMember:
        return teamSize;
    case RankingPageValues::Copies::OnePerTeam:
        return 1;
    case RankingPageValues::Copies::Typed: {
        const std::optional<qint32> typed = leadingWholeNumber(page.copiesText);
        valid = typed.has_value();
        return typed.value_or(0);
    }
    case RankingPageValues::Copies::None:
        break;
    }
    return 0;
}

// One run over the chosen team definitions, into one open output.
class TeamRun {
public:
    TeamRun(vsp::Document &printer, ListPrintState &state, const RankingPageValues &page, qint32 vaRef,
            const ListFilter &filter, bool &done, const QString &mode, TeamFileWriter *writer)
        : m_printer(printer), m_state(state), m_page(page), m_vaRef(vaRef), m_filter(filter), m_done(done),
          m_mode(mode), m_writer(writer)
    {
    }

    // A definition that yields nothing is reported and left; the caller then goes on with the
    // next, so one empty definition does not end the run.
    void score(const Definition &definition)
    {
        TeilnehmerErgebnisse rows;
        // The nullptr test comes first because entries() builds a std::string from the pointer,
        // which must not be null.
        const char *query = teamMemberQuery(definition.mode);
        if (!query || !selectTeamMembers(entries(query), definition.classes, m_filter, rows)) {
            ui::MsgBox(QStringLiteral("Keine Wertungen für Mannschaft >") + definition.description +
                           QStringLiteral("< gefunden!"),
                       ui::Information);
            return;
        }
        // Grouped by club, then by finish rank; members of equal pairs keep
        // the loader's order.
        if (definition.mode == 0)
            std::stable_sort(rows.begin() + 1, rows.end(),
                             [](const TeilnehmerErgebnis &a, const TeilnehmerErgebnis &b) {
                                 return a.VE_REF != b.VE_REF ? a.VE_REF < b.VE_REF : a.Einlaufrang < b.Einlaufrang;
                             });
        // Rows of modes 1 and 2 come grouped by club from their query, those of mode 0 by race and
        // time; hence only mode 0 was sorted again.
        MannschaftsErgebnisse teams = buildTeams(rows, definition);
        rankTeams(teams, definition.mode);
        if (teams.empty()) {
            ui::MsgBox(QStringLiteral("Habe für die Mannschaft \r> ") + definition.description.trimmed() +
                           QStringLiteral(" <\rkeine Teilnehmer gefunden!"),
                       ui::Information);
            m_pageBreak = false;
            return;
        }
        const qint32 count = qint32(teams.size());
        if (m_mode == QLatin1String("-")) {
            // The break is made before a list and not after it, so the first list starts without
            // one and none follows the last.
            if (m_pageBreak)
                m_printer.NewPage();
            m_pageBreak = true;
            PL_PrintMannschaftswertung(m_printer, m_state, m_vaRef, teams, count, definition.size, definition.mode,
                                       definition.description, m_page.maxBlocks);
            m_done = true;
        } else if (m_mode == QLatin1String("H") || m_mode == QLatin1String("C")) {
            m_writer->writeTeams(teams, count, definition.size, definition.mode, definition.description,
                                 m_state.mListSettings);
            m_done = true;
        } else {
            // A missing copy count or layout number leaves this definition without certificates
            // and shows no message here. m_done goes along by reference and is left to the
            // printing.
            bool valid = false;
            const qint32 copies = certificatesPerTeam(m_page, definition.size, valid);
            const std::optional<qint32> layout = leadingWholeNumber(m_mode);
            if (!valid || !layout)
                return;
            PU_PrintUrkundeMannschaft(m_printer, *layout, teams, count, definition.size, definition.mode, m_done,
                                      copies, placeBoxValue(m_page.placeFrom), placeBoxValue(m_page.placeTo));
        }
    }

private:
    // The members' query is read once per run and mode; definitions of one
    // mode share it.
    const dao::Recordset &entries(const char *query)
    {
        // The key is compared by its text, not by the pointer. The returned reference stays good
        // when further queries are added, since std::map does not move its elements.
        auto found = m_entries.find(query);
        if (found == m_entries.end()) {
            dao::QueryDef def = storedQuery(query);
            def.setParameter(QStringLiteral("iVA_Ref"), m_vaRef);
            found = m_entries.emplace(query, def.openRecordset()).first;
        }
        return found->second;
    }

    vsp::Document &m_printer;
    ListPrintState &m_state;
    const RankingPageValues &m_page;
    qint32 m_vaRef;
    const ListFilter &m_filter;
    bool &m_done;
    QString m_mode;
    TeamFileWriter *m_writer;
    bool m_pageBreak = false;
    std::map<std::string, dao::Recordset> m_entries;
};

} // namespace

const char *teamMemberQuery(qint32 scoringMode)
{
    // The basis decides which query is read, and selectTeamMembers asks for it again to read the
    // rows, so it must not change between the two calls.
    const bool gross = PRJ_IsBruttoWertung();
    switch (scoringMode) {
    case 0:
        return gross ? "pS_GetMADaten_Einl" : "pS_GetMADaten_EinlN";
    case 1:
        return gross ? "pS_GetMADaten_Platz" : "pS_GetMADaten_PlatzN";
    case 2:
        return gross ? "pS_GetMADaten_Time" : "pS_GetMADaten_TimeN";
    default:
        return nullptr;
    }
}

bool selectTeamMembers(const dao::Recordset &entries, const QString &classList, const ListFilter &filter,
                       TeilnehmerErgebnisse &rows)
{
    if (entries.recordCount() == 0)
        return false;
    const bool gross = PRJ_IsBruttoWertung();
    const Resolution ranking = rankingResolution();
    const ResultRowReader reader = teamRowReader(entries, gross);
    const ListFilterColumns filterColumns(entries);
    const auto classColumn = std::size_t(entries.fieldIndex(QStringLiteral("Wertung.KL_REF")));
    const auto clubColumn = std::size_t(entries.fieldIndex(QStringLiteral("Verein.VE_Name")));
    // Whether "/key/" stands in the class list, per class key met.
    std::unordered_map<qint64, bool> inClassList;
    TeilnehmerErgebnisse selected;
    // Finish ranks within each race among the selected entries.
    Ranking<qint32> ranks;
    for (const std::vector<QVariant> &row : entries.rows()) {
        // The slashes on both sides keep keys apart: with the list "/3/12/", key 12 is found but
        // key 2 is not, as "/2/" does not occur. The answer is kept per key, so the text is
        // searched once for each class.
        const qint64 classKey = nzLongWide(row[classColumn]);
        auto known = inClassList.find(classKey);
        if (known == inClassList.end())
            known = inClassList
                        .emplace(classKey,
                                 classList.contains(QLatin1Char('/') + QString::number(classKey) + QLatin1Char('/'),
                                                    Qt::CaseInsensitive))
                        .first;
        if (!known->second || !passesTeamFilter(filter, filterColumns.fieldsOf(row), row[clubColumn]))
            continue;
        TeilnehmerErgebnis r = reader.read(row);
        // Ranks are given only after the filter, so excluded finishers use up no place. Times are
        // compared in the ranking's unit: two that differ in milliseconds but reduce to the same
        // value share a rank.
        const qint32 rank = qint32(ranks.place(r.LA_REF, millSekToUnit(r.MillSekBasis, ranking)));
        r.Einlaufrang = rank;
        // Both numbers are padded to four digits so that the text sorts like the numbers: club 12
        // with rank 5 gives "00120005". This holds for values up to 9999.
        r.Sortierschluessel =
            QStringLiteral("%1%2").arg(r.VE_REF, 4, 10, QLatin1Char('0')).arg(rank, 4, 10, QLatin1Char('0'));
        selected.push_back(std::move(r));
    }
    return appendLoaded(rows, std::move(selected));
}

bool PL_GetMannschaftsDaten(qint32 vaRef, const QString &classList, qint32 scoringMode, const ListFilter &filter,
                            TeilnehmerErgebnisse &rows)
{
    const char *query = teamMemberQuery(scoringMode);
    if (!query)
        return false;
    dao::QueryDef def = storedQuery(query);
    def.setParameter(QStringLiteral("iVA_Ref"), vaRef);
    return selectTeamMembers(def.openRecordset(), classList, filter, rows);
}

void PL_Mannschaftswertung(vsp::Document &printer, ListPrintState &state, const RankingPageValues &page, qint32 vaRef,
                           qint32 maRef, const ListFilter &filter, bool &done, const QString &mode,
                           const QString &fileName, TeamFileWriter *writer)
{
    std::vector<Definition> definitions;
    try {
        definitions = readDefinitions(maRef);
    } catch (const AppError &error) {
        PRJ_ShowError(error, QStringLiteral("Fehler beim Lesen der Mannschaften."), kProcedure);
        return;
    }
    if (definitions.empty()) {
        ui::MsgBox(QStringLiteral("Mannschaft nicht gefunden!"), ui::Information);
        return;
    }
    const bool toFile = mode == QLatin1String("H") || mode == QLatin1String("C");
    if (toFile) {
        if (!writer || !writer->open(fileName))
            return;
    } else {
        printer.StartDoc();
    }
    bool failed = false;
    // One try spans the loop, so a failure in one definition also skips those after it.
    try {
        TeamRun run(printer, state, page, vaRef, filter, done, mode, writer);
        for (const Definition &definition : definitions)
            run.score(definition);
    } catch (const AppError &error) {
        PRJ_ShowError(error, QStringLiteral("Fehler bei der Mannschaftswertung."), kProcedure);
        failed = true;
    }
    if (!toFile) {
        printer.EndDoc();
        return;
    }
    // The rankings before the failure alone would look like the whole file.
    if (failed) {
        writer->discard();
        // Earlier definitions may have set done already, but their rankings go with the discarded
        // file.
        done = false;
        return;
    }
    // The footer ends the HTML document, so it is written once, after the last ranking. An error
    // in it is reported and close() still runs.
    try {
        if (mode == QLatin1String("H"))
            writer->writeFooter(rankingFileFooter(state.mListSettings, vaRef));
    } catch (const AppError &error) {
        PRJ_ShowError(error, QStringLiteral("Fehler bei der Mannschaftswertung."), kProcedure);
    }
    if (!writer->close())
        done = false;
}
