/*
 * Turns stored certificate layouts into drawing calls on a vsp::Document. The readers copy
 * recordset fields into plain structs, so drawing needs no database access. PU_PrintUrkundeZeile()
 * chooses by the line's field keyword between nothing, a picture and text, and hands the work to
 * drawCertificatePicture() or drawCertificateText(). Background and line pictures both load
 * through pictureFile(), which uses the caller's CertificatePictures if one is given.
 * setUpCertificatePage() has to run before text is drawn, because the text is fitted to the
 * document's margins.
 */
#include "certificates/certificatepage.h"

#include "core/nz.h"
#include "db/getters.h"
#include "gui/listprint.h"
#include "platform/base/AppError.h"
#include "platform/base/errors.h"
#include "platform/base/ui.h"
#include "platform/vsp/Document.h"
#include "platform/vsp/textfit.h"

#include <algorithm>

namespace {

QString textOf(const dao::Recordset &rs, const char *field)
{
    return rs.field(QString::fromLatin1(field)).toString();
}

qint32 numberOf(const dao::Recordset &rs, const char *field)
{
    return PRJ_NzLong(rs.field(QString::fromLatin1(field)));
}

} // namespace

UrkundeLayout readLayout(qint32 ukRef)
{
    const dao::Recordset rs = DB_UK_GetByIndex(ukRef);
    if (rs.eof())
        throw AppError(err::NoCurrentRecord, QStringLiteral("DB_UK_GetByIndex"),
                       QStringLiteral("Kein aktueller Datensatz."));
    UrkundeLayout layout;
    layout.UK_REF = ukRef;
    layout.orientationCode = numberOf(rs, "UK_Orientation");
    layout.blockX = numberOf(rs, "UK_BlockVerschiebungX");
    layout.blockY = numberOf(rs, "UK_BlockVerschiebungY");
    layout.background = PRJ_NzStr(rs.field(QStringLiteral("UK_Hintergrund")));
    return layout;
}

Urkundenzeile readLayoutLine(const dao::Recordset &rs)
{
    Urkundenzeile line;
    line.UKZ_Zeile = numberOf(rs, "UKZ_Zeile");
    line.UKZ_DBField = textOf(rs, "UKZ_DBField");
    line.UKZ_DefaultText = textOf(rs, "UKZ_DefaultText");
    line.UKZ_Fontname = textOf(rs, "UKZ_Fontname");
    line.UKZ_Fontsize = numberOf(rs, "UKZ_Fontsize");
    line.UKZ_Farbe = nzLongWide(rs.field(QStringLiteral("UKZ_Farbe")));
    line.UKZ_XPos = numberOf(rs, "UKZ_XPos");
    line.UKZ_YPos = numberOf(rs, "UKZ_YPos");
    return line;
}

// The list is emptied first, so a false result never leaves the lines of an earlier layout behind.
// Nothing is sorted here; the order is the one the query delivers.
bool readLayoutLines(qint32 ukRef, std::vector<Urkundenzeile> &lines)
{
    lines.clear();
    // The query reads key 0 as "every layout"; a printer given 0 has no layout.
    if (ukRef == 0)
        return false;
    dao::Recordset rs;
    if (!DB_UKZ_GetBy_UKRef(ukRef, rs))
        return false;
    for (; !rs.eof(); rs.moveNext())
        lines.push_back(readLayoutLine(rs));
    return !lines.empty();
}

// Only blanks around the keyword are forgiven; the comparison is case-sensitive, so "Nichts"
// counts as an ordinary text line.
bool isNothingLine(const Urkundenzeile &line)
{
    return line.UKZ_DBField.trimmed() == QLatin1String("nichts");
}

bool isPictureLine(const Urkundenzeile &line)
{
    return line.UKZ_DBField.trimmed() == QLatin1String("Bitmap Datei");
}

void showNoLinesMessage()
{
    ui::MsgBox(QStringLiteral("Bitte Urkundenzeilen definieren!"), ui::Information | ui::OkCancel);
}

void setUpCertificatePage(vsp::Document &document, const UrkundeLayout &layout)
{
    document.setOrientation(layout.orientationCode == 1 ? 1 : 0);
    PRJ_SetPrintMargins(document);
    document.setHeader(QString());
    document.setFooter(QString());
    document.setPageBorder(0);
}

namespace {

// The picture of the file, null when there is no such file.
QImage pictureFile(const QString &path, CertificatePictures *pictures)
{
    if (pictures)
        return pictures->picture(path);
    return PRJ_FileExists(path) ? vsp::LoadPicture(path) : QImage();
}

} // namespace

