/*
 * Prints entry-fee receipts for one club or for the clubs of an event. PL_PrintQuittung takes the
 * given club or lets PL_GetVereineVA fill the list, then for each club queries the entries, adds
 * up the unpaid fees, has drawReceipt lay out the framed upper part and puts the table of entries
 * below it. Amounts stay whole numbers of ten-thousandths until receiptAmountText turns them into
 * text. The drawing has to happen between StartDoc and EndDoc.
 */
#include "printcenter/receipts.h"

#include "core/errordialog.h"
#include "core/lastuser.h"
#include "core/nz.h"
#include "core/textroutines.h"
#include "db/layoutsdefaults.h"
#include "db/workingdatabase.h"
#include "gui/listprint.h"
#include "lists/ListPrintState.h"
#include "lists/listframe.h"
#include "platform/base/AppError.h"
#include "platform/base/lenienttime.h"
#include "platform/base/rounding.h"
#include "platform/base/ui.h"
#include "platform/dao/dao.h"
#include "platform/vsp/Document.h"
#include "platform/vsp/PreviewWidget.h"

#include <cstdlib>

namespace {

// Seven columns divided by bars, one for each cell PL_PrintQuittung builds and in the same order,
// so both must change together.
const QString kEntryFormat = QStringLiteral(">900|<3000|<1000|<1000|<1500|>1100|<1000;");

// A null flag counts as unpaid, and a number other than 0, such as -1, as paid.
bool isPaid(const QVariant &flag)
{
    return !flag.isNull() && flag.toInt() != 0;
}

// The receipt's frame, texts and signature line at their places on the page.
void drawReceipt(vsp::Document &printer, const dao::Recordset &rows, const ReceiptOptions &options,
                 const QString &amount, const QString &organiser)
{
    // Reads the recordset's current row, so the caller must have made sure that there is one.
    auto field = [&rows](const char *name) { return cellText(rows.field(QString::fromUtf8(name))); };
    // Texts end inside the frame; the place and date end before the signature line.
    constexpr qint32 frameRight = 10000, insideFrame = frameRight - 150, signatureLeft = 6800;
    PRJ_PrintTextAt(printer, QStringLiteral("Quittung"), true, 4200, 750, 40, false);
    PRJ_PrintLine(printer, 1300, 730, frameRight, 730);
    PRJ_PrintLine(printer, 1300, 4450, frameRight, 4450);
    PRJ_PrintLine(printer, 1300, 730, 1300, 4450);
    PRJ_PrintLine(printer, frameRight, 730, frameRight, 4450);
    PRJ_PrintLine(printer, signatureLeft, 4000, 9700, 4000);
    PRJ_PrintTextAt(printer, QStringLiteral("Unterschrift/Stempel"), false, 7000, 4075, 14, false);
    PRJ_PrintTextAt(printer, QStringLiteral("von ") + field("Verein_1.VE_Name"), false, 1450, 1800, 14, false,
                    insideFrame);
    PRJ_PrintTextAt(printer, QStringLiteral("für ") + field("VA_Name"), false, 1450, 2200, 14, false, insideFrame);
    const QString wording = options.withResultList ? QStringLiteral("an Startgeld (inklusive Ergebnisliste) ")
                                                   : QStringLiteral("an Startgeld ");
    PRJ_PrintTextAt(printer, wording + options.currency + QLatin1Char(' ') + amount + QStringLiteral(" erhalten."),
                    false, 1450, 3000, 16, false, insideFrame);
    PRJ_PrintTextAt(printer, organiser, false, 1450, 3400, 12, false, insideFrame);
    // The right limit is 6650 here instead of 9850, because the signature line starts at 6800 at
    // almost the same height.
    PRJ_PrintTextAt(printer, field("VA_Ort") + QStringLiteral(", ") + field("VA_Datum"), false, 1450, 3900, 16, false,
                    signatureLeft - 150);
}

} // namespace

// Below one whole unit no leading zero is written: 5000 gives ",50" and -5000 gives "-,50".
QString receiptAmountText(qint64 tenThousandths)
{
    // Ties go to the even hundredth: 12250 is 122.5 and gives "1,22", while 12350 is 123.5 and
    // gives "1,24".
    const qint64 hundredths = qint64(roundHalfEven(double(tenThousandths) / 100.0));
    // Split without the sign, which is put in front again at the end; otherwise the remainder of a
    // negative amount would carry its own minus.
    const qint64 magnitude = std::llabs(hundredths);
    const QString whole = magnitude >= 100 ? QString::number(magnitude / 100) : QString();
    return (hundredths < 0 ? QStringLiteral("-") : QString()) + whole + QLatin1Char(',') +
           QStringLiteral("%1").arg(magnitude % 100, 2, 10, QLatin1Char('0'));
}

// Replaces the contents of clubs only when the event has rows; on false the vector keeps what it
// held.
bool PL_GetVereineVA(std::vector<qint32> &clubs, qint32 vaRef)
{
    dao::QueryDef query = storedQuery("pS_VE_GetBy_VARef");
    query.setParameter(QStringLiteral("iVA_REF"), vaRef);
    const dao::Recordset rs = query.openRecordset();
    if (rs.eof())
        return false;
    const std::size_t key = std::size_t(rs.fieldIndex(QStringLiteral("VE_REF")));
    clubs.clear();
    for (const std::vector<QVariant> &row : rs.rows())
        clubs.push_back(qint32(row[key].toLongLong()));
    return true;
}

