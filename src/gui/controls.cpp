/*
 * Builds the windows' named controls and supplies their pick lists, whose rows are found by the
 * key in column "REF". The functions that tell rows of one text apart all end in tellApartBy,
 * which hangs a callback on the combo. keyName weighs that distinguishing text against a fresh
 * read of the row, and showKeyName puts the result into the box. fillCombo and comboRows turn
 * records into rows of text cells, one from a loaded Recordset, the other from a running Cursor.
 */
#include "gui/controls.h"

#include "core/nz.h"
#include "db/getters.h"
#include "db/namesapart.h"
#include "platform/base/AppError.h"
#include "platform/dao/cursor.h"
#include "platform/dao/dao.h"
#include "platform/widgets/DataCombo.h"
#include "platform/widgets/KeyBox.h"
#include "platform/widgets/typingbox.h"

#include <QAbstractItemModel>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>
#include <memory>
#include <optional>

void dropDownOnKey(QComboBox *combo)
{
    widgets::typeIntoTheBox(combo, widgets::KeysOpenTheList::Yes);
}

widgets::DataCombo *keyCombo(const QString &name, QWidget *parent, int minimumWidth, OpensOnKey opens)
{
    auto *combo = new widgets::DataCombo(parent);
    combo->setObjectName(name);
    // Rows carry their cells by position, so the fields given to fillCombo or comboRows for this
    // list must name the description first and the key second.
    combo->setColumns({QStringLiteral("Beschreibung"), QStringLiteral("REF")});
    combo->setColumnVisible(QStringLiteral("REF"), false);
    combo->setMinimumWidth(minimumWidth);
    if (opens == OpensOnKey::Yes)
        dropDownOnKey(combo);
    return combo;
}

void tellApartBy(widgets::DataCombo *combo, std::function<QString(int row)> further)
{
    const QPointer<widgets::DataCombo> guarded(combo);
    combo->setTellApart([guarded, further = std::move(further)](int row) {
        // The guard is tested before `further` runs, which is why the callbacks passed in from
        // this file can use their own pointer to the combo without testing it.
        const QString more = guarded ? further(row).trimmed() : QString();
        if (more.isEmpty())
            return QString();
        // Both texts go in with one arg call, so a "%2" that happens to stand in a description is
        // not taken for a placeholder.
        return QStringLiteral("%1 (%2)").arg(guarded->shownCell(row).trimmed(), more);
    });
}

void tellClassesApartByRace(widgets::DataCombo *combo)
{
    const QPointer<widgets::DataCombo> guarded(combo);
    // The list asks row by row for the rows of one text; their races are told
    // apart over the whole list at once, read once until the rows change.
    auto races = std::make_shared<std::optional<QHash<qint32, QString>>>();
    const auto forget = [races] { races->reset(); };
    QAbstractItemModel *rows = combo->model();
    // Each of these signals can mean other classes or other texts in the list, so each one drops
    // the map and the next question builds it again. The map is shared between these handlers and
    // the callback below.
    QObject::connect(rows, &QAbstractItemModel::modelReset, combo, forget);
    QObject::connect(rows, &QAbstractItemModel::rowsInserted, combo, forget);
    QObject::connect(rows, &QAbstractItemModel::rowsRemoved, combo, forget);
    QObject::connect(rows, &QAbstractItemModel::dataChanged, combo, forget);
    tellApartBy(combo, [guarded, races](int row) {
        if (!*races) {
            std::vector<std::pair<qint32, QString>> classes;
            for (int r = 0; r < guarded->rows(); ++r)
                classes.emplace_back(guarded->cellAt(r, QStringLiteral("REF")).toInt(), guarded->shownCell(r));
            // An unset map means not read yet, while an empty one counts as read. A failed read is
            // therefore not repeated for each row drawn; the next change of the rows allows a new
            // attempt.
            try {
                *races = classRacesApart(classes);
            } catch (const AppError &) {
                // Asked while the list is drawn: a row of the file unread shows its bare text.
                *races = QHash<qint32, QString>();
            }
        }
        // A class missing from the map gives an empty text, which tellApartBy takes as nothing to
        // add.
        return (*races)->value(guarded->cellAt(row, QStringLiteral("REF")).toInt());
    });
}

