#pragma once

#include "platform/base/codec1252.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

// The forms one text file from outside comes in, for the tables that put one
// text through every reader: each reader must read each form back as the text
// that was written.

inline const QByteArray kUtf8Mark = "\xEF\xBB\xBF";

// Texts in which ß, Ä, Ö or Ü (a byte C2–DF in Windows-1252, the lead of a
// two-byte sequence in UTF-8) stands right before a byte 80–BF: a reading byte
// by byte takes each pair for one UTF-8 letter.
inline const QString kSharpSNoBreak = QStringLiteral("Groß\u00A0");   // ß + no-break space
inline const QString kSharpSLowQuote = QStringLiteral("Weiß„Rot");    // ß + „
inline const QString kSharpSDash = QStringLiteral("TuS Groß–Gerau");  // ß + –
inline const QString kSharpSQuote = QStringLiteral("SV „Blau-Weiß“"); // ß + “
inline const QString kUmlautAQuote = QStringLiteral("„BÄ“ Süd");      // Ä + “
inline const QString kUmlautUDegree = QStringLiteral("Ü°Nord");       // Ü + °
inline const QString kUmlautOMicro = QStringLiteral("Öµ-Team");       // Ö + µ
inline const QStringList kTrapTexts = {kSharpSNoBreak, kSharpSLowQuote, kSharpSDash,  kSharpSQuote,
                                       kUmlautAQuote,  kUmlautUDegree,  kUmlautOMicro};

struct OutsideForm {
    const char *name;
    QByteArray bytes;
};

// A mark split by another (EF, then a mark, then BB BF): gone only when marks
// are dropped until none is left.
inline const QByteArray kSplitUtf8Mark = "\xEF\xEF\xBB\xBF\xBB\xBF";

// The lines, each ended by lineEnd, as a file in every form: UTF-8 with and
// without a mark, Windows-1252, pasted together from a Windows-1252 file (the
// first half of the lines) and a UTF-8 file with its mark (the rest), and
// UTF-8 with a split mark before every line. A Windows-1252 text of nothing but
// ASCII and trap pairs is valid UTF-8 byte for byte; a plain umlaut before a
// letter in each half of the lines ("Ömer") makes each half plainly no UTF-8.
inline std::vector<OutsideForm> outsideForms(const QStringList &lines, const QString &lineEnd = QStringLiteral("\r\n"))
{
    const auto text = [&](qsizetype from, qsizetype count) {
        QString joined;
        for (const QString &line : lines.mid(from, count))
            joined += line + lineEnd;
        return joined;
    };
    const QString all = text(0, -1);
    const qsizetype half = (lines.size() + 1) / 2;
    return {
        {"UTF-8 with a mark", kUtf8Mark + all.toUtf8()},
        {"UTF-8 without a mark", all.toUtf8()},
        {"Windows-1252", files::toWindows1252(all)},
        {"Windows-1252, then UTF-8 with a mark pasted behind",
         files::toWindows1252(text(0, half)) + kUtf8Mark + text(half, -1).toUtf8()},
        {"UTF-8 with a split mark before every line",
         [&] {
             QByteArray bytes;
             for (const QString &line : lines)
                 bytes += kSplitUtf8Mark + (line + lineEnd).toUtf8();
             return bytes;
         }()},
    };
}
