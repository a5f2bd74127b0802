/*
 * Imports a registration file for one event, which is held as a key in the hidden box m_event.
 * Choosing in the combo or activating the window writes that key, and the box's change handler
 * turns it back into the name shown. An import first makes sure that the key names a stored event
 * and that a path is given. importFile then picks the CSV or the fixed-width reader by the file's
 * extension and hands it the event key, the booking tick and a callback for the counter. Both
 * readers log to the grid m_log, which can be printed afterwards.
 */
#include "imports/frmAnmeldedatei.h"

#include "core/commandids.h"
#include "core/errordialog.h"
#include "core/lastuser.h"
#include "core/nz.h"
#include "core/textroutines.h"
#include "db/registrations.h"
#include "eventdata/eventchoice.h"
#include "gui/closemenu.h"
#include "gui/controls.h"
#include "gui/eventlist.h"
#include "gui/gridlook.h"
#include "gui/usermessages.h"
#include "imports/registrationfiles.h"
#include "platform/base/AppError.h"
#include "platform/base/settings.h"
#include "platform/base/ui.h"
#include "platform/base/userfolders.h"
#include "platform/menu/CommandBar.h"
#include "platform/widgets/DataCombo.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/KeyBox.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString kSection = QStringLiteral("frmAnmeldedatei");
// The box index is appended to this key, so the six boxes are kept as CSV-Field0 to CSV-Field5.
const QString kFieldKey = QStringLiteral("CSV-Field");

QGroupBox *namedFrame(QWidget *parent, const QString &name, const QString &title = QString())
{
    auto *box = new QGroupBox(title, parent);
    box->setObjectName(name);
    return box;
}

} // namespace