// Looks the path up exactly as given, so two spellings of one file are read twice. The returned
// QImage shares its pixels with the stored one until either is changed.
QImage CertificatePictures::picture(const QString &path)
{
    const auto found = m_read.constFind(path);
    if (found != m_read.constEnd())
        return *found;
    const QImage picture = PRJ_FileExists(path) ? vsp::LoadPicture(path) : QImage();
    // A missing file is stored as a null picture too, so the disk is not asked again and a file
    // that appears later in the run is not noticed. If loading throws, nothing is stored and the
    // next call tries again.
    m_read.insert(path, picture);
    return picture;
}

void PU_PrintUrkundeHintergrund(vsp::Document &document, const QString &backgroundPath, CertificatePictures *pictures)
{
    const QImage picture = pictureFile(backgroundPath, pictures);
    if (picture.isNull())
        return;
    document.DrawPicture(picture, 0, 0, document.PageWidth(), document.PageHeight());
}

bool drawCertificatePicture(vsp::Document &document, const QString &path, double left, double top,
                            CertificatePictures *pictures)
{
    const QImage picture = pictureFile(path.trimmed(), pictures);
    if (picture.isNull())
        return false;
    const QSizeF size = vsp::naturalSizeTwips(picture);
    // The corners are set before the picture is assigned, and the second corner is worked out from
    // the first as the document reports it.
    document.setX1(left);
    document.setY1(top);
    document.setX2(document.x1() + size.width());
    document.setY2(document.y1() + size.height());
    document.setPicture(picture);
    return true;
}

void drawCertificateText(vsp::Document &document, const CertificateText &line, qint32 blockX, qint32 blockY)
{
    // Font and size come first, since the fitting and the width measurement below depend on them.
    document.setFontName(line.fontName);
    document.setFontSize(line.fontSize);
    document.setCurrentY(double(line.yPos) + blockY);
    // A line stays between the margins: a long name is set smaller instead of
    // being cut off at the paper's edge.
    const double left = document.MarginLeft(), right = document.PageWidth() - document.MarginRight();
    if (line.xPos == 0) {
        const double centre = document.PageWidth() / 2.0 + blockX;
        // The text grows equally to both sides of the centre, so the nearer margin limits it. With
        // paper 12,000 wide, margins of 1,000 and a block shift of 500, the centre is 6,500, the
        // distances are 5,500 and 4,500, and the text may be 9,000 wide.
        vsp::fitFontSize(document, line.text, 2 * std::min(centre - left, right - centre));
        // Measured after the fitting, because a reduced font size changes the width and with it
        // the starting point.
        document.setCurrentX(centre - document.TextWidth(line.text) / 2.0);
    } else {
        // The position is set before the fitting, which takes the room from there to the right
        // margin: 2,000 plus a shift of 500 leaves 8,500 up to a margin at 11,000.
        document.setCurrentX(double(line.xPos) + blockX);
        vsp::fitFontSize(document, line.text, right - document.CurrentX());
    }
    document.setTextColor(line.colour);
    // Assigned last, when position, font and colour are in place for it.
    document.setText(line.text);
}

void PU_PrintUrkundeZeile(vsp::Document &document, const Urkundenzeile &line, const QString &value, qint32 blockX,
                          qint32 blockY, CertificatePictures *pictures)
{
    if (isNothingLine(line))
        return;
    if (isPictureLine(line)) {
        // For a picture line the default text holds the file path. Position 0 does not centre here
        // as it does for text: the picture's left edge then lies at the block shift.
        drawCertificatePicture(document, line.UKZ_DefaultText, double(line.UKZ_XPos) + blockX,
                               double(line.UKZ_YPos) + blockY, pictures);
        return;
    }
    // A template counts only if it contains "%": "Platz %" with the value 3 gives "Platz 3", while
    // "Platz" without the sign gives just "3".
    const QString templateText = line.UKZ_DefaultText.trimmed();
    const QString text = templateText.contains(QLatin1Char('%'))
                             ? PRJ_ReplacePercent(templateText, value.trimmed()).trimmed()
                             : value.trimmed();
    drawCertificateText(
        document, {line.UKZ_Fontname, double(line.UKZ_Fontsize), line.UKZ_XPos, line.UKZ_YPos, line.UKZ_Farbe, text},
        blockX, blockY);
}
