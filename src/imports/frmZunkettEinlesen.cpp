/*
 * Imports a plain time file by passing path, target and log straight to importTimeFile; the
 * constructor only gives the base frame its names and texts and adds no control.
 */
#include "imports/frmZunkettEinlesen.h"

frmZunkettEinlesen::frmZunkettEinlesen(QWidget *parent)
    : TimingImportFrame({QStringLiteral("frmZunkettEinlesen"),
                         QStringLiteral("Zeit-Datei einlesen (Format: Millisek;Startnummer)"),
                         QStringLiteral("Zeit-Datei einlesen:"), QStringLiteral("cmdDatei"), false,
                         QStringLiteral("Zeitdatei Protokoll")},
                        parent)
{
}

ImportRun frmZunkettEinlesen::readAndBook(const QString &path, const TimingTarget &target, LogSink &log)
{
    return importTimeFile(path, target, log);
}
