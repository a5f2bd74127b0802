#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

// The one reading of text from outside (registration files, the text import,
// time files, the stopwatch's log, the events upload, predefinition files,
// help texts, the update list, the grid export's template, portal replies).
// The byte-order marks (EF BB BF) go first, until none is left (a mark that
// closes up around another goes too); each dropped mark begins a part, which
// is decided on its own. Within a part each line (CR LF, LF or a lone CR end
// one; they read alike in both codes) is read in one code, never byte by byte,
// weighed by what its letters would be in UTF-8, the first rule that holds:
// 1. UTF-8 holding a byte Windows-1252 leaves undefined (81, 8D, 8F, 90, 9D):
//    UTF-8, since no Windows-1252 text holds one ("א" alone is D7 90);
// 2. not UTF-8, or a C1 control (U+0080-U+009F): Windows-1252;
// 3. a letter beyond ASCII but U+0100-U+013F that no Windows-1252 name is
//    byte for byte: UTF-8 (umlauts, accents, typographic quotes, the euro,
//    Greek, Cyrillic, words of other scripts);
// 4. letters of U+0340-U+037F or U+0530-U+07FF each standing alone:
//    Windows-1252 ("Í", "Ö", "Ü" or "ß" before a byte 80-BF: "MÍŠEK",
//    "Groß" before a no-break space; real text of those comes in words);
// 5. a letter of U+0100-U+013F, a Windows-1252 "Ä" before a byte 80-BF, which
//    no name holds but before a no-break space or a soft hyphen: UTF-8 when
//    it is a letter names are written in, and no small one before a capital
//    ("Marić", "Sarı", "Ēriks", "MARIĆ"; not "KRÄ´S" or "BÄ™SPORT", whose
//    UTF-8 is "KRĴS", "BęSPORT");
// 6. else: the code of the nearest line of its part that is decided (the one
//    before first), else UTF-8.
// A part whose lines differ is a file pasted together without a mark: each
// line reads in its own code. Decode a file whole before splitting it into
// lines.
QString decodeOutsideText(QByteArrayView bytes);

// The same reading for a file whose lines a reader turns into bytes of its
// own first (the CSV reader's "%xx" escapes): the lines read as the file they
// make together, marks dropped within each line; the text of each line.
QStringList decodeOutsideLines(const QList<QByteArray> &lines);

// The bytes without their byte-order marks, dropped as the reading above
// drops them: until none is left. For a reader that takes a line's own bytes.
QByteArray withoutByteOrderMarks(QByteArrayView bytes);
