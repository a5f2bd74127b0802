#pragma once

#include <QFrame>

class QLineEdit;
class QPushButton;

namespace dao {
class QueryDef;
}
namespace widgets {
class DataGrid;
}

// The participant picker of the certificate page (panel sspTN, "Bitte einen
// Athleten auswählen"): the finishers of the chosen event, race and age class
// in a grid, narrowed by surname as the user types. Taking a row hands its key
// and "Surname, First name" to the window, which writes its boxes; cancelling
// (the button or Esc) leaves the choice as it was.
class ParticipantPicker : public QFrame {
    Q_OBJECT
public:
    explicit ParticipantPicker(QWidget *parent);

    static constexpr int kWidthTwips = 9090;
    static constexpr int kHeightTwips = 6180;

    // Every finisher with a time in any race of the event (every event for 0),
    // unsorted (pS_TN_Urkundendruck).
    void fillAll(qint32 vaRef);
    // Fills the grid with the finishers of the event, race and class (0: any),
    // shows the panel over the window and puts the focus into the search box,
    // which keeps its last text.
    void open(QWidget *window, qint32 vaRef, qint32 laRef, qint32 klRef);
    // The finishers whose surname begins with the search text, by surname and
    // first name (pS_TN_Search_UK); the text's own "*", "?", "#" and "[" count
    // as themselves. A search the database refuses leaves the grid empty.
    void search();
    // Hands the current row to the window (taken) and hides the panel; nothing
    // happens while the grid has no row.
    void take();
    void cancel();

    // The shared grid look, given at every activation of the window.
    void applyGridLook();

    QLineEdit *edtVorname() const { return m_search; }
    widgets::DataGrid *dbgTN() const { return m_grid; }

signals:
    // The chosen participant's key (TN_REF) and "Surname, First name".
    void taken(const QString &key, const QString &name);

private:
    // Refills the grid from the query's records, drawing held back meanwhile;
    // a query that fails leaves the grid empty.
    void fillGrid(dao::QueryDef &query);

    QLineEdit *m_search;
    widgets::DataGrid *m_grid;
    QPushButton *m_cancel;
    QPushButton *m_take;
    qint32 m_vaRef = 0;
    qint32 m_laRef = 0;
    qint32 m_klRef = 0;
};
