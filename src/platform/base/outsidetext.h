#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// The one reading of text from outside files (registration files, the text
// import, time files, the stopwatch's log, the events upload, predefinition
// files, help texts, the update list, the grid export's template): every valid
// UTF-8 sequence is read as UTF-8 and every other byte as Windows-1252, so a
// file saved in either code, or pasted together from both, reads right
// whatever mark stands before it. A byte-order mark is no text: it is dropped
// wherever it stands (the start of the file, of a pasted second file, inside a
// field). A file read line by line may be decoded a line at a time: no UTF-8
// sequence holds a CR or a LF.
QString decodeOutsideText(QByteArrayView bytes);

// U+FEFF is no part of a name or any other text from outside (portal replies
// included): the text without it, wherever it stands.
QString withoutByteOrderMarks(QString text);

// The bytes without the UTF-8 form of U+FEFF (EF BB BF), wherever it stands:
// for a text read in Windows-1252 (a server's reply), where those bytes would
// become "ï»¿" in front of whatever follows them.
QByteArray withoutUtf8ByteOrderMarks(QByteArray bytes);
