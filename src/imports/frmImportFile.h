#pragma once

#include "gui/MdiChild.h"
#include "imports/textimport.h"

#include <QString>
#include <array>
#include <optional>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTabWidget;

namespace menu {
class CommandBar;
}

// "File Importieren": participants (tab "Teilnehmer") or clubs (tab "Vereine")
// from a text file whose fields stand in the columns typed into the boxes
// edtImpVal_0 … edtImpVal_29; the preview shows the file's first lines under a
// ruler with those columns marked. Position in section "ImpFile".
class frmImportFile : public MdiChild {
    Q_OBJECT
public:
    explicit frmImportFile(QWidget *parent = nullptr);

    menu::CommandBar *commandBar() const { return m_bar; }

    void cmdSelBitmap_Click();
    void cmdOpenText_Click();
    void cmdVorschau_Click();
    void cmdImport_Click();

    // The imports of the two tabs: they read the boxes, store the file's lines
    // and show how many were stored.
    void ImportTeilnehmer();
    void ImportVereine();
    // The same without the closing message: the number of stored lines, nullopt
    // when the file cannot be opened.
    std::optional<int> importParticipantFile(const QString &path, const ParticipantColumns &columns);
    std::optional<int> importClubFile(const QString &path, const ClubColumns &columns);

    // The club of the record found by its name, or inserted; an existing club
    // is never changed. The record's names come as participantLine and
    // clubLine read them, each an outsideName once.
    bool CheckVerein(const TeilnehmerVereinSatz &record, qint32 &veRef, LogSink &report);
    // The participant found by names, year, sex and club is updated (a start
    // pass not imported and the additional info keep their stored values), else
    // inserted; a surname "-" stores nothing.
    bool CheckTeilnehmer(const TeilnehmerVereinSatz &record, qint32 veRef, LogSink &report);

    ParticipantColumns participantColumns() const;
    ClubColumns clubColumns() const;

protected:
    bool queryUnload() override;

private:
    void buildControls();
    void VorschauTeilnehmer();
    void VorschauVereine();
    void showPreview(const QStringList &fromBoxes, const QStringList &toBoxes);
    // The closing box: "n Teilnehmer eingelesen!" or "n Vereine eingelesen!",
    // the heading passed over, the lines cut and refused.
    void showCount(const std::optional<int> &count, const ImportedThings &things);
    void setCounter(int count);
    // A run of this window: its title, and the cut, refused and stored lines
    // and the heading passed over kept for the closing box, the stored ones
    // also shown in the counter.
    TextImportRun newRun();
    ColumnBounds bounds(int from, int to) const;
    QString box(int index) const;
    // The message for the first from or to box of the tab that holds no possible column; empty when all do.
    QString columnBoxFault(bool participants) const;

    menu::CommandBar *m_bar = nullptr;
    QLineEdit *m_file = nullptr;
    QPushButton *m_openText = nullptr;
    QPushButton *m_preview = nullptr;
    QPushButton *m_import = nullptr;
    QTabWidget *m_tabs = nullptr;
    QStackedWidget *m_pages = nullptr;
    QPlainTextEdit *m_previewText = nullptr;
    QLineEdit *m_counter = nullptr;
    std::array<QLineEdit *, 30> m_boxes{};
    std::array<QCheckBox *, 7> m_participantOptions{};
    std::array<QCheckBox *, 7> m_clubOptions{};
    QStringList m_cut;     // the lines of the last run with a text cut
    QStringList m_refused; // the "-E-" lines of the last run's refused lines
    int m_stored = 0;      // the last run's lines stored, as last counted
    int m_headings = 0;    // the last run's first line passed over as a heading
};
