#pragma once

#include "imports/TimingImportFrame.h"

// "Zeit-Datei einlesen (Format: Millisek;Startnummer)": a plain time file into
// the entries of a race, each time as gross and net time. Position in section
// "frmZunkettEinlesen".
class frmZunkettEinlesen : public TimingImportFrame {
    Q_OBJECT
public:
    explicit frmZunkettEinlesen(QWidget *parent = nullptr);

protected:
    ImportRun readAndBook(const QString &path, const TimingTarget &target, LogSink &log) override;
};