frmAnmeldedatei::frmAnmeldedatei(QWidget *parent) : MdiChild(parent)
{
    setObjectName(QStringLiteral("frmAnmeldedatei"));
    setWindowTitle(QStringLiteral("Anmelde bzw. CSV-Datei einlesen"));
    m_bar = addCloseMenu(this);
    // An id without a branch here gets a message, so a menu entry that was never wired up does not
    // fail silently.
    connect(m_bar, &menu::CommandBar::toolClick, this, [this](int id) {
        if (id == cmd::ChildClose)
            close();
        else
            ui::MsgBox(QStringLiteral("ToolID nicht definiert!"), ui::OkOnly);
    });

    QGroupBox *eventFrame = namedFrame(this, QStringLiteral("ssfVeranstaltung"));
    auto *eventRow = new QHBoxLayout(eventFrame);
    eventRow->addWidget(new QLabel(QStringLiteral("Veranstaltung:"), eventFrame));
    m_events = keyCombo(QStringLiteral("cboVeranstaltung"), eventFrame, 320, OpensOnKey::No);
    eventRow->addWidget(m_events, 1);
    m_event = hiddenKeyBox(3, eventFrame);
    // The name shown is derived from the key here, so code that changes the event only has to
    // write m_event.
    m_event->setChangeHandler([this](int) { eventDisplay(); });
    // The list is read at each activation.
    m_eventList = new EventList(this, {m_events}, {.withPlace = true});
    // The event chosen is the one the registrations go to.
    connect(m_events, &widgets::DataCombo::chosen, this,
            [this](int) { m_event->setText(m_events->cell(QStringLiteral("REF"))); });
    // The event shows by name alone; one deleted meanwhile goes at activation.
    m_eventList->watchChoice(m_events, m_event, {}, [this] { eventDisplay(); });
    body()->addWidget(eventFrame);

    QGroupBox *fileFrame = namedFrame(this, QStringLiteral("Frame1"));
    auto *fileRow = new QHBoxLayout(fileFrame);
    fileRow->addWidget(new QLabel(QStringLiteral("Datei zum einlesen:"), fileFrame));
    m_fileName = namedLineEdit(QStringLiteral("edtFilename"), fileFrame);
    m_fileName->setMinimumWidth(360);
    fileRow->addWidget(m_fileName, 1);
    QPushButton *choose = namedButton(QStringLiteral("cmdSelBitmap_0"), QStringLiteral("..."), fileFrame);
    choose->setToolTip(QStringLiteral("Datei wählen"));
    choose->setMaximumWidth(40);
    fileRow->addWidget(choose);
    QPushButton *import = namedButton(QStringLiteral("cmdImport"), QStringLiteral("Datei &einlesen"), fileFrame);
    fileRow->addWidget(import);
    body()->addWidget(fileFrame);

    auto *band = new QHBoxLayout();
    m_log = new widgets::DataGrid(this);
    m_log->setObjectName(QStringLiteral("dbgOutput"));
    m_log->addColumn(QStringLiteral("InfoText"));
    m_log->column(0).setWidth(9000);
    PU_InitGrid(*m_log);
    m_log->setMultiSelect(false);
    widgets::installLogColouring(*m_log);
    // Long lines scroll inside the grid instead of widening the window.
    m_log->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
    m_log->view()->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_log->setMinimumSize(480, 240);
    band->addWidget(m_log, 1);
    QGroupBox *fieldFrame = namedFrame(this, QStringLiteral("fraFields"), QStringLiteral("CSV Felder"));
    auto *fieldGrid = new QGridLayout(fieldFrame);
    // Box i and caption i share one index, so the order of kCsvColumnCaptions must match the order
    // in which csvColumns expects the six texts.
    for (int i = 0; i < int(m_fields.size()); ++i) {
        fieldGrid->addWidget(new QLabel(kCsvColumnCaptions[size_t(i)], fieldFrame), i, 0);
        QLineEdit *box = namedLineEdit(QStringLiteral("edtFields_%1").arg(i), fieldFrame);
        box->setAlignment(Qt::AlignCenter);
        box->setMaximumWidth(60);
        fieldGrid->addWidget(box, i, 1);
        m_fields[size_t(i)] = box;
    }
    // The row below the last box takes the spare height, which keeps the boxes together at the
    // top.
    fieldGrid->setRowStretch(int(m_fields.size()), 1);
    band->addWidget(fieldFrame);
    body()->addLayout(band, 1);

    auto *control = new QFrame(this);
    control->setObjectName(QStringLiteral("ssfControl"));
    auto *row = new QHBoxLayout(control);
    QPushButton *remove = namedButton(QStringLiteral("cmdDelete"), QStringLiteral("Anmeld. löschen"), control);
    row->addWidget(remove);
    row->addSpacing(12);
    row->addWidget(new QLabel(QStringLiteral("eingelesener Sätze:"), control));
    m_counter = namedLineEdit(QStringLiteral("edtCounter"), control);
    m_counter->setText(QStringLiteral("0"));
    m_counter->setReadOnly(true);
    m_counter->setAlignment(Qt::AlignCenter);
    m_counter->setMaximumWidth(80);
    QFont bold = m_counter->font();
    bold.setBold(true);
    m_counter->setFont(bold);
    row->addWidget(m_counter);
    m_book = new QCheckBox(QStringLiteral("einbuchen"), control);
    m_book->setObjectName(QStringLiteral("sscBuchen"));
    row->addWidget(m_book);
    row->addStretch(1);
    // The buttons come back in the order listed: index 0 prints and index 1 closes. A change of
    // this list must be carried over to the connects below.
    const auto buttons = buttonRow(control, row,
                                   {{QStringLiteral("cmdDrucken"), QStringLiteral("&Report drucken")},
                                    {QStringLiteral("cmdBeenden"), QStringLiteral("&Beenden")}});
    body()->addWidget(control);

    connect(choose, &QPushButton::clicked, this, &frmAnmeldedatei::cmdSelBitmap_Click);
    connect(import, &QPushButton::clicked, this, &frmAnmeldedatei::cmdImport_Click);
    connect(remove, &QPushButton::clicked, this, &frmAnmeldedatei::cmdDelete_Click);
    connect(buttons[0], &QPushButton::clicked, this, &frmAnmeldedatei::cmdDrucken_Click);
    connect(buttons[1], &QPushButton::clicked, this, &QWidget::close);

    // This must come after the boxes are built, as it writes to the pointers in m_fields. The
    // saved texts are put back without a check; csvColumns judges them when a CSV file is
    // imported.
    for (int i = 0; i < int(m_fields.size()); ++i)
        step([&] { m_fields[size_t(i)]->setText(appSetting(kSection, kFieldKey + QString::number(i))); });
    restorePosition(kSection);
}

