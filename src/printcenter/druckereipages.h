#pragma once

#include <map>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;
class QWidget;

namespace widgets {
class DataCombo;
class KeyBox;
} // namespace widgets

// The controls of the print window's six pages. Controls that exist once per
// page are arrays keyed by their selection set (100 certificates and labels,
// 200 start lists, 201 result lists, 300 the team page's title checks, 400 the
// receipts page and the team page's association, 500 press lists, 600
// relays); their object names are "<name>_<index>". The hidden boxes hold the
// chosen keys as text.
struct DruckereiControls {
    QTabWidget *sstDrucken = nullptr;
    QTabWidget *sstMannschaft = nullptr;
    QTabWidget *sstStaffel = nullptr;

    // Hidden key boxes.
    std::map<int, widgets::KeyBox *> edtVA_Index, edtLA_Index, edtKL_Index, edtTN_Index, edtUK_Index, edtLB_Index,
        edtLVA_Kz, edtLVA, edtVE_Index, edtDisplay;

    // Pick lists.
    std::map<int, widgets::DataCombo *> cboVeranstaltung, cboLauf, cboAltersklasse, cboLandesverband, cboSonderwertung,
        cboVerein;
    widgets::DataCombo *cboLandesverbaende3 = nullptr; // start lists
    widgets::DataCombo *cboLandesverbaende = nullptr;  // result lists
    widgets::DataCombo *cboLandesverbaende2 = nullptr; // press lists
    widgets::DataCombo *cboMannschaft = nullptr;
    widgets::DataCombo *cboUrkunde = nullptr;
    widgets::DataCombo *cboStaffelSelListe = nullptr;
    widgets::DataCombo *cboEinzelUrkunde = nullptr;
    widgets::DataCombo *cboEtiketten = nullptr;
    widgets::DataCombo *cboUrkundeGeschl = nullptr;

    // The "Meister:" labels and the title checks "Land", "Bezirk", "Kreis".
    std::map<int, QLabel *> lblMeisterschaften;
    std::map<int, QCheckBox *> sscUKTNmitStartpassNr, sscUKTNLand, sscUKTNBezirk, sscUKTNKreis;

    // Output buttons (placed here, routed by the output dispatch).
    std::map<int, QPushButton *> cmdDrucken, sscPDF;

    // Page 0: participant, certificate, label.
    QLineEdit *edtTeilnehmer = nullptr;
    QPushButton *cmdSelTN = nullptr;
    QPushButton *cmdAllTN = nullptr;
    QLineEdit *edtUKDvon = nullptr;
    QLineEdit *edtUKDbis = nullptr;
    QRadioButton *sscSortPlatz = nullptr;
    QRadioButton *sscSortAltersklasse = nullptr;
    QRadioButton *sscSortName = nullptr;
    QRadioButton *sscSortGesamteinlauf = nullptr;

    // Page 1: list kinds, orientation, header text.
    QRadioButton *ssoNachAltersklasse = nullptr;
    QRadioButton *ssoNachStartnummer = nullptr;
    QRadioButton *ssoNachNamen = nullptr;
    QRadioButton *ssoNachVerein = nullptr;
    QRadioButton *ssoAltersklassen = nullptr;
    std::map<int, QRadioButton *> ssoEinlaufliste;
    QRadioButton *optQuerformat = nullptr;
    QRadioButton *optHochformat = nullptr;
    QLineEdit *edtPageCaption = nullptr;

    // Page 2: team certificates and lists.
    QLineEdit *edtUKMvon = nullptr;
    QLineEdit *edtUKMbis = nullptr;
    QRadioButton *ssoUkJeder = nullptr;
    QRadioButton *ssoEineProMan = nullptr;
    QRadioButton *ssoNochMehr = nullptr;
    QLineEdit *edtAnzManUrkunden = nullptr;
    QLineEdit *edtMaxMANBloecke = nullptr;

    // Page 3: receipts.
    QCheckBox *sscInklErgebnisliste = nullptr;
    QLineEdit *edtWaehrung = nullptr;

    // Page 4: press lists.
    QLineEdit *edtPresseAnzTn = nullptr;
    QToolButton *upDownUp = nullptr;
    QToolButton *upDownDown = nullptr;
    std::map<int, QRadioButton *> ssoPresseliste;
    QLineEdit *edtFilename = nullptr;
    QPushButton *cmdSelSavePath = nullptr;

    // Page 5: relays.
    QLineEdit *edtStaffelSoWe = nullptr;
    QLineEdit *edtStaffelUKMvon = nullptr;
    QLineEdit *edtStaffelUKMbis = nullptr;
    QRadioButton *ssoStaffelUkJeder = nullptr;
    QRadioButton *ssoStaffelEineProMan = nullptr;
    QRadioButton *ssoStaffelNochMehr = nullptr;
    QLineEdit *edtAnzStaffelUrkunden = nullptr;
    QLineEdit *edtMaxStaffelBloecke = nullptr;
};

// Builds the tab control sstDrucken with its six pages into parent and fills
// the record with its controls: every list with its columns, every box with its
// initial text, every option and check box as the window opens.
void buildDruckereiPages(QWidget *parent, DruckereiControls &c);