// A veRef of 0 means every club the event query returns. printed is set to true but not cleared
// here, so the caller must initialise it. An AppError is shown to the user and does not reach the
// caller.
void PL_PrintQuittung(vsp::Document &printer, const ListPrintState &state, const ReceiptOptions &options, qint32 veRef,
                      qint32 vaRef, bool &printed)
{
    try {
        printer.StartDoc();
        printer.setTag(QStringLiteral("PrintQuittung"));
        printer.setTableLineWidth(0);
        printer.setTableCellPadding(0.1);
        printer.setOrientation(0);
        // The zoom belongs to the preview alone; on another kind of Document the cast gives null
        // and the step is skipped.
        if (auto *preview = dynamic_cast<vsp::PreviewWidget *>(&printer))
            preview->setZoom(state.mZoom);
        printer.setTableAlign(0);

        std::vector<qint32> clubs;
        // The result can be ignored because clubs starts empty: with no clubs found, the loop
        // below simply does not run.
        if (veRef != 0)
            clubs.push_back(veRef);
        else
            PL_GetVereineVA(clubs, vaRef);

        const ListendruckEinstellungen &settings = state.mListSettings;
        bool bold = false;
        bool italic = false;
        // Header and footer text take the footer's font settings.
        PRJ_ParseFontArt(bold, italic, settings.FooterFontArt);
        printer.setHdrFontName(settings.FooterFontname);
        printer.setHdrFontSize(settings.FooterFontSize);
        printer.setHdrFontBold(bold);
        printer.setHdrFontItalic(italic);
        const ui::BusyCursor busy;
        const QString organiser = organiserClubName(organiserSetting());

        // The page break comes before each club but the first, so none trails after the last.
        for (std::size_t c = 0; c < clubs.size(); ++c) {
            if (c > 0)
                printer.NewPage();
            dao::QueryDef query = storedQuery("pS_GetQuittung");
            query.setParameter(QStringLiteral("iVA_REF"), vaRef);
            query.setParameter(QStringLiteral("iVE_REF"), clubs[c]);
            const dao::Recordset rows = query.openRecordset();
            // A club without entries is reported and skipped, and the run goes on with the next
            // one.
            if (rows.eof()) {
                ui::MsgBox(QStringLiteral("Keine Daten für diesen Verein gefunden!"), ui::Information);
                continue;
            }
            // Positions are looked up once per recordset, since the rows are plain vectors without
            // field names.
            auto column = [&rows](const char *name) { return std::size_t(rows.fieldIndex(QString::fromUtf8(name))); };
            const std::size_t number = column("WT_StartNr"), paid = column("WT_Bezahlt"),
                              surname = column("TN_Vorname"), firstName = column("TN_Zuname"),
                              year = column("TN_Jahrgang"), classCode = column("KL_Kz"), fee = column("KL_Startgeld"),
                              discipline = column("DI_Besch");
            // Only the fees not yet paid make up the amount.
            qint64 amount = 0;
            // With fees of 10,00 unpaid, 8,00 paid and one null, amount becomes 100000 and the
            // receipt reads "10,00".
            for (const std::vector<QVariant> &row : rows.rows())
                if (!row[fee].isNull() && !isPaid(row[paid]))
                    amount += currencyUnits(row[fee]);

            printer.setHeader(QStringLiteral("||"));
            printer.setFooter(QStringLiteral("||"));
            printer.setTableLineWidth(0);
            // Reset for each club, because the table of the previous club left the border at 5.
            printer.setTableBorder(0);
            const QDateTime now = ui::services().now();
            // The bars separate date, organiser and page number, so the organiser's name goes
            // through richTextLiteral to be taken as plain text.
            printer.setFooter(now.toString(kGermanDateTimeForm) + QLatin1Char('|') + vsp::richTextLiteral(organiser) +
                              QStringLiteral("|Seite %d"));
            drawReceipt(printer, rows, options, receiptAmountText(amount), organiser);

            // The table starts below the receipt's frame, whose bottom edge lies at 4450.
            printer.setCurrentX(1000);
            printer.setCurrentY(5300);
            printer.setFontName(QStringLiteral("Arial"));
            printer.setFontSize(12);
            printer.setFontUnderline(false);
            printer.setTableBorder(5);
            const QString currency = options.currency.trimmed();
            for (const std::vector<QVariant> &row : rows.rows()) {
                // A null fee gives an empty cell, not ",00". The asterisk after the currency marks
                // an entry not yet paid, also one whose fee is null and adds nothing to the
                // amount.
                const QStringList cells{
                    cellText(row[number]),
                    (cellText(row[surname]) + QStringLiteral(", ") + cellText(row[firstName])).trimmed(),
                    cellText(row[year]),
                    cellText(row[classCode]),
                    cellText(row[discipline]),
                    row[fee].isNull() ? QString() : receiptAmountText(currencyUnits(row[fee])),
                    currency + (isPaid(row[paid]) ? QStringLiteral(" ") : QStringLiteral("*"))};
                printer.AddTableRows(kEntryFormat, {}, {cells});
                // Set once a table row is out; a run in which no club has entries leaves it as the
                // caller passed it.
                printed = true;
            }
        }
        printer.EndDoc();
    } catch (const AppError &error) {
        PRJ_ShowError(error, QStringLiteral("Fehler in der Funktion"), QStringLiteral("PL_PrintQuittung"));
    }
}
