#pragma once

#include "imports/TimingImportFrame.h"

class QCheckBox;

// "Stoppuhr einlesen ": the stopwatch program's result file into the entries of
// a race; ticked "Ergebnis ist eine Zwischenwertung", every record only adds a
// split time. Position in section "frmWertEinlesen".
class frmWertEinlesen : public TimingImportFrame {
    Q_OBJECT
public:
    explicit frmWertEinlesen(QWidget *parent = nullptr);

protected:
    ImportRun readAndBook(const QString &path, const TimingTarget &target, LogSink &log) override;

private:
    QCheckBox *m_intermediate = nullptr; // chkZwischenwertung
};
