#pragma once

#include <QString>

// The password that guards the uploads to the portal. Only a salted hash of it
// is kept, in the setting "PasswortHash" of the online window's section.
inline const QString kPasswordHashKeyName = QStringLiteral("PasswortHash");

// The protected-function prompt: true when the guarded function may go on.
// Test mode asks nothing. With a password set it asks for it in a box that
// hides what is typed ("Geschützte Funktion"); a wrong or empty answer and
// Cancel end the function without a message. Without one the user sets it
// first: asked twice, stored only when both answers agree.
bool askProtectedFunctionPassword();

// The stored form of a password: "pbkdf2-sha256$<rounds>$<salt>$<hash>", the
// salt fresh for every call, salt and hash in Base64.
QString portalPasswordHash(const QString &password);
// True when the password gives the stored hash; false for a hash in another form.
bool portalPasswordMatches(const QString &password, const QString &stored);
