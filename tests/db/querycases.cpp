/*
 * Runs stored queries against a test database and compares what they return or change with
 * expected text. A case goes from runQueryCases to runOne, which applies its setup, binds its
 * parameters and runs the query in one transaction; cellText turns values into the text that is
 * compared. Further helpers compare column layouts with the field lists of the tables, try each
 * named query with neutral parameters, and match the query catalogue against the case tables.
 */
#include "querycases.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// Takes the list by value, so the caller's order survives. Sorting whole rows makes a comparison
// independent of order, while duplicate rows still count.
QStringList sorted(QStringList list)
{
    std::sort(list.begin(), list.end());
    return list;
}

std::string join(const QStringList &list)
{
    return (QLatin1Char('[') + list.join(QStringLiteral("] [")) + QLatin1Char(']')).toStdString();
}

QStringList projectRows(dao::Recordset &rs, const QString &columns)
{
    const QStringList names = columns.split(QLatin1Char(','), Qt::SkipEmptyParts);
    QStringList out;
    // An empty set returns here, so moveFirst is called only when there is a row to stand on.
    if (rs.recordCount() == 0)
        return out;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        QStringList cells;
        for (const QString &raw : names) {
            const QString name = raw.trimmed();
            if (name.startsWith(QLatin1Char('#')))
                cells << cellText(rs.field(name.mid(1).toInt()));
            else
                cells << cellText(rs.field(name));
        }
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

// The setup has to run before the query and inside the same transaction, so that the query sees
// its rows and the next case does not.
void runOne(dao::Database &db, const QueryCase &c)
{
    dao::Transaction transaction(db);
    for (const QString &sql : c.setup)
        db.execute(sql);
    dao::QueryDef q = db.queryDef(QString::fromUtf8(c.query));
    for (const auto &[name, value] : c.params)
        q.setParameter(name, value);

    // A non-empty column list marks a select; its affected, error and check members are then not
    // looked at.
    if (*c.columns) {
        dao::Recordset rs = q.openRecordset();
        QStringList got = projectRows(rs, QString::fromUtf8(c.columns));
        QStringList want = c.rows;
        if (c.order == Order::Any) {
            got = sorted(got);
            want = sorted(want);
        }
        EXPECT_EQ(join(got), join(want));
        return;
    }

    if (c.error != 0) {
        // Stays 0 if execute throws nothing, which fails the comparison below because the expected
        // error is not 0.
        int number = 0;
        try {
            q.execute();
        } catch (const AppError &e) {
            number = e.number;
        }
        EXPECT_EQ(number, c.error);
    } else {
        EXPECT_EQ(q.execute(), c.affected);
    }
    // Also runs after an expected error, so a case can show that a refused statement left the rows
    // as they were. Both sides are sorted whatever c.order says.
    if (*c.check) {
        EXPECT_EQ(join(sorted(selectRows(db, QString::fromUtf8(c.check)))), join(sorted(c.checkRows)));
    }
}

QVariant neutralValue(dao::FieldType type)
{
    switch (type) {
    case dao::FieldType::Text:
    case dao::FieldType::Memo:
        return QStringLiteral("x");
    case dao::FieldType::Date:
        return QDateTime(QDate(2024, 1, 1), QTime(0, 0));
    default:
        return 0;
    }
}

} // namespace

QString cellText(const QVariant &value)
{
    // Comes first so that a null cell reads differently from an empty text.
    if (value.isNull())
        return QStringLiteral("<null>");
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    if (value.typeId() == QMetaType::Double) {
        const double d = value.toDouble();
        // Whole doubles lose their decimals, so a case writes 12 whether the column is an integer
        // or a double; 12.5 differs from its cast 12 and goes on to toString.
        if (d == static_cast<double>(static_cast<qint64>(d)))
            return QString::number(static_cast<qint64>(d));
    }
    return value.toString();
}

