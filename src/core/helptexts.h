#pragma once

#include "core/logsink.h"

#include <QString>
#include <vector>

// The short help texts of the windows, numbered topics of the file "Hilfe.txt" in
// the program folder. The table is loaded once at start-up and read-only after.
struct HelpTopic {
    int number = 0;
    QString text; // the topic's lines, each followed by CR LF
};

// Loads "Hilfe.txt" of the program folder. A missing file is reported once
// ("Hilfe.txt nicht gefunden!") and leaves the table empty.
void HLP_LoadHilfe(LogSink &report = userMessages());
// Loads the topics of the file at path; what the file format says is in the .cpp.
void loadHelpFile(const QString &path);

// The text of the first topic with that number, or "Keine Hilfe vorhanden!".
// Throws AppError when the table is empty or the value is not a whole number;
// the info panel then keeps its text.
QString HLP_GetHilfeText(int topic);
QString HLP_GetHilfeText(const QString &topic);

// The loaded topics in file order.
const std::vector<HelpTopic> &helpTopics();