// A spontaneous show comes from the window system, for instance when a minimised window is
// restored. Only a show made by the program starts the watch for activations.
void frmAnmeldedatei::showEvent(QShowEvent *event)
{
    MdiChild::showEvent(event);
    if (!event->spontaneous())
        watchActivation();
}

void frmAnmeldedatei::activated()
{
    // The current event, or none when it was deleted meanwhile.
    step([&] {
        // The text handed to the callback is ignored and the key is taken from currentKey().
        // Writing it to m_event updates the name through the change handler.
        m_eventList->followCurrent(
            [&](const QString &) { m_event->setText(QString::number(m_eventList->currentKey())); });
    });
}

// Key 0 stands for no particular event and shows kAllEvents. A key whose event is not found shows
// kUnknownKey and also asks the user to choose another event.
void frmAnmeldedatei::eventDisplay()
{
    step([&] {
        const qint32 key = PRJ_NzLong(m_event->text());
        if (key == 0) {
            m_events->setText(kAllEvents);
            return;
        }
        if (const std::optional<EventNames> event = eventNames(key)) {
            m_events->setText(event->name);
            return;
        }
        m_events->setText(kUnknownKey);
        showChooseEventMessage();
    });
}

// The dialog starts at the path already typed, or in the documents folder when the box is blank. A
// cancelled dialog returns an empty string and leaves the box as it was.
void frmAnmeldedatei::cmdSelBitmap_Click()
{
    const QString typed = m_fileName->text().trimmed();
    const QString start = typed.isEmpty() ? documentsFolder() : typed;
    const QString chosen =
        ui::services().openFileName(QString(), start, QStringLiteral("Text (*.txt);;Csv (*.csv);;Alle (*.*)"));
    if (!chosen.isEmpty())
        m_fileName->setText(QDir::toNativeSeparators(chosen));
}

// Decides from the stored data and not from the name on display. When no event is found, an empty
// event list leads to the message about creating one and a filled list to the message about
// choosing one.
bool frmAnmeldedatei::eventChosen()
{
    bool named = false;
    try {
        const qint32 key = PRJ_NzLong(m_event->text());
        // Key 0 is refused without a lookup. Any other key must have its event stored at this
        // moment, so one deleted since the last activation is noticed.
        named = key != 0 && eventNames(key).has_value();
    } catch (const AppError &e) {
        // A failed lookup counts as no event and ends here with its own error box, so neither of
        // the two event messages follows it.
        PRJ_ShowError(e, QString(), QStringLiteral("cmdImport_Click"));
        return false;
    }
    if (named)
        return true;
    // Without its event every line would be refused as if it were there already.
    if (m_eventList->count() == 0)
        showCreateEventMessage();
    else
        showChooseEventMessage();
    return false;
}

void frmAnmeldedatei::cmdImport_Click()
{
    if (!eventChosen())
        return;
    const QString path = m_fileName->text().trimmed();
    if (path.isEmpty()) {
        ui::MsgBox(QStringLiteral("Keine Datei ausgewählt!"), ui::OkOnly | ui::Information);
        return;
    }
    importFile(path);
    // importFile deals with its AppErrors itself, so this also runs after a failed import and
    // brings the last log line into view.
    if (m_log->rowCount() > 0) {
        PRJ_GridAutoWidth(this, *m_log);
        m_log->view()->scrollToBottom();
    }
}

