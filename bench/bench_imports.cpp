#include "db/workingdatabase.h"
#include "imports/frmImportFile.h"
#include "imports/starterlist.h"
#include "platform/base/codec1252.h"
#include "platform/dao/dao.h"
#include "support/benchmain.h"
#include "support/benchraceday.h"

#include <QFile>
#include <QTemporaryDir>
#include <memory>

// The text import of 10,000 participant and 10,000 club lines on the race day
// (20,000 entries unless MERIX_BENCH_ENTRIES says otherwise), each against the same look-ups, inserts and updates
// prepared once in one transaction; the starter list of all its entries
// against a bare writer of the same query's rows.

namespace {

constexpr int kTextImportLines = 10000;

QTemporaryDir &textImportFolder()
{
    static QTemporaryDir dir;
    return dir;
}

// Participants: surname 1-20, first name 21-40, year 41-44, sex 46, club
// 48-77. Every tenth line repeats the line before it (an update); the clubs
// are the race day's and 100 new ones.
QString participantImportFile()
{
    const QString path = textImportFolder().filePath(QStringLiteral("teilnehmer.txt"));
    if (QFile::exists(path))
        return path;
    QString text;
    for (int i = 0; i < kTextImportLines; ++i) {
        const int n = i % 10 == 9 ? i - 1 : i;
        const QString club = n % 2 ? QStringLiteral("Verein %1").arg(n % bench::kClubs + 1, 3, 10, QLatin1Char('0'))
                                   : QStringLiteral("Neuklub %1").arg(n % 100);
        text += QStringLiteral("Import-%1").arg(n).leftJustified(20) + QStringLiteral("Kim").leftJustified(20) +
                QString::number(1950 + n % 50).leftJustified(5) +
                (n % 3 ? QStringLiteral("M ") : QStringLiteral("W ")) + club + QStringLiteral("\r\n");
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write the participant file");
    file.write(files::toWindows1252(text));
    return path;
}

// Clubs: name 1-30, number 31-36, town 37-56; every other name exists already.
QString clubImportFile()
{
    const QString path = textImportFolder().filePath(QStringLiteral("vereine.txt"));
    if (QFile::exists(path))
        return path;
    QString text;
    for (int i = 0; i < kTextImportLines; ++i) {
        const QString name = i % 2 ? QStringLiteral("Verein %1").arg(i % bench::kClubs + 1, 3, 10, QLatin1Char('0'))
                                   : QStringLiteral("Klub %1").arg(i);
        text += name.leftJustified(30) + QString::number(i % 30000).leftJustified(6) + QStringLiteral("Buchholz") +
                QStringLiteral("\r\n");
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write the club file");
    file.write(files::toWindows1252(text));
    return path;
}

ParticipantColumns participantImportColumns()
{
    ParticipantColumns c;
    c.surname = {QStringLiteral("1"), QStringLiteral("20")};
    c.firstName = {QStringLiteral("21"), QStringLiteral("40")};
    c.year = {QStringLiteral("41"), QStringLiteral("44")};
    c.sex = {QStringLiteral("46"), QStringLiteral("46")};
    c.club = {QStringLiteral("48"), QStringLiteral("77")};
    return c;
}

ClubColumns clubImportColumns()
{
    ClubColumns c;
    c.name = {QStringLiteral("1"), QStringLiteral("30")};
    c.number = {{QStringLiteral("31"), QStringLiteral("36")}, true};
    c.town = {{QStringLiteral("37"), QStringLiteral("56")}, true};
    return c;
}

// Takes back what an import run stored, outside the timing.
void removeImported(benchmark::State &state)
{
    state.PauseTiming();
    dao::Database &db = workingDatabase();
    db.execute(QStringLiteral("DELETE FROM Teilnehmer WHERE TN_REF > ?1"), QVariantList{bench::entryCount()});
    db.execute(QStringLiteral("DELETE FROM Verein WHERE VE_REF > ?1"), QVariantList{bench::kClubs});
    state.ResumeTiming();
}

void BM_TextImportParticipants(benchmark::State &state)
{
    bench::raceDay();
    const QString path = participantImportFile();
    frmImportFile window;
    for (auto _ : state) {
        state.counters["stored"] = window.importParticipantFile(path, participantImportColumns()).value_or(-1);
        removeImported(state);
    }
}
BENCHMARK(BM_TextImportParticipants)->Unit(benchmark::kMillisecond);

void BM_TextImportClubs(benchmark::State &state)
{
    bench::raceDay();
    const QString path = clubImportFile();
    frmImportFile window;
    for (auto _ : state) {
        state.counters["stored"] = window.importClubFile(path, clubImportColumns()).value_or(-1);
        removeImported(state);
    }
}
BENCHMARK(BM_TextImportClubs)->Unit(benchmark::kMillisecond);

// The baseline: the file's lines cut at fixed columns, the same stored
// queries prepared once, all in one transaction.
struct BareTextImport {
    dao::QueryDef findClub = storedQuery("pS_CheckVerein");
    dao::QueryDef addClub = storedQuery("pI_VE_OhneReferenz");
    dao::QueryDef findPerson = storedQuery("pS_CheckTeilnehmer");
    dao::QueryDef addPerson = storedQuery("pI_TN_OhneReferenz");
    dao::QueryDef updatePerson = storedQuery("pU_TN_by_TNRef");

    qint64 club(const QString &name, int number, const QString &town)
    {
        findClub.setParameter(QStringLiteral("iVE_Name"), name);
        const dao::Recordset found = findClub.openRecordset();
        if (!found.eof())
            return found.field(QStringLiteral("VE_REF")).toLongLong();
        addClub.setParameter(QStringLiteral("iVE_Nummer"), number);
        addClub.setParameter(QStringLiteral("iVE_Name"), name);
        addClub.setParameter(QStringLiteral("iVE_Ort"), town);
        for (const char *field : {"iVE_Landesverbände", "iVE_Ansprechpartner", "iVE_Straße", "iVE_Plz", "iVE_Tel",
                                  "iVE_Fax", "iVE_EMail", "iVE_Http"})
            addClub.setParameter(QString::fromUtf8(field), QStringLiteral("-"));
        addClub.execute();
        return workingDatabase().lastInsertId();
    }

    void person(const QString &line)
    {
        const qint64 veRef = club(line.mid(47, 30).trimmed(), 0, QStringLiteral("-"));
        const QString surname = line.mid(0, 20).trimmed();
        const QString firstName = line.mid(20, 20).trimmed();
        const int year = line.mid(40, 4).toInt();
        const QString sex = line.mid(45, 1).toLower();
        findPerson.setParameter(QStringLiteral("iTN_Vorname"), surname);
        findPerson.setParameter(QStringLiteral("iTN_Zuname"), firstName);
        findPerson.setParameter(QStringLiteral("iTN_Jahrgang"), year);
        findPerson.setParameter(QStringLiteral("iTN_Geschlecht"), sex);
        findPerson.setParameter(QStringLiteral("iVE_REF"), veRef);
        const dao::Recordset found = findPerson.openRecordset();
        dao::QueryDef &write = found.eof() ? addPerson : updatePerson;
        if (!found.eof())
            write.setParameter(QStringLiteral("iTN_REF"), found.field(QStringLiteral("TN_REF")));
        write.setParameter(QStringLiteral("iVE_REF"), veRef);
        write.setParameter(QStringLiteral("iTN_Vorname"), surname);
        write.setParameter(QStringLiteral("iTN_Zuname"), firstName);
        write.setParameter(QStringLiteral("iTN_Jahrgang"), year);
        write.setParameter(QStringLiteral("iTN_Geschlecht"), sex);
        write.setParameter(QStringLiteral("iTN_StartpassNr"), QStringLiteral("0"));
        write.setParameter(QStringLiteral("iTN_Zusatzinfo"), QStringLiteral("-"));
        if (found.eof()) {
            for (const char *field : {"iTN_Straße", "iTN_Plz", "iTN_Ort", "iTN_Tel"})
                write.setParameter(QString::fromUtf8(field), QStringLiteral("-"));
        }
        write.execute();
    }
};

QStringList textImportLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read the import file");
    QStringList lines = files::fromWindows1252(file.readAll()).split(QStringLiteral("\r\n"));
    lines.removeAll(QString());
    return lines;
}

void BM_TextImportParticipantsBare(benchmark::State &state)
{
    bench::raceDay();
    const QString path = participantImportFile();
    for (auto _ : state) {
        BareTextImport bare;
        dao::Transaction transaction(workingDatabase());
        for (const QString &line : textImportLines(path))
            bare.person(line);
        transaction.commit();
        removeImported(state);
    }
}
BENCHMARK(BM_TextImportParticipantsBare)->Unit(benchmark::kMillisecond);

void BM_TextImportClubsBare(benchmark::State &state)
{
    bench::raceDay();
    const QString path = clubImportFile();
    for (auto _ : state) {
        BareTextImport bare;
        dao::Transaction transaction(workingDatabase());
        for (const QString &line : textImportLines(path))
            bare.club(line.mid(0, 30).trimmed(), line.mid(30, 6).toInt(), line.mid(36, 20).trimmed());
        transaction.commit();
        removeImported(state);
    }
}
BENCHMARK(BM_TextImportClubsBare)->Unit(benchmark::kMillisecond);

void BM_StarterList(benchmark::State &state)
{
    bench::raceDay();
    const QString path = textImportFolder().filePath(QStringLiteral("starter.txt"));
    for (auto _ : state) {
        if (!MakeStoppuhrStartListe(bench::RaceDay::kEvent, 0, 0, QStringLiteral("10:00:00"), path))
            state.SkipWithError("the starter list was not written");
    }
}
BENCHMARK(BM_StarterList)->Unit(benchmark::kMillisecond);

// The same query's rows, written line by line to a plain file.
void BM_StarterListBareWriter(benchmark::State &state)
{
    bench::raceDay();
    const QString path = textImportFolder().filePath(QStringLiteral("starter-bare.txt"));
    for (auto _ : state) {
        dao::QueryDef query = storedQuery("pS_GetStoppuhrDaten");
        query.setParameter(QStringLiteral("iVA_REF"), bench::RaceDay::kEvent);
        query.setParameter(QStringLiteral("iLA_REF"), 0);
        query.setParameter(QStringLiteral("iKL_REF"), 0);
        const dao::Recordset rs = query.openRecordset();
        const int number = rs.fieldIndex(QStringLiteral("Wertung.WT_StartNr"));
        const int gross = rs.fieldIndex(QStringLiteral("Wertung.WT_MillSek"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            state.SkipWithError("cannot write");
        const qint64 base = rs.rows().empty() ? 0 : rs.rows().front()[std::size_t(gross)].toLongLong();
        for (const std::vector<QVariant> &row : rs.rows()) {
            const QByteArray start = row[std::size_t(number)].toByteArray();
            const qint64 seconds = 36000 + (row[std::size_t(gross)].toLongLong() - base + 500) / 1000;
            file.write(start + ';' + start + ';' + QByteArray::number(seconds / 3600 % 24).rightJustified(2, '0') +
                       ':' + QByteArray::number(seconds / 60 % 60).rightJustified(2, '0') + ':' +
                       QByteArray::number(seconds % 60).rightJustified(2, '0') + "\r\n");
        }
    }
}
BENCHMARK(BM_StarterListBareWriter)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv);
}
