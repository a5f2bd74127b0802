/*
 * Draws a certificate layout onto a printer document for the designer, either from the stored
 * lines alone or with one line taken from the input mask. Both drawing functions rely on the shape
 * LoadZeilen gives the vector: real lines first, one empty element last, which their loops stop
 * short of. Whoever fills the vector another way must keep that tail, or the last real line goes
 * undrawn.
 */
#include "certificates/designer/designerpreview.h"

#include "core/nz.h"
#include "db/workingdatabase.h"
#include "gui/failurestep.h"
#include "gui/listprint.h"
#include "platform/base/AppError.h"
#include "platform/dao/dao.h"
#include "platform/vsp/Document.h"

namespace {

// A line the surface refuses (a picture file that is no picture, a font size it
// cannot take) is left out; the rest of the page is drawn.
void drawStoredLine(vsp::Document &document, const Urkundenzeile &line, const PreviewPage &page)
{
    step([&] {
        if (isPictureLine(line)) {
            drawCertificatePicture(document, line.UKZ_DefaultText, line.UKZ_XPos, line.UKZ_YPos);
            return;
        }
        // Tested after the picture branch, because a picture is placed without any font size.
        if (line.UKZ_Fontsize <= 0)
            return;
        drawCertificateText(document,
                            {line.UKZ_Fontname, double(line.UKZ_Fontsize), line.UKZ_XPos, line.UKZ_YPos, line.UKZ_Farbe,
                             line.UKZ_DefaultText.trimmed()},
                            page.blockX, page.blockY);
    });
}

void drawBackground(vsp::Document &document, const PreviewPage &page)
{
    document.setHeader(QString());
    document.setFooter(QString());
    document.DrawPicture(page.background, 0, 0, document.PageWidth(), document.PageHeight());
}

} // namespace

void LoadZeilen(qint32 layoutKey, std::vector<Urkundenzeile> &zeilen)
{
    // Rows are gathered in a local vector first, so a query that fails halfway leaves no partial
    // set and ends like a layout without lines. Three rows give four elements, and i + 1 < 4 then
    // draws 0, 1 and 2.
    std::vector<Urkundenzeile> read;
    try {
        dao::QueryDef query = storedQuery("pS_UKZ_GetBy_UKRef");
        query.setParameter(QStringLiteral("iUK_REF"), layoutKey);
        for (dao::Recordset rs = query.openRecordset(); !rs.eof(); rs.moveNext())
            read.push_back(readLayoutLine(rs));
    } catch (const AppError &) {
        read.clear();
    }
    if (read.empty()) {
        for (Urkundenzeile &z : zeilen)
            z = Urkundenzeile();
        return;
    }
    read.emplace_back();
    zeilen = std::move(read);
}

qint16 GetMaxUKZeile(qint32 layoutKey)
{
    try {
        dao::QueryDef query = storedQuery("pS_UKZ_GetMaxUKZeile");
        query.setParameter(QStringLiteral("iUK_REF"), layoutKey);
        const dao::Recordset rs = query.openRecordset();
        // insertRow adds one to this result, so 0 makes the first line of a layout number 1.
        if (!rs.eof())
            return qint16(PRJ_NzLong(rs.field(0)));
    } catch (const AppError &) {
    }
    return 0;
}

void drawFullPreview(vsp::Document &document, const std::vector<Urkundenzeile> &zeilen, const PreviewPage &page)
{
    PRJ_SetPrintMargins(document);
    document.StartDoc();
    if (zeilen.size() >= 2) {
        document.setOrientation(page.orientation == 1 ? 1 : 0);
        step([&] { drawBackground(document, page); });
        document.setPageBorder(0);
        for (std::size_t i = 0; i + 1 < zeilen.size(); ++i)
            drawStoredLine(document, zeilen[i], page);
    }
    document.EndDoc();
}

void drawLivePreview(vsp::Document &document, const std::vector<Urkundenzeile> &zeilen, const PreviewPage &page,
                     const MaskLine &mask)
{
    document.StartDoc();
    document.setOrientation(page.orientation == 1 ? 1 : 0);
    PRJ_SetPrintMargins(document);
    step([&] { drawBackground(document, page); });
    // Comes after PRJ_SetPrintMargins, so that the zero margins are the ones that hold.
    document.setMarginTop(0);
    document.setMarginBottom(0);
    for (std::size_t i = 0; i + 1 < zeilen.size(); ++i) {
        // Without this test the edited line would appear twice, as stored and as typed. A new
        // line's number matches no stored line, so nothing is skipped.
        if (zeilen[i].UKZ_Zeile != mask.zeile)
            drawStoredLine(document, zeilen[i], page);
    }
    // Drawn last, so the edited line lies over the stored ones.
    step([&] {
        if (mask.item.trimmed() == QLatin1String("Bitmap Datei")) {
            drawCertificatePicture(document, mask.text, mask.xPos, mask.yPos);
            return;
        }
        document.setPageBorder(0);
        if (mask.fontSize <= 0)
            return;
        drawCertificateText(document,
                            {mask.fontName, mask.fontSize, mask.xPos, mask.yPos, mask.colour, mask.text.trimmed()},
                            page.blockX, page.blockY);
    });
    document.EndDoc();
}
