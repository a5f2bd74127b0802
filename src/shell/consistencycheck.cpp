/*
 * Formats the database size and checks the references of every entry against the tables they point
 * to. The check holds no window: it reports through the two callbacks, either of which may be
 * empty, and sums up in its return value. For each entry four lookups run, one per reference, and
 * their results become one report row.
 */
#include "shell/consistencycheck.h"

#include "core/nz.h"
#include "db/getters.h"
#include "db/workingdatabase.h"
#include "platform/base/rounding.h"

QString databaseSizeText(qint64 bytes)
{
    // Thousandths of a megabyte, written with a comma whatever the locale.
    const auto thousandths = qint64(roundHalfEven(double(bytes) * 1000.0 / (1024.0 * 1024.0)));
    // The remainder is padded to three digits: 1050 thousandths give 1 and 50, written "1,050".
    // Without the zeros it would read "1,50".
    return QStringLiteral("Größe: %1,%2 MB").arg(thousandths / 1000).arg(thousandths % 1000, 3, 10, QLatin1Char('0'));
}

CheckOutcome checkEntryReferences(bool stopAtFault, const std::function<void(int count)> &started,
                                  const std::function<void(const QStringList &cells, bool faulty, int position)> &row)
{
    const dao::Recordset entries = storedQuery("pS_WT_GetAllValues").openRecordset();
    // Returns before started is called, so with no entries neither callback runs.
    if (entries.recordCount() == 0)
        return CheckOutcome::NothingToCheck;
    if (started)
        started(entries.recordCount());

    // The column positions are the same for all rows, so they are looked up once before the loop.
    const int wtColumn = entries.fieldIndex(QStringLiteral("WT_REF"));
    const int laColumn = entries.fieldIndex(QStringLiteral("LA_REF"));
    const int diColumn = entries.fieldIndex(QStringLiteral("DI_REF"));
    const int tnColumn = entries.fieldIndex(QStringLiteral("TN_REF"));
    const int klColumn = entries.fieldIndex(QStringLiteral("KL_REF"));

    struct Reference {
        const char *code;
        int column;
        dao::Recordset (*lookUp)(qint32);
    };
    // The order here is the order of the cells in the report row.
    const Reference references[] = {{"KL", klColumn, DB_KL_GetByIndex},
                                    {"LA", laColumn, DB_LA_GetByIndex},
                                    {"DI", diColumn, DB_DI_GetByIndex},
                                    {"TN", tnColumn, DB_TN_GetByIndex}};

    bool faultFound = false;
    int position = 0;
    for (const std::vector<QVariant> &entry : entries.rows()) {
        QStringList cells;
        cells.reserve(6);
        cells << QStringLiteral("Teste Wertung mit Referenz: %1").arg(PRJ_NzLong(entry[wtColumn]));
        bool faulty = false;
        // All four references are looked up even after one is missing, so the report row is
        // complete. A missing participant 17 gives the cell "-E- TN-Fehler: 17".
        for (const Reference &reference : references) {
            const qint32 key = PRJ_NzLong(entry[reference.column]);
            const bool found = reference.lookUp(key).recordCount() > 0;
            faulty = faulty || !found;
            cells << QStringLiteral("%1 %2-%3: %4")
                         .arg(found ? QStringLiteral("-I-") : QStringLiteral("-E-"),
                              QString::fromLatin1(reference.code),
                              found ? QStringLiteral("OK") : QStringLiteral("Fehler"))
                         .arg(key);
        }
        cells << QString();
        if (row)
            row(cells, faulty, position);
        // Comes after the row callback, so the entry that stops the check has already been
        // reported.
        if (faulty) {
            faultFound = true;
            if (stopAtFault)
                return CheckOutcome::StoppedAtFault;
        }
        ++position;
    }
    return faultFound ? CheckOutcome::FaultFound : CheckOutcome::AllFound;
}
