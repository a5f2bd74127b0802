#pragma once

#include <QString>

// The press lists: the results of one race as fixed-width text files.

// The file a press-list option presets: the user's documents folder and
// "Presseliste (Altersklasse).txt" (option 3, by age class), "Presseliste
// (gesamt).txt" (0), "Presseliste (männlich).txt" (1), "Presseliste
// (weiblich).txt" (2).
QString pressListFileName(int option);
