/*
 * Imports participants or clubs from a text file whose fields lie at column positions typed into
 * numbered boxes. The current tab decides between the two, for the preview as well as for the
 * import. For an import, the box texts become a column structure, and importTextFile gets a check
 * callback that turns a line into a record and a store callback that writes it. newRun resets the
 * counts and line lists kept in members and ties them to the run, so that showCount or the error
 * box can report from them afterwards.
 */
#include "imports/frmImportFile.h"

#include "core/errordialog.h"
#include "core/headingline.h"
#include "core/logsink.h"
#include "core/nz.h"
#include "db/checkpeople.h"
#include "db/findorcreate.h"
#include "gui/closemenu.h"
#include "gui/controls.h"
#include "gui/formlook.h"
#include "platform/base/AppError.h"
#include "platform/base/settings.h"
#include "platform/base/ui.h"
#include "platform/base/userfolders.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString kSection = QStringLiteral("ImpFile");

// A row of a tab: its label, the indexes of its from, to and third box (-1
// for none) and whether its check box may be changed.
struct BoundRow {
    const char *label;
    int from;
    int to;
    int third;
    // Also sets the tick at the start: a row that cannot be changed begins ticked, a changeable
    // one unticked.
    bool changeable;
};

// The numbers are those in the object names edtImpVal_n and follow no order: "Gesamtname" runs
// from box 15 to box 12. Together the two tables use each number from 0 to 29 once; a box named
// twice would be moved out of its first place in the grid. The loops over a table count on exactly
// seven rows.
constexpr BoundRow kParticipantRows[] = {
    {"Name:", 0, 4, -1, false},           {"Vorname:", 1, 5, -1, false},    {"Gesamtname:", 15, 12, -1, false},
    {"Jahrgang:", 2, 6, 8, false},        {"Geschlecht:", 3, 7, 11, false}, {"Verein:", 10, 9, -1, false},
    {"Startpass-Nr.:", 29, 28, -1, true},
};
// The position of a row matters as well: clubColumns picks rows 1 to 6 by number. The postcode row
// runs from 22 to 23, while the other rows have the higher number first, apart from the phone row
// with 26 and 27.
constexpr BoundRow kClubRows[] = {
    {"Name:", 14, 13, -1, false},   {"Nummer:", 17, 16, -1, true}, {"Ansprechpartner:", 19, 18, -1, true},
    {"Strasse:", 21, 20, -1, true}, {"PLZ:", 22, 23, -1, true},    {"Ort:", 25, 24, -1, true},
    {"Telefon:", 26, 27, -1, true},
};

