#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

// The one reading of text from outside (registration files, the text import,
// time files, the stopwatch's log, the events upload, predefinition files,
// help texts, the update list, the grid export's template, portal replies).
// The code is decided for the whole text, never byte by byte: a Windows-1252
// "ß" before a no-break space or a "“" would otherwise read as one UTF-8
// letter. The byte-order marks (EF BB BF) go first, until none is left (a
// mark that closes up around another goes too); each part is then read as
// UTF-8 when it is valid UTF-8 throughout, else as Windows-1252 throughout. A
// part is the whole text or, for a file pasted together, each stretch a
// dropped mark begins. Decode a file whole before splitting it into lines:
// line ends read alike in both codes.
QString decodeOutsideText(QByteArrayView bytes);

// The same reading for a file whose lines a reader turns into bytes of its
// own first (the CSV reader's "%xx" escapes): the lines are decided together
// as one file, marks dropped within each line; the text of each line.
QStringList decodeOutsideLines(const QList<QByteArray> &lines);
