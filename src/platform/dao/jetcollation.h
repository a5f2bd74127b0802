#pragma once

#include <QString>
#include <string_view>

struct sqlite3;

// Text comparison as the program's engine does it: case-insensitive (umlauts
// included), German order (ä sorts with a, ß as ss), an accented letter after
// its base letter when the texts are otherwise equal.
namespace dao::jet {

int compare(std::string_view a, std::string_view b); // UTF-8 texts
int compare(const QString &a, const QString &b);
// Jet wildcards: "*" any text, "?" one character, "#" one digit, "[abc]", "[!a-z]".
bool like(const QString &value, const QString &pattern);

// Registers collation JET, jet_like() and the conversion helpers used by the
// file's triggers on a connection.
void registerFunctions(sqlite3 *db);

} // namespace dao::jet
