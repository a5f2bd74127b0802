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
// weighed by what its letters would be in UTF-8:
// - UTF-8 holding a byte Windows-1252 leaves undefined (81, 8D, 8F, 90, 9D):
//   UTF-8, since no Windows-1252 text holds one ("א" alone is D7 90);
// - else not UTF-8, or a C1 control (U+0080-U+009F), or letters of
//   U+0530-U+07FF each standing alone and nothing else beyond ASCII but U+0100-U+013F:
//   Windows-1252. A Windows-1252 "ß", "Ö" or "Ü" before a no-break space, a
//   quote or a dash is such a letter byte for byte; real Hebrew, Arabic or
//   Armenian comes in words;
// - nothing beyond ASCII but U+0100-U+013F: the code of the nearest line of
//   its part that is decided (the one before first), else UTF-8. Letters as
//   Polish "ą", Czech "ě" or Turkish "ı" are these bytes, and so is a
//   Windows-1252 "Ä" before a quote or a dash ("č", C4 8D, is decided above).
//   A letter whose Windows-1252 reading puts "Ä" before a capital or before a
//   punctuation mark or symbol inside a word ("ÄŒapek", "DÄ…browski",
//   "DoÄŸan"), which no name has, counts as one of the next rule;
// - anything else: UTF-8 (umlauts, accents, typographic quotes and dashes,
//   the euro, Greek, Cyrillic, words of other scripts).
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