QLabel *heading(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

// A column box is read as the number it begins with; one beyond 32 bits is no
// column of any line.
bool fitsColumnBox(const QString &text)
{
    // Only the throw counts; the value is dropped. An entry of 3000000000 lies above the 32-bit
    // maximum of 2147483647 and makes the box unfit.
    try {
        PRJ_NzLong(text);
        return true;
    } catch (const AppError &) {
        return false;
    }
}

// The text box breaks lines at line feeds.
QString shownText(QString text)
{
    // The parameter is a copy, so the caller's text keeps its CR LF line ends.
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

} // namespace

frmImportFile::frmImportFile(QWidget *parent) : MdiChild(parent)
{
    setObjectName(QStringLiteral("frmImportFile"));
    setWindowTitle(QStringLiteral("File Importieren"));
    useFixedFrame(true);
    m_bar = addClosingMenu(this);
    buildControls();
    restorePosition(kSection);
}

void frmImportFile::buildControls()
{
    auto *fileFrame = new QGroupBox(QStringLiteral("Datei zum importieren"), this);
    fileFrame->setObjectName(QStringLiteral("Frame1"));
    auto *fileRow = new QHBoxLayout(fileFrame);
    m_file = namedLineEdit(QStringLiteral("edtFilename"), fileFrame);
    m_file->setMinimumWidth(380);
    QPushButton *choose = namedButton(QStringLiteral("cmdSelBitmap_0"), QStringLiteral("..."), fileFrame);
    choose->setToolTip(QStringLiteral("Datei wählen"));
    choose->setMaximumWidth(40);
    m_openText = namedButton(QStringLiteral("cmdOpenText"), QStringLiteral("&Anzeigen"), fileFrame);
    fileRow->addWidget(m_file, 1);
    fileRow->addWidget(choose);
    fileRow->addWidget(m_openText);
    body()->addWidget(fileFrame);

    m_pages = new QStackedWidget(this);
    m_tabs = new QTabWidget(m_pages);
    m_tabs->setObjectName(QStringLiteral("sstImport"));
    // All boxes are created before the tabs, with this window as their parent. buildTab then
    // fetches them by index, and adding them to a grid hands them over to the frame of that grid.
    for (int i = 0; i < int(m_boxes.size()); ++i) {
        m_boxes[std::size_t(i)] = namedLineEdit(QStringLiteral("edtImpVal_%1").arg(i), this);
        m_boxes[std::size_t(i)]->setMaximumWidth(70);
    }
    // rows must point to seven entries. The check boxes land in options by row number, so
    // m_participantOptions[6] belongs to the last participant row.
    auto buildTab = [this](const QString &caption, const QString &frameCaption, const BoundRow *rows,
                           std::array<QCheckBox *, 7> &options, const QString &optionName, bool withThird) {
        auto *page = new QWidget(m_tabs);
        auto *outer = new QVBoxLayout(page);
        auto *frame = new QGroupBox(frameCaption, page);
        auto *grid = new QGridLayout(frame);
        grid->addWidget(heading(QStringLiteral("Spalte (von):"), frame), 0, 1);
        grid->addWidget(heading(QStringLiteral("Spalte (bis):"), frame), 0, 2);
        if (withThird)
            grid->addWidget(heading(QStringLiteral("Default Wert:"), frame), 0, 3);
        for (int r = 0; r < 7; ++r) {
            const BoundRow &row = rows[r];
            grid->addWidget(new QLabel(QString::fromUtf8(row.label), frame), r + 1, 0);
            grid->addWidget(m_boxes[std::size_t(row.from)], r + 1, 1);
            grid->addWidget(m_boxes[std::size_t(row.to)], r + 1, 2);
            if (row.third >= 0)
                grid->addWidget(m_boxes[std::size_t(row.third)], r + 1, 3);
            auto *option = new QCheckBox(frame);
            option->setObjectName(optionName + QStringLiteral("_%1").arg(r));
            option->setChecked(!row.changeable);
            option->setEnabled(row.changeable);
            options[std::size_t(r)] = option;
            grid->addWidget(option, r + 1, 4);
        }
        // Tab walks a row from its first column to its last before the next row.
        QWidget *previous = nullptr;
        for (int r = 0; r < 7; ++r) {
            const BoundRow &row = rows[r];
            // An index of -1 is passed over. For "Jahrgang" the chain runs through boxes 2, 6 and
            // 8 and then goes on with box 3 of the next row.
            for (int index : {row.from, row.to, row.third}) {
                if (index < 0)
                    continue;
                QWidget *next = m_boxes[std::size_t(index)];
                if (previous)
                    QWidget::setTabOrder(previous, next);
                previous = next;
            }
        }
        if (withThird) {
            // The headings take grid row 0, so table row r sits in grid row r + 1. These notes
            // therefore stand beside "Gesamtname" (3) and "Jahrgang" (4) and must move along when
            // the table changes.
            grid->addWidget(new QLabel(QStringLiteral("Name getrennt durch ein Komma"), frame), 3, 5);
            grid->addWidget(new QLabel(QStringLiteral("Jahrhundert"), frame), 4, 5);
        }
        grid->setColumnStretch(5, 1);
        outer->addWidget(frame);
        outer->addStretch(1);
        m_tabs->addTab(page, caption);
    };
    // The order of the two calls is relied on elsewhere: tab index 0 is taken for participants,
    // any other for clubs.
    buildTab(QStringLiteral("Teilnehmer"), QStringLiteral("Teilnehmer Stammdaten importieren"), kParticipantRows,
             m_participantOptions, QStringLiteral("sscOptTeilnehmer"), true);
    buildTab(QStringLiteral("Vereine"), QStringLiteral("Vereine Stammdaten importieren"), kClubRows, m_clubOptions,
             QStringLiteral("sscOptVerein"), false);
    m_pages->addWidget(m_tabs);

    auto *preview = new QGroupBox(QStringLiteral("Spaltenübericht"), m_pages);
    preview->setObjectName(QStringLiteral("ssfSpaltenvorschau"));
    auto *previewBox = new QVBoxLayout(preview);
    m_previewText = new QPlainTextEdit(preview);
    m_previewText->setObjectName(QStringLiteral("edtVorschau"));
    m_previewText->setReadOnly(true);
    m_previewText->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont courier = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // Courier is tried first, with the system's fixed-width font as fallback. The ruler and the
    // marks line up with the text only when all characters have the same width.
    courier.setFamilies({QStringLiteral("Courier"), courier.family()});
    courier.setPointSizeF(9.75);
    courier.setFixedPitch(true);
    courier.setStyleHint(QFont::TypeWriter);
    m_previewText->setFont(courier);
    setControlTag(m_previewText, QStringLiteral("#")); // keeps its fixed-pitch font
    m_previewText->setMinimumSize(560, 260);
    previewBox->addWidget(m_previewText, 1);
    auto *info = new QLabel(QStringLiteral("Es werden nur die ersten 30 Zeilen der Datei angezeigt!"), preview);
    info->setObjectName(QStringLiteral("lblInfo"));
    info->setAlignment(Qt::AlignCenter);
    info->setStyleSheet(QStringLiteral("color: red;"));
    setControlTag(info, QStringLiteral("#"));
    previewBox->addWidget(info);
    auto *closeRow = new QHBoxLayout();
    closeRow->addStretch(1);
    QPushButton *closePreview =
        namedButton(QStringLiteral("cmdClosePreview"), QStringLiteral("Vorschau schließen"), preview);
    closeRow->addWidget(closePreview);
    previewBox->addLayout(closeRow);
    // Added second, so it is page 1 of the stack, the number cmdVorschau_Click switches to.
    m_pages->addWidget(preview);
    body()->addWidget(m_pages, 1);

    auto *control = new QFrame(this);
    control->setObjectName(QStringLiteral("ssfControl"));
    auto *row = new QHBoxLayout(control);
    row->addWidget(new QLabel(QStringLiteral("Anzahl eingelesener Sätze:"), control));
    m_counter = namedLineEdit(QStringLiteral("edtCounter"), control);
    m_counter->setReadOnly(true);
    m_counter->setAlignment(Qt::AlignCenter);
    QFont bold = m_counter->font();
    bold.setBold(true);
    m_counter->setFont(bold);
    m_counter->setMaximumWidth(90);
    m_counter->setText(QStringLiteral("0"));
    row->addWidget(m_counter);
    row->addStretch(1);
    // The order of this list gives the indexes used below: 0 preview, 1 import, 2 close.
    const auto buttons = buttonRow(control, row,
                                   {{QStringLiteral("cmdVorschau"), QStringLiteral("Vorschau")},
                                    {QStringLiteral("cmdImport"), QStringLiteral("Import")},
                                    {QStringLiteral("cmdBeenden"), QStringLiteral("&Beenden")}});
    m_preview = buttons[0];
    m_import = buttons[1];
    body()->addWidget(control);

    // The file box starts empty and has not emitted textChanged yet, so the buttons are disabled
    // by hand. From then on the signal keeps them in step with the box; blanks alone count as text
    // and enable them.
    for (QPushButton *button : {m_preview, m_import, m_openText})
        button->setEnabled(false);
    connect(m_file, &QLineEdit::textChanged, this, [this](const QString &text) {
        for (QPushButton *button : {m_preview, m_import, m_openText})
            button->setEnabled(!text.isEmpty());
    });
    connect(choose, &QPushButton::clicked, this, &frmImportFile::cmdSelBitmap_Click);
    connect(m_openText, &QPushButton::clicked, this, &frmImportFile::cmdOpenText_Click);
    connect(m_preview, &QPushButton::clicked, this, &frmImportFile::cmdVorschau_Click);
    connect(m_import, &QPushButton::clicked, this, &frmImportFile::cmdImport_Click);
    connect(closePreview, &QPushButton::clicked, this, [this] { m_pages->setCurrentWidget(m_tabs); });
    connect(buttons[2], &QPushButton::clicked, this, &QWidget::close);
}

// The index is not checked, so callers must keep to the numbers of the row tables.
QString frmImportFile::box(int index) const
{
    return m_boxes[std::size_t(index)]->text();
}

ColumnBounds frmImportFile::bounds(int from, int to) const
{
    return {box(from), box(to)};
}

// The index pairs repeat those of kParticipantRows, so a change in one place must be made in the
// other. Box 8 gives the century and box 11 the default for the sex.
ParticipantColumns frmImportFile::participantColumns() const
{
    ParticipantColumns c;
    c.surname = bounds(0, 4);
    c.firstName = bounds(1, 5);
    c.fullName = bounds(15, 12);
    c.year = bounds(2, 6);
    c.sex = bounds(3, 7);
    c.club = bounds(10, 9);
    c.startPass = bounds(29, 28);
    c.century = box(8);
    c.defaultSex = box(11);
    // The only tick that is read, because the other six participant rows cannot be changed.
    c.importStartPass = m_participantOptions[6]->isChecked();
    return c;
}

// The name in row 0 goes in as plain bounds, since its tick cannot be changed; the other six rows
// bring their tick along. The values must stay in the order of the members of ClubColumns:
// optional(4), for instance, is the postcode from boxes 22 and 23.
ClubColumns frmImportFile::clubColumns() const
{
    auto optional = [this](int row) {
        const BoundRow &r = kClubRows[row];
        return OptionalColumn{bounds(r.from, r.to), m_clubOptions[std::size_t(row)]->isChecked()};
    };
    return {bounds(14, 13), optional(1), optional(2), optional(3), optional(4), optional(5), optional(6)};
}

void frmImportFile::cmdSelBitmap_Click()
{
    const QString current = m_file->text().trimmed();
    const QString chosen = ui::services().openFileName(QString(), current.isEmpty() ? documentsFolder() : current,
                                                       QStringLiteral("Text (*.txt);;Alle (*.*)"));
    // A cancelled dialog leaves the box as it was.
    if (!chosen.isEmpty())
        m_file->setText(chosen);
}

void frmImportFile::cmdOpenText_Click()
{
    const QString path = m_file->text().trimmed();
    // The desktop may report success for a file that is not there.
    if (!QFileInfo::exists(path) || !ui::services().shellOpen(path))
        ui::MsgBox(QStringLiteral("Datei konnte nicht angezeigt werden!"), ui::OkOnly | ui::Information);
}

void frmImportFile::cmdVorschau_Click()
{
    m_pages->setCurrentIndex(1);
    // The box is hidden and emptied while it is refilled, so no earlier preview stands behind the
    // message that showPreview may raise. showPreview returns normally in that case too, and the
    // box is shown again at the end.
    m_previewText->hide();
    m_previewText->clear();
    // m_tabs keeps its current index while the preview page covers it, so this still tells which
    // tab the user came from, even when the preview is started again from its own page.
    if (m_tabs->currentIndex() == 0)
        VorschauTeilnehmer();
    else
        VorschauVereine();
    m_previewText->show();
}

// The two lists are paired by position: box 0 goes with 4, 15 with 12 and 10 with 9. The start
// pass columns in boxes 29 and 28 are not marked.
void frmImportFile::VorschauTeilnehmer()
{
    showPreview({box(0), box(1), box(15), box(2), box(3), box(10)}, {box(4), box(5), box(12), box(6), box(7), box(9)});
}

void frmImportFile::VorschauVereine()
{
    // Only the name columns are marked; the six optional club fields do not appear in the preview.
    showPreview({box(14)}, {box(13)});
}

void frmImportFile::showPreview(const QStringList &fromBoxes, const QStringList &toBoxes)
{
    const std::optional<PreviewText> preview = previewFile(m_file->text(), previewMarks(fromBoxes, toBoxes));
    if (!preview) {
        // Without a file the ruler alone is shown, and the counter keeps the number it had before.
        m_previewText->setPlainText(shownText(previewRuler()));
        ui::MsgBox(QStringLiteral("Keine Datei gefunden!"), ui::OkOnly | ui::Information, windowTitle());
        return;
    }
    // Lasts until the end of the method. It is created after the branch above, so the message box
    // does not appear under a busy cursor.
    const ui::BusyCursor busy;
    m_previewText->setPlainText(shownText(preview->text));
    setCounter(preview->lines);
}

// Serves both the preview and the running import. repaint draws at once, because during an import
// the event loop gets no turn to handle a queued paint.
void frmImportFile::setCounter(int count)
{
    m_counter->setText(QString::number(count));
    m_counter->repaint();
}

// Returns the text for the first box that does not fit, or an empty string when all of them do, so
// the import can stop before a line is read. Rows without a tick are tested as well, the third
// boxes are not. With 3000000000 as the end of the year column the text reads: Die Spalte (bis)
// bei "Jahrgang:" ist zu groß: 3000000000.
QString frmImportFile::columnBoxFault(bool participants) const
{
    const BoundRow *rows = participants ? kParticipantRows : kClubRows;
    for (int r = 0; r < 7; ++r) {
        for (const auto &[index, side] : {std::pair{rows[r].from, "von"}, std::pair{rows[r].to, "bis"}}) {
            if (!fitsColumnBox(box(index)))
                return QStringLiteral("Die Spalte (%1) bei \"%2\" ist zu groß: %3")
                    .arg(QString::fromLatin1(side), QString::fromUtf8(rows[r].label), box(index).trimmed());
        }
    }
    return QString();
}

void frmImportFile::cmdImport_Click()
{
    if (m_tabs->currentIndex() == 0)
        ImportTeilnehmer();
    else
        ImportVereine();
}

// Builds the closing message from the count and from what the callbacks of newRun gathered, so it
// must be called after the run and before the next one starts. An empty count ends without any
// message from here.
void frmImportFile::showCount(const std::optional<int> &count, const ImportedThings &things)
{
    // A run that stored nothing says so when lines were refused or its heading passed over.
    if (!count || (*count == 0 && m_refused.isEmpty() && m_headings == 0))
        return;
    QString message = QString::number(*count) + QLatin1Char(' ') + things.many + QStringLiteral(" eingelesen!");
    if (m_headings > 0)
        message += QLatin1Char('\r') + headingsPassedOverText(m_headings);
    // Texts cut at their field's width are named under the count, the first few of them.
    constexpr int kShownCuts = 10;
    if (!m_cut.isEmpty())
        message += QStringLiteral("\r\rGekürzt:\r") + m_cut.mid(0, kShownCuts).join(QLatin1Char('\r'));
    // With 13 cut lines the first 10 are listed, followed by "… und 3 weitere Zeilen".
    if (m_cut.size() > kShownCuts)
        message += QStringLiteral("\r… und %1 weitere Zeilen").arg(m_cut.size() - kShownCuts);
    // So are the lines whose storing was refused, each once, with its reason.
    if (!m_refused.isEmpty())
        message += QStringLiteral("\r\rNicht eingelesen:\r") + linesForBox(m_refused);
    // Refused lines alone change the icon to the exclamation mark; cut texts and skipped headings
    // leave it at information.
    ui::MsgBox(message, ui::OkOnly | (m_refused.isEmpty() ? ui::Information : ui::Exclamation));
}

// The column boxes are tested before the run, so a number that is too large stops the import with
// nothing stored.
void frmImportFile::ImportTeilnehmer()
{
    if (const QString fault = columnBoxFault(true); !fault.isEmpty()) {
        ui::MsgBox(fault, ui::OkOnly | ui::Exclamation, windowTitle());
        return;
    }
    try {
        showCount(importParticipantFile(m_file->text(), participantColumns()), kImportedParticipants);
    } catch (const AppError &e) {
        // The exception takes the return value with it, so the number stored comes from m_stored,
        // which the counted callback kept up to date during the run.
        PRJ_ShowError(e, abandonedImportText(m_stored, kImportedParticipants), QStringLiteral("ImportTeilnehmer"));
    }
}

// Runs like ImportTeilnehmer, but tests the boxes of the club rows only, so an entry on the other
// tab cannot block it.
void frmImportFile::ImportVereine()
{
    if (const QString fault = columnBoxFault(false); !fault.isEmpty()) {
        ui::MsgBox(fault, ui::OkOnly | ui::Exclamation, windowTitle());
        return;
    }
    try {
        showCount(importClubFile(m_file->text(), clubColumns()), kImportedClubs);
    } catch (const AppError &e) {
        PRJ_ShowError(e, abandonedImportText(m_stored, kImportedClubs), QStringLiteral("ImportVereine"));
    }
}

// Clears what the last run left behind and fills in the callbacks common to both imports; the
// caller still has to set check and store. The callbacks capture this window, so a run must not
// outlive it.
TextImportRun frmImportFile::newRun()
{
    TextImportRun run;
    run.title = windowTitle();
    m_cut.clear();
    run.cut = [this](const QString &line) { m_cut << line; };
    m_refused.clear();
    run.refused = [this](const QString &line) { m_refused << line; };
    m_headings = 0;
    run.heading = [this] { ++m_headings; };
    m_stored = 0;
    run.counted = [this](int count) {
        // Kept next to the visible counter because the preview also writes that one, while
        // m_stored counts stored lines only.
        m_stored = count;
        setCounter(count);
    };
    return run;
}

std::optional<int> frmImportFile::importParticipantFile(const QString &path, const ParticipantColumns &columns)
{
    TextImportRun run = newRun();
    // The columns are captured by reference. That holds because the run is used up inside this
    // method, while the caller's temporary object lives until the call has ended.
    run.check = [&columns](const QString &line) { return participantLine(line, columns); };
    run.store = [this](const TeilnehmerVereinSatz &record, LogSink &report) {
        qint32 veRef = 0;
        // The club comes first because the participant is stored with the key that CheckVerein
        // leaves in veRef. A club that fails drops this line only, whereas a participant that
        // fails ends the run.
        if (!CheckVerein(record, veRef, report))
            return LineStored::Dropped;
        return CheckTeilnehmer(record, veRef, report) ? LineStored::Stored : LineStored::EndRun;
    };
    return importTextFile(path, run);
}

std::optional<int> frmImportFile::importClubFile(const QString &path, const ClubColumns &columns)
{
    TextImportRun run = newRun();
    run.check = [&columns](const QString &line) { return clubLine(line, columns); };
    run.store = [this](const TeilnehmerVereinSatz &record, LogSink &report) {
        qint32 veRef = 0;
        // The club is all that a line holds here, so its failure ends the run, unlike in the
        // participant import, where it costs one line.
        return CheckVerein(record, veRef, report) ? LineStored::Stored : LineStored::EndRun;
    };
    return importTextFile(path, run);
}

bool frmImportFile::CheckVerein(const TeilnehmerVereinSatz &record, qint32 &veRef, LogSink &report)
{
    return reportingFailures(QStringLiteral("CheckVerein"), report, [&] {
        // A blank field is stored as "-" and other text loses its outer blanks: "  Bonn " becomes
        // "Bonn". Name and number do not pass through here and are handed on as they are in the
        // record.
        auto orDash = [](const QString &text) {
            const QString trimmed = text.trimmed();
            return trimmed.isEmpty() ? QStringLiteral("-") : trimmed;
        };
        // Fax, email and web have no column in the import, so a dash is given for them each time.
        const QString dash = QStringLiteral("-");
        // The name is an outside name since its line was read (outsideName).
        return findOrCreateClub({.name = record.clubName,
                                 .number = record.clubNumber,
                                 .associations = QStringLiteral("/"),
                                 .contact = orDash(record.contact),
                                 .street = orDash(record.street),
                                 .postcode = orDash(record.postcode),
                                 .town = orDash(record.town),
                                 .phone = orDash(record.phone),
                                 .fax = dash,
                                 .email = dash,
                                 .web = dash},
                                veRef, report);
    });
}

bool frmImportFile::CheckTeilnehmer(const TeilnehmerVereinSatz &record, qint32 veRef, LogSink &report)
{
    return reportingFailures(QStringLiteral("CheckTeilnehmer"), report, [&] {
        // The names are outside names since their line was read (outsideName).
        const QString &surname = record.surname;
        // A dash as surname means that the line names no person. Nothing is stored for it, but the
        // result is true, since false would end the whole run; the club handled just before stays.
        if (surname == QLatin1String("-"))
            return true;
        const QString &firstName = record.firstName;
        const QString dash = QStringLiteral("-");
        // Joined with a comma and no blank, so "Meier" and "Anna" give "Meier,Anna". The same text
        // appears in the message for a participant that could not be changed.
        const QString name = surname + QLatin1Char(',') + firstName;
        qint32 tnRef = 0;
        // A re-import updates the person but undoes nothing: the additional
        // info stays, and so does the start pass unless it is imported.
        return findOrCreateParticipant(
            {.surname = surname,
             .firstName = firstName,
             .year = record.birthYear,
             .sex = record.sex.trimmed(),
             .veRef = veRef,
             .street = dash,
             .postcode = dash,
             .town = dash,
             .phone = dash,
             .startPass = record.startPass,
             .info = dash,
             .name = name},
            {.rewrite = true,
             .keepInfo = true,
             .keepStartPass = !record.importStartPass,
             .notChangedText = QStringLiteral("-E- Kann Teilnehmer: %1 nicht einfügen!").arg(name)},
            tnRef, report);
    });
}

// Only the window position is saved. The column numbers and ticks are not written here, and the
// constructor reads none back.
bool frmImportFile::queryUnload()
{
    try {
        savePosition(kSection);
    } catch (const AppError &) {
        // closing is never refused
    }
    return true;
}
