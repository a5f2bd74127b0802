#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QBoxLayout;
class QButtonGroup;
class QComboBox;
class QFrame;
class QVBoxLayout;

namespace dao {
class Cursor;
class Recordset;
} // namespace dao
namespace widgets {
class DataCombo;
class KeyBox;
} // namespace widgets
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

// Small builders of named controls that the windows share. Every control gets
// its control name, by which the tests and the window's own code find it.

QPushButton *namedButton(const QString &name, const QString &caption, QWidget *parent);
QRadioButton *namedOption(const QString &name, const QString &caption, QWidget *parent);
QLineEdit *namedLineEdit(const QString &name, QWidget *parent);

// Radio options named "<prefix>_0", "<prefix>_1" … added to layout, in a
// button group (owned by parent) whose ids are their indexes; the first is chosen.
QButtonGroup *optionGroup(QWidget *parent, QBoxLayout *layout, const QString &prefix, const QStringList &captions);

// Buttons (name, caption) added side by side to layout, in that order.
std::vector<QPushButton *> buttonRow(QWidget *parent, QBoxLayout *layout,
                                     const std::vector<std::pair<QString, QString>> &buttons);

// Any key typed into the combo (its text box, when editable) opens its list
// first; the key still reaches the combo. Enter, Esc and Tab keep their use,
// and so do Alt and Ctrl (the window's shortcuts). However the list opened
// (a key, a click, Alt+Down), what is typed goes on into the box, and Enter
// keeps what the box shows until a key moves the list's row.
void dropDownOnKey(QComboBox *combo);

// A pick list of keyed rows: the text "Beschreibung" shown, the key "REF"
// hidden; at least minimumWidth pixels wide. Typing opens the list
// (dropDownOnKey) unless the window's list opens only when clicked. Typed text
// chooses the row it names or gives way, as in every DataCombo.
enum class OpensOnKey { Yes, No };
widgets::DataCombo *keyCombo(const QString &name, QWidget *parent, int minimumWidth = 0,
                             OpensOnKey opens = OpensOnKey::Yes);
// Where rows of the list show one text, each shows what `further` gives for
// it in brackets, "Männer (10 km)"; typed so, that text names its row
// (DataCombo::setTellApart). An empty `further` leaves the row as it is.
void tellApartBy(widgets::DataCombo *combo, std::function<QString(int row)> further);
// A list of classes of several races ("REF" the class key): a class that
// shares its description with another shows its race, told apart from the
// other races as the grids tell it (classRacesApart, db/namesapart.h):
// "Männer 30 (10 km)", "Männer 30 (10 km (Stadtlauf))".
void tellClassesApartByRace(widgets::DataCombo *combo);
// A list of associations ("REF" the code): one of a shared name shows its code.
void tellAssociationsApart(widgets::DataCombo *combo);
// Rows of one text show the cell of their column in brackets (tellApartBy):
// a hidden column the window fills with what tells each row apart.
void tellApartByColumn(widgets::DataCombo *combo, const QString &column);
// The keys ("REF") of the rows the list holds.
QSet<qint32> listedKeys(const widgets::DataCombo *combo);
// Which classes a window's class list offers for the race chosen in its race
// list: a chosen race's own; for race 0 ("all races") those of the races the
// race list holds, its event's, though a class query for race 0 reads every
// event's: a class of another event's race would find nothing there.
class ClassesOfListedRaces {
public:
    ClassesOfListedRaces(qint32 chosenRace, const widgets::DataCombo *races);
    // Whether a class of that race belongs in the list.
    bool holds(qint32 classRace) const;

private:
    qint32 m_race;
    QSet<qint32> m_listed;
};
// What the list shows for the row whose "REF" is key (its text, or what tells
// it apart from a row of the same text); `fallback` when no row has the key.
QString textOfKey(const widgets::DataCombo *combo, const QString &key, const QString &fallback);

// How a window names the row of a key it holds: the getter that reads the
// row, what names a row read, and the text for a key of no row.
struct KeyNaming {
    dao::Recordset (*read)(qint32) = nullptr;
    std::function<QString(const dao::Recordset &row)> name;
    QString unknown;
};
// A row named by one of its fields.
std::function<QString(const dao::Recordset &row)> namedByField(const QString &field);
// What names the row whose key `key` holds: what the list shows for it where
// it tells the row apart from another of its text; else the row's name as
// read now (a list read before a rename shows the old one); naming.unknown
// for a key of no row. Nothing for an empty or non-numeric key. A list that
// tells no rows apart is not looked at, and so not read for it when its rows
// are read when first wanted. Database failures pass to the caller.
std::optional<QString> keyName(const QString &key, const KeyNaming &naming, const widgets::DataCombo *list = nullptr);
// The choice shows the row whose key the window holds, as keyName names it
// with the choice's own list; an empty or non-numeric key leaves it as it is.
void showKeyName(widgets::DataCombo *combo, const QString &key, const KeyNaming &naming);

// The hidden, locked key box "edtDisplay_<index>" behind a pick list: the
// window writes the chosen key into it and reacts to its change.
widgets::KeyBox *hiddenKeyBox(int index, QWidget *parent);

// Empties the combo's list and adds the first rows given, then one row per
// record with the cells of the named fields (Null gives an empty cell).
void fillCombo(widgets::DataCombo *combo, const dao::Recordset &rows, const QStringList &fields,
               const std::vector<QStringList> &firstRows = {});
// The same rows from a cursor, for a list read when first wanted: only the
// named fields of each row are read.
std::vector<QStringList> comboRows(dao::Cursor &rows, const QStringList &fields,
                                   const std::vector<QStringList> &firstRows = {});

// Makes the frame a pop-up panel of its window: raised, filled, named, hidden,
// with its caption in bold at the top (a label named "<name>_Caption"). Returns
// the panel's layout, where the caller adds the rest.
QVBoxLayout *makePopupPanel(QFrame *panel, const QString &name, const QString &caption);
