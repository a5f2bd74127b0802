#pragma once

#include <QHash>
#include <QImage>
#include <QString>
#include <vector>

namespace dao {
class Recordset;
}
namespace vsp {
class Document;
}

// How a stored certificate layout becomes a page: the layout and its lines as
// the printers read them, the page set-up, the background and one line.
// Positions in twips from the paper's top-left corner, font sizes in points.

// A layout row (Urkunde). Null block shifts count as 0.
struct UrkundeLayout {
    qint32 UK_REF = 0;
    qint32 orientationCode = 0; // 1 landscape; anything else portrait
    qint32 blockX = 0;          // UK_BlockVerschiebungX
    qint32 blockY = 0;          // UK_BlockVerschiebungY
    QString background;         // UK_Hintergrund trimmed; " " when none
};

// A line of a layout (Urkundezeilen). Null numbers count as 0, Null texts as "".
struct Urkundenzeile {
    qint32 UKZ_Zeile = 0;
    QString UKZ_DBField;
    QString UKZ_DefaultText;
    QString UKZ_Fontname;
    qint32 UKZ_Fontsize = 0;
    qint64 UKZ_Farbe = 0;
    qint32 UKZ_XPos = 0; // 0 centres a text line on the paper
    qint32 UKZ_YPos = 0;
};

// The line the recordset stands on.
Urkundenzeile readLayoutLine(const dao::Recordset &rs);

// The layout of that key; AppError 3021 when there is none.
UrkundeLayout readLayout(qint32 ukRef);
// The layout's lines in ascending line number; false (and no lines) when it has
// none. Key 0 names no layout.
bool readLayoutLines(qint32 ukRef, std::vector<Urkundenzeile> &lines);

// The two keywords that draw no value, recognised with blanks around them.
bool isNothingLine(const Urkundenzeile &line);
bool isPictureLine(const Urkundenzeile &line);

// "Bitte Urkundenzeilen definieren!" (information, OK and Cancel).
void showNoLinesMessage();

// The surface settings of a certificate page: orientation of the layout,
// margins, no header, footer or page border.
void setUpCertificatePage(vsp::Document &document, const UrkundeLayout &layout);

// The picture files a run draws, each read once: every page of a run shares
// one decoded copy instead of reading the file again and holding a copy of its
// own, which a background on thousands of pages would not leave room for.
class CertificatePictures {
public:
    // The picture of the file; a null picture when the file does not exist. A
    // file that is no picture throws AppError 481.
    QImage picture(const QString &path);

private:
    QHash<QString, QImage> m_read; // a null picture: no such file
};

// The background picture stretched over the whole paper; nothing when the file
// does not exist. A file that is no picture throws AppError 481. With pictures,
// a file is read only once for the run.
void PU_PrintUrkundeHintergrund(vsp::Document &document, const QString &backgroundPath,
                                CertificatePictures *pictures = nullptr);

// A text as a certificate line places it: at xPos + block shift, or centred on
// the paper's width (xPos 0) and then moved by the block shift. A text that
// would cross a margin is set smaller until it fits between them.
struct CertificateText {
    QString fontName;
    double fontSize = 0;
    qint32 xPos = 0;
    qint32 yPos = 0;
    qint64 colour = 0;
    QString text;
};
void drawCertificateText(vsp::Document &document, const CertificateText &line, qint32 blockX, qint32 blockY);
// A picture file at its own size with its top-left corner at (left, top);
// false (nothing drawn) when the file does not exist. A file that is no
// picture throws AppError 481.
bool drawCertificatePicture(vsp::Document &document, const QString &path, double left, double top,
                            CertificatePictures *pictures = nullptr);

// Draws one line on the current page with its value: nothing for "nichts"; the
// picture of "Bitmap Datei" at its own size (nothing when the file is missing);
// otherwise the text, "%" in the line's template replaced by the value.
void PU_PrintUrkundeZeile(vsp::Document &document, const Urkundenzeile &line, const QString &value, qint32 blockX,
                          qint32 blockY, CertificatePictures *pictures = nullptr);
