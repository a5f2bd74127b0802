#pragma once

#include "raceday/QuickEntryWindow.h"

namespace widgets {
class MaskedEdit;
}

// "Schnelleingabe von Fehlschüssen": the misses of a start number, each adding
// the penalty seconds to the entry's time on the scoring basis; places are
// assigned when the window closes.
class frmFehlerpunkteSchnelleingabe : public StartNrSearchWindow {
    Q_OBJECT
public:
    explicit frmFehlerpunkteSchnelleingabe(QWidget *parent = nullptr);

protected:
    bool queryUnload() override;
    QWidget *inputBox() const override;
    void resetInput() override;
    void startNumberEntered() override;
    bool inputReady() override;
    bool store() override;

private:
    widgets::MaskedEdit *mskZeit;
    QLineEdit *edtStrafSek;
};