void tellAssociationsApart(widgets::DataCombo *combo)
{
    tellApartByColumn(combo, QStringLiteral("REF"));
}

void tellApartByColumn(widgets::DataCombo *combo, const QString &column)
{
    const QPointer<widgets::DataCombo> guarded(combo);
    tellApartBy(combo, [guarded, column](int row) { return guarded->cellAt(row, column); });
}

QSet<qint32> listedKeys(const widgets::DataCombo *combo)
{
    QSet<qint32> keys;
    for (int row = 0; row < combo->rows(); ++row)
        keys.insert(PRJ_NzLong(combo->cellAt(row, QStringLiteral("REF"))));
    return keys;
}

// The race list is read once, here, and only for race 0. The object keeps that state, so a window
// whose race list or choice changes needs a new one.
ClassesOfListedRaces::ClassesOfListedRaces(qint32 chosenRace, const widgets::DataCombo *races)
    : m_race(chosenRace), m_listed(chosenRace == 0 ? listedKeys(races) : QSet<qint32>())
{
}

bool ClassesOfListedRaces::holds(qint32 classRace) const
{
    // With race 7 chosen, only classes of race 7 pass. With race 0 and a list holding races 7 and
    // 9, classes of 7 and 9 pass and one of race 8 does not.
    return m_race != 0 ? classRace == m_race : m_listed.contains(classRace);
}

QString textOfKey(const widgets::DataCombo *combo, const QString &key, const QString &fallback)
{
    // Keys are compared as text, so "07" does not find the row with "7". The first match wins.
    for (int row = 0; row < combo->rows(); ++row)
        if (combo->cellAt(row, QStringLiteral("REF")) == key)
            return combo->rowText(row);
    return fallback;
}

std::function<QString(const dao::Recordset &row)> namedByField(const QString &field)
{
    // The field name is captured by value because the returned function outlives the argument.
    return [field](const dao::Recordset &row) { return PRJ_NzStr(row.field(field)); };
}

std::optional<QString> keyName(const QString &key, const KeyNaming &naming, const widgets::DataCombo *list)
{
    bool whole = false;
    // The conversion fails for an empty text, for "12a" and for a number too large for 64 bits;
    // these give no name at all, as opposed to naming.unknown.
    const qint64 number = key.trimmed().toLongLong(&whole);
    if (!whole)
        return std::nullopt;
    // Checked before the cast below: 4294967297 would shrink to 1 as a qint32 and name the wrong
    // row.
    if (number < std::numeric_limits<qint32>::min() || number > std::numeric_limits<qint32>::max())
        return naming.unknown;
    // The row is read before the list is consulted, so a key whose row has been deleted gives
    // naming.unknown even while the list still shows it.
    const dao::Recordset row = naming.read(qint32(number));
    if (row.eof())
        return naming.unknown;
    // rowText differs from shownCell only where the list adds something to tell the row apart.
    // Where they are equal the loop finds nothing and the name just read is used.
    if (list && list->tellsApart())
        for (int r = 0; r < list->rows(); ++r)
            if (PRJ_NzLong(list->cellAt(r, QStringLiteral("REF"))) == number && list->rowText(r) != list->shownCell(r))
                return list->rowText(r);
    return naming.name(row);
}

void showKeyName(widgets::DataCombo *combo, const QString &key, const KeyNaming &naming)
{
    // No name leaves the box untouched, whereas naming.unknown is written into it like any other
    // name.
    if (const std::optional<QString> name = keyName(key, naming, combo))
        combo->setText(*name);
}

widgets::KeyBox *hiddenKeyBox(int index, QWidget *parent)
{
    auto *box = new widgets::KeyBox(index, parent);
    box->setObjectName(QStringLiteral("edtDisplay_%1").arg(index));
    box->setLocked(true);
    box->hide();
    return box;
}

