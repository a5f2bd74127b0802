#pragma once

#include <QString>

// The settings sections of the HTML and CSV list files, each key named once,
// in the way core/lastuser.h does it for LastUser. The basic-settings dialog
// writes both sections; the print window reads whether and with what a written
// file is shown; the HTML page writer and the CSV file writer read the rest.

inline const QString kHtmlListsSection = QStringLiteral("HTML Listen");
inline const QString kCsvListsSection = QStringLiteral("CSV Listen");

// Keys of both sections: open a written file afterwards, and in which program.
inline const QString kShowFileKeyName = QStringLiteral("Anzeigen");
inline const QString kViewerKeyName = QStringLiteral("Anzeigeprog");

// "HTML Listen": the four colours of a page, each the decimal text of a colour
// number with red in the low byte, and the two layout options.
inline const QString kPageColourKeyName = QStringLiteral("Dokument");
inline const QString kTextColourKeyName = QStringLiteral("Text");
inline const QString kTableColourKeyName = QStringLiteral("Tabelle");
inline const QString kTableHeadColourKeyName = QStringLiteral("Tabellenheader");
inline const QString kStyleSheetKeyName = QStringLiteral("LayoutStyleSheet");
inline const QString kStandardLayoutKeyName = QStringLiteral("LayoutStyleStandart");

// "CSV Listen": the text between two cells and the heading line.
inline const QString kFieldSeparatorKeyName = QStringLiteral("FieldSep");
inline const QString kHeadingKeyName = QStringLiteral("Header");

// "Anzeigen" of the section: open a written file afterwards; off when absent.
bool showListFileSetting(const QString &section);
// "Anzeigeprog" of the section as stored: the viewer program; "" when absent.
QString listFileViewerSetting(const QString &section);

// The colour of "HTML Listen" an absent key gives, as the basic-settings dialog
// shows it and the page writer writes it: text 0 (black), page 12362580,
// table heading 12632319, table 11976544.
qint32 htmlColourDefault(const QString &key);
// A colour of "HTML Listen" as the page writer reads it: the stored whole
// number, or the key's default (htmlColourDefault) when the key is absent, the
// text is no whole number or the number lies outside 0..16777215 (a page
// colour must have six digits).
qint32 htmlColourSetting(const QString &key);
// The style sheet a page links by this bare name when "LayoutStyleSheet" is
// on; the program folder ships one, and the page writer copies it beside a page.
inline const QString kStyleSheetFileName = QStringLiteral("Classic.css");
// "LayoutStyleSheet": link the style sheet Classic.css; off when absent.
bool htmlStyleSheetSetting();
// "LayoutStyleStandart": the standard layout chosen; on when absent.
bool htmlStandardLayoutSetting();

// "FieldSep": used exactly as stored (any length, blanks kept); ";" when absent.
QString csvFieldSeparatorSetting();
// "Header": a heading line in each file; off when absent.
bool csvHeadingSetting();
