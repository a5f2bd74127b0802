/*
 * Lets a guarded function go on once its password has been given. The prompt looks at the stored
 * text first: when there is none, the user sets a password, and a successful save lets the
 * function go on without asking again. Otherwise the answer is derived anew with the stored salt
 * and round count, and the results are compared. Hashing and checking share one derivation, so a
 * change to it affects both.
 */
#include "online/portalpassword.h"

#include "core/programfolder.h"
#include "gui/usermessages.h"
#include "online/portal.h"
#include "platform/base/settings.h"
#include "platform/base/ui.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

namespace {

const QString kTitle = QStringLiteral("Geschützte Funktion");
const QString kScheme = QStringLiteral("pbkdf2-sha256");
// Written into each new hash, so changing it leaves stored hashes valid: they are checked with
// their own count.
constexpr int kRounds = 60000;
constexpr int kSaltBytes = 16;
// Not part of the stored text: with another length here, the hashes already stored would fail the
// size check.
constexpr int kHashBytes = 32;

QByteArray derive(const QString &password, const QByteArray &salt, int rounds)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt, rounds, kHashBytes);
}

// Compares without stopping at the first difference.
bool sameBytes(const QByteArray &a, const QByteArray &b)
{
    // Also keeps b.at(i) within range in the loop.
    if (a.size() != b.size())
        return false;
    // Collects differing bits and never clears one: 0x41 against 0x43 leaves 0x02, whatever
    // follows.
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a.at(i) ^ b.at(i));
    return difference == 0;
}

// Sets the first password; false when the user cancels, the answers differ or
// the settings file does not take it (said with the reason).
bool setNewPassword()
{
    const std::optional<QString> first =
        ui::services().passwordBox(QStringLiteral("Für die geschützten Funktionen ist noch kein Passwort vergeben.\r"
                                                  "Bitte geben Sie ein neues Passwort ein!"),
                                   kTitle);
    if (!first || first->isEmpty())
        return false;
    const std::optional<QString> second =
        ui::services().passwordBox(QStringLiteral("Bitte geben Sie das neue Passwort noch einmal ein!"), kTitle);
    // Only Cancel ends silently here; an empty second answer differs from the first and gets the
    // message below.
    if (!second)
        return false;
    if (*second != *first) {
        ui::MsgBox(QStringLiteral("Die beiden Eingaben stimmen nicht überein. Das Passwort wurde nicht gespeichert!"),
                   ui::OkOnly | ui::Exclamation, kTitle);
        return false;
    }
    // The password guards every later upload: it counts once the settings
    // file holds it, else the next function would ask for a new one.
    settings::CheckedWrites writes;
    writes.save({{kOnlineSection, kPasswordHashKeyName, portalPasswordHash(*first)}});
    return settingsSaved(writes, QStringLiteral("Das Passwort wurde nicht gespeichert!"), kTitle);
}

} // namespace

QString portalPasswordHash(const QString &password)
{
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    QRandomGenerator::system()->generate(salt.begin(), salt.end());
    // Base64 has no '$', so the text splits back into these four parts.
    return QStringList{kScheme, QString::number(kRounds), QString::fromLatin1(salt.toBase64()),
                       QString::fromLatin1(derive(password, salt, kRounds).toBase64())}
        .join(u'$');
}

bool portalPasswordMatches(const QString &password, const QString &stored)
{
    const QStringList parts = stored.trimmed().split(u'$');
    if (parts.size() != 4 || parts.at(0) != kScheme)
        return false;
    bool isNumber = false;
    const int rounds = parts.at(1).toInt(&isNumber);
    const QByteArray salt = QByteArray::fromBase64(parts.at(2).toLatin1());
    const QByteArray hash = QByteArray::fromBase64(parts.at(3).toLatin1());
    // fromBase64 skips invalid characters by default, so damaged text shows only as a wrong length
    // or a failed comparison.
    if (!isNumber || rounds < 1 || salt.isEmpty() || hash.size() != kHashBytes)
        return false;
    return sameBytes(derive(password, salt, rounds), hash);
}

bool askProtectedFunctionPassword()
{
    if (testMode())
        return true;
    const QString stored = appSetting(kOnlineSection, kPasswordHashKeyName).trimmed();
    // Text in a wrong form does not count as unset: the user is asked, and no answer matches.
    if (stored.isEmpty())
        return setNewPassword();
    const std::optional<QString> answer =
        ui::services().passwordBox(QStringLiteral("Bitte geben Sie ihr Passwort ein!"), kTitle);
    return answer && !answer->isEmpty() && portalPasswordMatches(*answer, stored);
}
