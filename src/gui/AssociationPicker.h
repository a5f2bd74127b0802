#pragma once

#include "gui/PopupPanel.h"

#include <QLineEdit>
#include <QPointer>
#include <QStringList>

namespace widgets {
class DataGrid;
class RowSet;
} // namespace widgets

// The association picker "Landesverbände auswählen !" (sspLandesverbände) of a
// window: the regional associations of the file, read again at every opening,
// of which the user marks one or more; "&Übernehmen" (cmdLandsOK) puts their
// codes into the box the picker was opened for as "/A1/B2", in the order of
// marking, and "&Abbrechen" (cmdLandsCancel) leaves the box as it was. Codes that
// together exceed what a club holds are refused with a message; the panel stays.
class AssociationPicker : public PopupPanel {
    Q_OBJECT
public:
    // The characters a club keeps of its association codes (VE_Landesverbände).
    static constexpr int kMaxCodesLength = 30;

    explicit AssociationPicker(QWidget *window);

    // Reads the associations and shows the panel for the box; nothing is marked.
    void open(QLineEdit *target);
    QLineEdit *target() const { return m_target; }
    widgets::DataGrid *grid() const { return m_grid; }

    // "/" and the code of each marked row, in the order of marking; "" for none.
    QString chosenCodes() const;
    static QString codesText(const QStringList &codes);

    // "&Übernehmen": the box gets the chosen codes and the panel closes.
    void cmdLandsOK_Click();

signals:
    // The box was given the chosen codes.
    void taken(QLineEdit *target);

private:
    widgets::DataGrid *m_grid;
    widgets::RowSet *m_rows;
    QPointer<QLineEdit> m_target;
};
