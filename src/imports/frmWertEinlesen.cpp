/*
 * Puts a stopwatch result file into a race's entries: the base frame hands over path, target and
 * log, and importStopwatchFile does the reading and booking.
 */
#include "imports/frmWertEinlesen.h"

#include <QBoxLayout>
#include <QCheckBox>

frmWertEinlesen::frmWertEinlesen(QWidget *parent)
    : TimingImportFrame({QStringLiteral("frmWertEinlesen"), QStringLiteral("Stoppuhr einlesen "),
                         QStringLiteral("Stopuhr aus Datei einlesen:"), QStringLiteral("cmdStopuhr"), true,
                         QStringLiteral("Stoppuhr Protokoll")},
                        parent)
{
    m_intermediate = new QCheckBox(QStringLiteral("Ergebnis ist eine Zwischenwertung"), this);
    m_intermediate->setObjectName(QStringLiteral("chkZwischenwertung"));
    extraControls()->addWidget(m_intermediate);
}

ImportRun frmWertEinlesen::readAndBook(const QString &path, const TimingTarget &target, LogSink &log)
{
    // The box is read anew at each import, so a change of the tick counts from the next run.
    return importStopwatchFile(path, target, m_intermediate->isChecked(), log);
}