void frmAnmeldedatei::importFile(const QString &path)
{
    // The extension alone decides the format: LISTE.CSV is read as CSV, while liste.txt goes to
    // the fixed-width reader whatever it contains.
    const bool csv = path.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive);
    // Stays empty for a fixed-width file. For a CSV file it holds a value from the check below on,
    // because a refusal returns first; the later *columns relies on that.
    std::optional<CsvColumns> columns;
    if (csv) {
        std::array<QString, 6> boxes;
        for (size_t i = 0; i < boxes.size(); ++i)
            boxes[i] = m_fields[i]->text();
        QString refusal;
        // Either the columns come back or refusal holds the reason. A refusal returns before the
        // log and the counter are reset, so the results of the previous run stay visible.
        columns = csvColumns(boxes, refusal);
        if (!columns) {
            ui::MsgBox(refusal, ui::OkOnly | ui::Exclamation);
            return;
        }
    }
    m_log->removeAll();
    // The counter belongs to this run: a file of which nothing is stored shows 0.
    m_counter->setText(QStringLiteral("0"));
    GridLog log(*m_log);
    const auto notFound = [this] {
        ui::MsgBox(QStringLiteral("Keine Datei gefunden!"), ui::OkOnly | ui::Information, windowTitle());
    };
    // readPath may change to a converted copy, while path keeps naming the user's own file for the
    // log line.
    QString readPath = path;
    if (csv) {
        // The CSV reader is handed a copy with CR LF line ends when the file has other ones.
        QString ending;
        try {
            // This is the first access to a CSV file, so a failure here is reported as a file that
            // was not found.
            ending = PRJ_GetLineEnding(path);
        } catch (const AppError &) {
            notFound();
            return;
        }
        if (ending == QLatin1String("Unix") || ending == QLatin1String("Mac")) {
            try {
                // The converter gets a string of its own, so path stays untouched. If it throws,
                // the assignment to readPath has not happened and the import goes on with the
                // original file, which the log then mentions.
                QString copy = path;
                readPath = ending == QLatin1String("Unix") ? PRJ_ConvertLFToCRLF(copy) : PRJ_ConvertCRToCRLF(copy);
            } catch (const AppError &e) {
                log.addLine(QStringLiteral("-I- Die Kopie \"%1_conv\" konnte nicht geschrieben werden (%2); die "
                                           "Datei wird direkt gelesen.")
                                .arg(QDir::toNativeSeparators(path), e.description));
            }
        }
    }
    RegistrationRun run;
    run.vaRef = PRJ_NzLong(m_event->text());
    run.book = m_book->isChecked();
    QLineEdit *counter = m_counter;
    // Called with the number stored so far while the reader is still at work. repaint draws at
    // once; a normal update would wait for the event loop, which does not run until the click
    // handler returns.
    run.counted = [counter](int stored) {
        counter->setText(QString::number(stored));
        counter->repaint();
    };
    try {
        const RegistrationReadResult result =
            csv ? ReadCSVDatei(readPath, *columns, run, log) : ReadAnmeldedatei(readPath, run, log);
        // A file that cannot be opened is told by this flag, while failures that throw end in the
        // catch below.
        if (!result.opened) {
            notFound();
            return;
        }
        // A result may have no closing text, in which case the run ends without a box.
        if (const std::optional<RegistrationReadClosing> closing = registrationReadClosing(result))
            ui::MsgBox(closing->box, closing->style);
    } catch (const AppError &e) {
        PRJ_ShowError(e, QString(), QStringLiteral("cmdImport_Click"));
    }
}

void frmAnmeldedatei::cmdDelete_Click()
{
    // Any answer but Yes leaves before the delete is called. In the record handed on, only VA_REF
    // is set here, from the event key as it stands at the click.
    if (ui::MsgBox(QStringLiteral("Alle Anmeldungen wirklich löschen?"), ui::YesNo | ui::Question) != ui::Yes)
        return;
    AnmeldeSatz key;
    key.VA_REF = PRJ_NzLong(m_event->text());
    qint32 count = 0;
    pD_Anmeldung(0, key, count, true);
}

void frmAnmeldedatei::cmdDrucken_Click()
{
    printLogGrid(*m_log, QStringLiteral("cmdDrucken_Click"));
}

// The field boxes are saved as typed, so an entry that csvColumns refused is back when the window
// is next opened. Returning true lets the window close.
bool frmAnmeldedatei::queryUnload()
{
    for (int i = 0; i < int(m_fields.size()); ++i)
        step([&] { saveAppSetting(kSection, kFieldKey + QString::number(i), m_fields[size_t(i)]->text()); });
    step([&] { savePosition(kSection); });
    return true;
}