QPushButton *namedButton(const QString &name, const QString &caption, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

QRadioButton *namedOption(const QString &name, const QString &caption, QWidget *parent)
{
    auto *o = new QRadioButton(caption, parent);
    o->setObjectName(name);
    return o;
}

QLineEdit *namedLineEdit(const QString &name, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    return edit;
}

QButtonGroup *optionGroup(QWidget *parent, QBoxLayout *layout, const QString &prefix, const QStringList &captions)
{
    auto *group = new QButtonGroup(parent);
    for (int i = 0; i < captions.size(); ++i) {
        auto *option = namedOption(QStringLiteral("%1_%2").arg(prefix).arg(i), captions[i], parent);
        group->addButton(option, i);
        layout->addWidget(option);
    }
    // Without captions there is no button 0 and the group stays empty.
    if (group->button(0))
        group->button(0)->setChecked(true);
    return group;
}

std::vector<QPushButton *> buttonRow(QWidget *parent, QBoxLayout *layout,
                                     const std::vector<std::pair<QString, QString>> &buttons)
{
    std::vector<QPushButton *> made;
    for (const auto &[name, caption] : buttons) {
        made.push_back(namedButton(name, caption, parent));
        layout->addWidget(made.back());
    }
    return made;
}

void fillCombo(widgets::DataCombo *combo, const dao::Recordset &rows, const QStringList &fields,
               const std::vector<QStringList> &firstRows)
{
    std::vector<QStringList> list(firstRows);
    list.reserve(firstRows.size() + size_t(rows.recordCount()));
    std::vector<int> columns;
    // The columns are looked up once by name and then used by index for each record. An empty
    // result skips the lookup, and the list gets just the first rows.
    if (!rows.eof())
        for (const QString &field : fields)
            columns.push_back(rows.fieldIndex(field));
    // Filling starts at the record the set stands on, not at its beginning: of 5 records with the
    // set on position 2, those at 2, 3 and 4 are added. A negative position counts as 0. The
    // records are read by index, so the caller's position does not move.
    for (int r = std::max(rows.absolutePosition(), 0); r < rows.recordCount(); ++r) {
        const std::vector<QVariant> &row = rows.rows()[size_t(r)];
        QStringList cells;
        cells.reserve(fields.size());
        for (const int c : columns) {
            const QVariant &value = row[size_t(c)];
            cells << (value.isNull() ? QString() : value.toString());
        }
        list.push_back(std::move(cells));
    }
    combo->setRows(std::move(list));
}

std::vector<QStringList> comboRows(dao::Cursor &rows, const QStringList &fields,
                                   const std::vector<QStringList> &firstRows)
{
    std::vector<QStringList> list(firstRows);
    std::vector<int> columns;
    // Unlike in fillCombo, the fields are looked up even when the cursor yields no row.
    for (const QString &field : fields)
        columns.push_back(rows.fieldIndex(field));
    // The cursor is used up by this loop: it takes the rows not yet fetched, and a second call on
    // the same cursor would not get them again.
    while (rows.next()) {
        QStringList cells;
        cells.reserve(fields.size());
        for (const int c : columns)
            cells << rows.text(c);
        list.push_back(std::move(cells));
    }
    return list;
}

QVBoxLayout *makePopupPanel(QFrame *panel, const QString &name, const QString &caption)
{
    panel->setObjectName(name);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Raised);
    panel->setAutoFillBackground(true);
    // Constructing the layout on the panel installs it there, so widgets the caller adds to it
    // become children of the panel and hide and show with it.
    auto *box = new QVBoxLayout(panel);
    auto *title = new QLabel(caption, panel);
    title->setObjectName(name + QStringLiteral("_Caption"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    box->addWidget(title);
    // A child hidden explicitly stays hidden when its window is shown; without this the panel
    // would appear together with the window.
    panel->hide();
    return box;
}
