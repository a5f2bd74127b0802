#pragma once

#include "raceday/QuickEntryWindow.h"

class QCheckBox;
class QRadioButton;

namespace widgets {
class MaskedEdit;
}

// "Schnelleingabe von Laufzeiten": finish or split times typed by start number
// alone. Enter in the start number sets up the time box at the preset digit
// position; the first commit looks the number up, the next stores the time.
// Entries of one race within one second keep their typing order through the
// milliseconds; places are assigned when the window closes.
class frmZeitSchnelleingabe : public StartNrSearchWindow {
    Q_OBJECT
public:
    explicit frmZeitSchnelleingabe(QWidget *parent = nullptr);

protected:
    void Form_Activate() override;
    bool queryUnload() override;
    QWidget *inputBox() const override;
    void resetInput() override;
    void startNumberEntered() override;
    bool inputReady() override;
    bool store() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applySecondsRule();
    void mskZeit_Change();
    void LoadFormSettings();
    void SaveFormSettings();

    widgets::MaskedEdit *mskZeit;
    QLabel *lblZeit;
    QLineEdit *edtMillSek;
    QRadioButton *optStunde;
    QRadioButton *optMinute;
    QRadioButton *optSekunden;
    QLineEdit *edtVorgabe;
    QCheckBox *chkZwischenzeit;
    QLineEdit *edtWTSekunden;
    bool m_secondsOnly = false;
};
