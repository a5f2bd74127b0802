#pragma once

#include <QString>
#include <QStringList>

// The class codes of the classes that have entries in the race (race 0: every
// race of the event) and match the sex ("-" both), one per race, code and sort
// index, by race and sort index (pS_KL_GroupByKL_kz); none for event 0.
QStringList classCodesOf(qint32 vaRef, qint32 laRef, const QString &sex);

// The class columns of the overall finish list files (HTML and CSV): one column per
// class code of the classes that have entries in the race (race 0: every race
// of the event) and match the sex ("-" both), each code once, in the order it
// first appears by race and sort index. A code is matched exactly, with case.
class ClassColumns {
public:
    ClassColumns() = default;
    explicit ClassColumns(QStringList codes);

    // The columns of classCodesOf.
    static ClassColumns read(qint32 vaRef, qint32 laRef, const QString &sex);

    const QStringList &codes() const { return m_codes; }
    // The column of the code, -1 when it heads none.
    qsizetype columnOf(const QString &code) const;
    // One cell per column: `place` under the code's own column, an empty cell
    // under every other, and only empty cells when the code heads none.
    QStringList cells(const QString &code, const QString &place) const;

private:
    QStringList m_codes;
};
