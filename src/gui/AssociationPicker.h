#pragma once

#include "gui/PopupPanel.h"

#include <QPointer>

class QLineEdit;

namespace widgets {
class DataGrid;
class RowSet;
} // namespace widgets

// The association picker sspLandesverbände "Landesverbände auswählen !": a panel
// over its window listing every regional association (read again at each
// opening). "&Übernehmen" writes the codes of the marked rows, in the order they
// were marked, as "/A1/B2" into the box it was opened for (none marked: an
// empty text) and hides the panel; a text longer than the 30 characters a
// club's codes may hold is refused with a message and the panel stays.
// "&Abbrechen" (and Esc) hides it and leaves the box.
class AssociationPicker : public PopupPanel {
    Q_OBJECT
public:
    // The panel lies freely in window, hidden until opened.
    explicit AssociationPicker(QWidget *window);

    void open(QLineEdit *target);
    // The codes of the marked rows as the target would get them.
    QString chosenCodes() const;
    widgets::DataGrid *grid() const { return m_grid; }
    void cancel() override { cmdLandsCancel_Click(); }
    // The associations belong to no event: another event shown leaves the picker open.
    void followShownEvent() override {}

signals:
    // Hidden by one of its buttons; taken after "&Übernehmen" wrote the box.
    void closed(bool taken);

private:
    void cmdLandsOK_Click();
    void cmdLandsCancel_Click();

    widgets::DataGrid *m_grid;
    widgets::RowSet *m_rows;
    QPointer<QLineEdit> m_target;
};