QStringList selectRows(dao::Database &db, const QString &sql)
{
    dao::Recordset rs = db.openRecordset(sql);
    QStringList out;
    if (rs.recordCount() == 0)
        return out;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        QStringList cells;
        for (int i = 0; i < rs.fieldCount(); ++i)
            cells << cellText(rs.field(i));
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

void runQueryCases(dao::Database &db, std::span<const QueryCase> cases)
{
    int index = 0;
    for (const QueryCase &c : cases) {
        SCOPED_TRACE(QStringLiteral("case %1: %2").arg(index++).arg(QString::fromUtf8(c.query)).toStdString());
        // Caught per case, so an unexpected error fails this case and the later ones still run.
        try {
            runOne(db, c);
        } catch (const AppError &e) {
            ADD_FAILURE() << "unexpected error " << e.what();
        }
    }
}

QStringList tableFields(const QString &table)
{
    static const QHash<QString, QStringList> fields = {
        {QStringLiteral("Veranstaltung"), {"VA_REF", "VA_Name", "VE_REF", "UK_REF", "VA_Ort", "VA_Datum"}},
        {QStringLiteral("Verein"),
         {"VE_REF", "VE_Nummer", "VE_Name", "VE_Straße", "VE_Landesverbände", "VE_Ansprechpartner", "VE_Plz", "VE_Ort",
          "VE_Tel", "VE_Fax", "VE_EMail", "VE_Http"}},
        {QStringLiteral("Urkunde"),
         {"UK_REF", "UK_Name", "UK_Beschreibung", "UK_Hintergrund", "UK_Orientation", "UK_BlockVerschiebungX",
          "UK_BlockVerschiebungY"}},
        {QStringLiteral("Lauf"), {"LA_REF", "LA_Name", "VA_REF", "LA_AutoStartNr", "LA_NKG_von", "LA_NKG_bis"}},
        {QStringLiteral("Altersklasse"),
         {"KL_REF", "KL_SortIndex", "LA_REF", "KL_Kz", "KL_Beschreibung", "KL_Geschlecht", "KL_JGvon", "KL_JGbis",
          "KL_Startgeld", "KL_SonderKz", "KL_MeisterZeit"}},
        {QStringLiteral("Disziplin"), {"DI_REF", "DI_Kz", "KL_REF", "DI_Besch"}},
        {QStringLiteral("Mannschaften"),
         {"MA_REF", "VA_REF", "MA_Altersklassen", "MA_Beschreibung", "MA_Wertungsmodus", "MA_AnzTeilnehmer",
          "MA_SortIndex", "MA_MeisterZeit"}},
        {QStringLiteral("VAZusatz"),
         {"VA_REF", "VAZ_PrintHeaderText", "VAZ_PrintHeaderBitmap", "VAZ_PrintFooterText", "VAZ_PrintFooterBitmap"}},
        {QStringLiteral("Teilnehmer"),
         {"TN_REF", "TN_Vorname", "VE_REF", "TN_Zuname", "TN_Jahrgang", "TN_Straße", "TN_Plz", "TN_Ort", "TN_Tel",
          "TN_StartpassNr", "TN_Geschlecht", "TN_Zusatzinfo"}},
        {QStringLiteral("Wertung"),
         {"WT_REF", "DI_REF", "LA_REF", "KL_REF", "WT_StartNr", "TN_REF", "WT_Platz", "WT_Zeit", "WT_Sekunden",
          "WT_MillSek", "WT_Bezahlt", "WT_Portobezahlt", "WT_Titelverteidiger", "WT_AttribExt", "WT_SonderKz",
          "WT_MillSekNetto", "WT_SekundenNetto", "WT_ZeitNetto"}},
        {QStringLiteral("Anmeldung"),
         {"AM_REF", "AM_Name", "VA_REF", "AM_Vorname", "AM_Jahrgang", "AM_Verein", "AM_Chipnummer", "AM_StartpassNr",
          "AM_Geschlecht", "AM_EMail", "AM_Lauf"}},
        {QStringLiteral("Landesverband"), {"LVA_REF", "LVA_Kz", "LVA_Beschreibung"}},
        {QStringLiteral("Chip"), {"CH_REF", "TN_REF", "CH_ChipNummer"}},
    };
    // An unknown table gives an empty list, so a misspelt name adds no columns to expectedColumns
    // instead of raising an error.
    return fields.value(table);
}

// For example, the parts Chip and Teilnehmer.TN_REF give ch_ref, chip.tn_ref, ch_chipnummer,
// teilnehmer.tn_ref: TN_REF occurs twice and is qualified both times. Names are lowered to match
// queryColumns.
QStringList expectedColumns(const QStringList &parts)
{
    QList<std::pair<QString, QString>> columns; // table, field
    for (const QString &part : parts) {
        const int dot = part.indexOf(QLatin1Char('.'));
        if (dot < 0) {
            for (const QString &f : tableFields(part))
                columns.append({part, f});
        } else {
            columns.append({part.left(dot), part.mid(dot + 1)});
        }
    }
    QHash<QString, int> count;
    // Counts over the complete row before any name is written, since the first occurrence needs
    // its table name too.
    for (const auto &c : columns)
        ++count[c.second.toLower()];
    QStringList out;
    for (const auto &c : columns)
        out << (count.value(c.second.toLower()) > 1 ? c.first + QLatin1Char('.') + c.second : c.second).toLower();
    return out;
}

QStringList queryColumns(dao::Database &db, const QString &query, const QueryParams &params)
{
    dao::QueryDef q = db.queryDef(query);
    for (const auto &[name, value] : params)
        q.setParameter(name, value);
    dao::Recordset rs = q.openRecordset();
    QStringList out;
    for (int i = 0; i < rs.fieldCount(); ++i)
        out << rs.fieldName(i).toLower();
    return out;
}

void expectEveryQueryRuns(dao::Database &db, const QStringList &names)
{
    // Refusals of the engine on neutral values are fine: the statement ran.
    static const QList<int> refusals = {3022, 3200, 3201, 3314, 3315, 3163, 3349};
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        // A missing query ends the whole function, so the names after it are not tried.
        ASSERT_TRUE(db.hasQueryDef(name)) << "not installed";
        try {
            dao::Transaction transaction(db);
            dao::QueryDef q = db.queryDef(name);
            for (const dao::Parameter &p : q.parameters())
                q.setParameter(p.name, neutralValue(p.type));
            // The kind of a query is told by its name alone; a select named otherwise would be run
            // as an action query.
            const bool isSelect = name.startsWith(QStringLiteral("pS_"), Qt::CaseInsensitive) ||
                                  name.compare(QStringLiteral("CheckTeilnMeldung"), Qt::CaseInsensitive) == 0;
            if (isSelect)
                q.openRecordset();
            else
                q.execute(true);
        } catch (const AppError &e) {
            if (!refusals.contains(e.number))
                ADD_FAILURE() << "error " << e.what();
        }
    }
}

