/*
 * Pins down the text that reports leave in the log of a run without windows. Reports built as
 * refusal, information or failure go into a LineLog through report(), and the tests compare its
 * gathered lines with the expected text. An error that concerns one record becomes a line, while
 * an error of the database file comes back out as an AppError. A RecordLog sits in front of a
 * LineLog and names the record, so its output is read from the log behind it.
 */
#include "core/logsink.h"
#include "platform/base/errors.h"
#include "platform/base/ui.h"

#include <gtest/gtest.h>

namespace {

// One error for the failure cases, so that these differ by what is added to the report. Of its
// parts the message text alone turns up in the expected lines; the source and the field name do
// not.
AppError refusedField()
{
    return AppError(err::NumericFieldOverflow, QStringLiteral("DAO"),
                    QStringLiteral("Numerischer Feldüberlauf im Feld \"Jahrgang\"."), QString(),
                    QStringLiteral("Teilnehmer.TN_Jahrgang"));
}

} // namespace

// The one line a log takes for what a window would show.
TEST(LogSink, EachReportBecomesOneMarkedLine)
{
    // The mark follows the kind of report and not the icon: a refusal with ui::Information still
    // gives -E-. A mark already in the text is not doubled. A reason given by because() takes the
    // place of the refusal's own text, so "Kann Teilnehmer" is missing from that line.
    const struct {
        const char *name;
        Report report;
        const char *line;
    } cases[] = {
        {"MarkOfTheMessageKept", Report::refusal(QStringLiteral("-E- Kann Verein: Groß nicht einfügen!"), ui::OkOnly),
         "-E- Kann Verein: Groß nicht einfügen!"},
        {"InformationIconStillAFailure",
         Report::refusal(QStringLiteral("Datenbank konnte nicht erstellt werden!"), ui::Information),
         "-E- Datenbank konnte nicht erstellt werden!"},
        {"SomethingDone",
         Report::information(QStringLiteral("Reperatur der Datenbank abgeschlossen!"), ui::Information),
         "-I- Reperatur der Datenbank abgeschlossen!"},
        {"DatabaseFailure", Report::failure(refusedField(), QStringLiteral("CheckTeilnehmer")),
         "-E- Numerischer Feldüberlauf im Feld \"Jahrgang\"."},
        {"FailureWithTheWindowsExtraMessage",
         Report::failure(refusedField(), QStringLiteral("pD_Anmeldung"), QStringLiteral("Fehler beim DELETE!")),
         "-E- Fehler beim DELETE! Numerischer Feldüberlauf im Feld \"Jahrgang\"."},
        {"RecordAndReason",
         Report::refusal(QStringLiteral("-E- Kann Teilnehmer: Albers,Jan nicht einfügen!"), ui::OkOnly)
             .about(QStringLiteral("Teilnehmer Albers, Jan"))
             .because(QStringLiteral("Das Feld \"Geschlecht\" enthält ein Steuerzeichen.")),
         "-E- Teilnehmer Albers, Jan: Das Feld \"Geschlecht\" enthält ein Steuerzeichen."},
        {"FailureOfANamedRecord",
         Report::failure(refusedField(), QStringLiteral("CheckTeilnehmer")).about(QStringLiteral("Datensatz 3")),
         "-E- Datensatz 3: Numerischer Feldüberlauf im Feld \"Jahrgang\"."},
    };
    for (const auto &c : cases) {
        // A new log for each case, because lines add up and the whole list is compared.
        LineLog log;
        log.report(c.report);
        EXPECT_EQ(log.lines, QStringList{QString::fromUtf8(c.line)}) << c.name;
    }
}

// A bulk run goes on past a refused record but not past a failing file: that
// ends the run once instead of a line for every record after it.
TEST(LogSink, ALogGoesOnAfterARefusedRecordButNotAfterAFailingFile)
{
    for (int number : {err::DuplicateKey, err::FieldTooSmall, err::FieldRequired, err::ZeroLengthNotAllowed,
                       err::NumericFieldOverflow, err::RelatedRecordRequired, err::TypeMismatch}) {
        LineLog log;
        log.report(Report::failure(AppError(number, QStringLiteral("DAO"), QStringLiteral("abgewiesen")),
                                   QStringLiteral("CheckVerein")));
        EXPECT_EQ(log.lines, QStringList{QStringLiteral("-E- abgewiesen")}) << number;
    }
    for (int number : {err::FileInUse, err::DatabaseReadOnly, err::DiskFull, err::DatabaseDamaged, err::Generic}) {
        LineLog log;
        try {
            log.report(Report::failure(AppError(number, QStringLiteral("DAO"), QStringLiteral("Datei")),
                                       QStringLiteral("CheckVerein")));
            ADD_FAILURE() << number << " did not end the run";
        } catch (const AppError &e) {
            EXPECT_EQ(e.number, number);
        }
        // The throw must leave the log as it was: the error travels in the exception and not in a
        // line as well.
        EXPECT_TRUE(log.lines.isEmpty()) << number;
    }
}

TEST(LogSink, ARecordLogNamesEveryReportByTheRunsRecord)
{
    LineLog log;
    RecordLog named(log, QStringLiteral("Datensatz 7, Verein SV Nord"));
    // The run's record replaces the one set by about(), and the -E- of the message moves to the
    // front of the whole line.
    named.report(Report::refusal(QStringLiteral("-E- Kann Verein: SV Nord nicht einfügen!"), ui::OkOnly)
                     .about(QStringLiteral("Verein SV Nord")));
    // addLine() passes its text on as it stands, without the record's name.
    named.addLine(QStringLiteral("-I- weiter"));
    EXPECT_EQ(log.lines, (QStringList{QStringLiteral("-E- Datensatz 7, Verein SV Nord: Kann Verein: SV Nord nicht "
                                                     "einfügen!"),
                                      QStringLiteral("-I- weiter")}));
}
