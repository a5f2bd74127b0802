#pragma once

#include <QString>

// The settings of section LastUser that every layer reads, each read in one
// place with its common default: the current event, the scoring basis, the
// resolutions, the organiser and the split-time count. Windows that edit these
// keys (the basic settings dialog) write them under the key names below.

inline const QString kLastUserSection = QStringLiteral("LastUser");
inline const QString kCurrentEventKeyName = QStringLiteral("Default VA");
inline const QString kScoringBasisKeyName = QStringLiteral("Wertungsmodus");
inline const QString kResolutionKeyName = QStringLiteral("Auflösung"); // in LastUser and in Listendruck
inline const QString kOrganiserKeyName = QStringLiteral("Veranstalter");
inline const QString kSplitCountKeyName = QStringLiteral("AnzZZ");
inline const QString kSeriesDatabaseKeyName = QStringLiteral("Datenbank Serienwertung");

// "Default VA" as stored; absent gives defaultValue.
QString currentEventText(const QString &defaultValue = QStringLiteral("0"));
// The current event's key; 0 when none is set or the text is no number.
qint32 currentEventKey();
void saveCurrentEvent(qint32 eventKey);

// "Wertungsmodus": "1" ranks by gross time (the default), "2" by net time.
QString scoringBasisSetting();

// "Auflösung" of LastUser (deciding ties) and of Listendruck (time texts in
// lists); "" when absent.
QString rankingResolutionCode();
QString listResolutionCode();

// "Veranstalter": the organiser's club name; "" when none is set.
QString organiserSetting();

// "AnzZZ": split times per entry that are shown, printed and exported, read as
// its leading number; no number or a negative one counts as 0. AppError Overflow
// beyond 32 bits.
int splitTimeCount();

// "Datenbank Serienwertung": the path of the companion series-ranking
// program's database; absent gives "Serienwertung.mdb" in the program folder.
QString seriesDatabasePath();
