#pragma once

#include "platform/dao/dao.h"

#include <QString>
#include <QStringList>
#include <QVariant>

// Small reads of the rows a routine left behind, and a way to make its writes
// store nothing, shared by the tests of the database routines.

// Makes every INSERT, UPDATE or DELETE (statement) on the table a silent no-op,
// so that a write runs without error but changes no row.
inline void ignoreWrites(dao::Database &db, const char *table, const char *statement)
{
    db.execute(QStringLiteral("CREATE TEMP TRIGGER ignore_%1_%2 BEFORE %2 ON %1 BEGIN SELECT RAISE(IGNORE); END")
                   .arg(QString::fromLatin1(table), QString::fromLatin1(statement)));
}

// The first field of the first row; Null when there is no row.
inline QVariant value(dao::Database &db, const QString &sql, const QVariantList &args = {})
{
    dao::Recordset rs = db.openRecordset(sql, args);
    return rs.eof() ? QVariant() : rs.field(0);
}

inline int count(dao::Database &db, const char *table)
{
    return value(db, QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromLatin1(table))).toInt();
}

// Every row, its fields joined by "|", Null shown as "<null>".
inline QStringList rows(dao::Database &db, const QString &sql, const QVariantList &args = {})
{
    dao::Recordset rs = db.openRecordset(sql, args);
    QStringList out;
    for (; !rs.eof(); rs.moveNext()) {
        QStringList parts;
        for (int i = 0; i < rs.fieldCount(); ++i)
            parts << (rs.field(i).isNull() ? QStringLiteral("<null>") : rs.field(i).toString());
        out << parts.join(QLatin1Char('|'));
    }
    return out;
}

// The first row as rows() writes it; "<none>" when there is no row.
inline QString row(dao::Database &db, const QString &sql, const QVariantList &args)
{
    const QStringList all = rows(db, sql, args);
    return all.isEmpty() ? QStringLiteral("<none>") : all.first();
}

// What keeps a file's owed rankings: its three triggers and its table.
inline const QStringList kOwedRankingMarks = {
    QStringLiteral("PlatzierungOffen:Wertung:i"), QStringLiteral("PlatzierungOffen:Wertung:d"),
    QStringLiteral("PlatzierungOffen:Wertung:u"), QStringLiteral("PlatzierungOffen")};

// Takes those named away, as a file from before the marks or one whose upgrade
// could not add them lacks them.
inline void dropOwedRankingMarks(dao::Database &db, const QStringList &names = kOwedRankingMarks)
{
    for (const QString &name : names)
        db.execute(
            QStringLiteral("DROP %1 \"%2\"")
                .arg(name == QLatin1String("PlatzierungOffen") ? QStringLiteral("TABLE") : QStringLiteral("TRIGGER"),
                     name));
}