// Runs outside the transactions of the cases, so each case starts from these rows.
void QueryGroupTest::SetUp()
{
    for (const QString &sql : m_fixture)
        db().execute(sql);
}

// A catalogue text holds the name, a section sign (U+00A7) and then the SQL; the part before the
// first sign is taken.
QStringList catalogNames(std::span<const CatalogString> group)
{
    QStringList names;
    for (const CatalogString &s : group)
        names << QString::fromUtf8(s.text).section(QChar(0x00A7), 0, 0);
    return names;
}

// Checks one direction only: a case whose query is outside the group is not reported.
void expectEveryQueryHasACase(std::span<const CatalogString> group,
                              std::initializer_list<std::span<const QueryCase>> tables)
{
    QStringList covered;
    for (std::span<const QueryCase> cases : tables)
        for (const QueryCase &c : cases)
            covered << QString::fromUtf8(c.query).toLower();
    for (const QString &name : catalogNames(group))
        EXPECT_TRUE(covered.contains(name.toLower())) << name.toStdString();
}

void expectColumnLayouts(dao::Database &db, std::span<const ColumnLayout> layouts)
{
    for (const ColumnLayout &l : layouts) {
        SCOPED_TRACE(l.query);
        EXPECT_EQ(queryColumns(db, QString::fromUtf8(l.query), l.params), expectedColumns(l.parts));
    }
}

// The entries are looked up by id through catalogString; the group itself is used for its size, so
// an added entry shows up as a count mismatch.
void expectCatalogEntries(std::span<const CatalogString> group, std::span<const std::pair<int, const char *>> expected)
{
    EXPECT_EQ(group.size(), expected.size());
    for (const auto &[id, name] : expected) {
        const QString text = catalogString(id);
        EXPECT_EQ(text.section(QChar(0x00A7), 0, 0).toStdString(), name) << id;
        EXPECT_TRUE(text.section(QChar(0x00A7), 1).startsWith(QStringLiteral(" \n"))) << id;
    }
}
