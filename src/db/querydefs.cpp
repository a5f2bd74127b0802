/*
 * Brings a database's stored queries into line with the compiled catalogue. It first reads the
 * stored texts, then walks the id range in one transaction and rewrites those that differ.
 * Failures are collected for the caller, not thrown.
 */
#include "db/querydefs.h"

#include "db/querycatalog.h"
#include "platform/base/ui.h"

#include <QHash>

bool CreateQueryDefs(dao::Database &db, const std::function<void(const QString &)> &progress, QStringList *failed)
{
    auto note = [&](const QString &what) {
        if (failed)
            *failed << what;
    };
    bool okFirst = false, okLast = false;
    const int first = catalogString(9998).trimmed().toInt(&okFirst);
    const int last = catalogString(9999).trimmed().toInt(&okLast);
    if (!okFirst || !okLast) {
        note(QStringLiteral("9998/9999"));
    } else {
        try {
            // Stored texts by name: an unchanged query needs no write. A stored
            // query that cannot be read is left out, so it is written anew.
            QHash<QString, QString> stored;
            // Read before the transaction starts; the loop below compares against this snapshot.
            for (const QString &name : db.queryDefNames()) {
                try {
                    stored.insert(name, db.queryDef(name).sql());
                } catch (const AppError &) {
                }
            }
            dao::Transaction transaction(db);
            for (int id = first; id <= last; ++id) {
                const QString entry = catalogString(id);
                // The first § separates name and SQL: "pS_Version§ \nSELECT" gives "pS_Version"
                // and a text that starts with a blank and a line break.
                const qsizetype split = entry.indexOf(QChar(0x00A7));
                if (split < 0) {
                    // An id without an entry is a permitted gap; a text without § is noted by its
                    // id.
                    if (!entry.isEmpty())
                        note(QString::number(id));
                    continue;
                }
                const QString name = entry.left(split);
                const QString sql = entry.mid(split + 1);
                auto it = stored.constFind(name);
                if (it == stored.constEnd() || *it != sql) {
                    try {
                        if (db.hasQueryDef(name))
                            db.deleteQueryDef(name);
                        db.createQueryDef(name, sql);
                    } catch (const AppError &) {
                        note(name);
                    }
                }
                if (progress)
                    progress(QStringLiteral(">>>") + name + QStringLiteral("<<<"));
            }
            transaction.commit();
        } catch (const AppError &) {
            // "*" marks a failure outside a single entry, such as in listing the names or in the
            // commit.
            note(QStringLiteral("*"));
        }
    }
    return true;
}
