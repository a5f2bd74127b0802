#include "platform/dao/errors.h"

namespace dao {

QString describeError(int number)
{
    using namespace err;
    switch (number) {
    case Overflow:
        return QStringLiteral("Überlauf");
    case InvalidArgument:
        return QStringLiteral("Ungültiges Argument.");
    case AlreadyExists:
        return QStringLiteral("Objekt existiert bereits.");
    case NoCurrentRecord:
        return QStringLiteral("Kein aktueller Datensatz.");
    case DuplicateKey:
        return QStringLiteral("Die Änderungen wurden nicht durchgeführt, weil sie zu doppelten Werten im Index, "
                              "Primärschlüssel oder in der Beziehung führen würden.");
    case DatabaseFileNotFound:
        return QStringLiteral("Datei nicht gefunden.");
    case NotAValidPassword:
        return QStringLiteral("Kein gültiges Kennwort.");
    case NoTransaction:
        return QStringLiteral("Commit oder Rollback ohne BeginTrans.");
    case DatabasePathNotFound:
        return QStringLiteral("Ungültiger Pfad.");
    case TooFewParameters:
        return QStringLiteral("Zu wenige Parameter.");
    case SyntaxError:
        return QStringLiteral("Syntaxfehler im Abfrageausdruck.");
    case TableNotFound:
        return QStringLiteral("Eingabetabelle oder -abfrage nicht gefunden.");
    case FieldTooSmall:
        return QStringLiteral("Das Feld ist zu klein für die Datenmenge, die Sie hinzufügen wollten.");
    case RelatedRecordsExist:
        return QStringLiteral("Der Datensatz kann nicht gelöscht oder geändert werden, da er in einer "
                              "Beziehung verwendet wird.");
    case RelatedRecordRequired:
        return QStringLiteral("Der Datensatz kann nicht hinzugefügt oder geändert werden, da ein "
                              "Datensatz in einer verknüpften Tabelle erforderlich ist.");
    case DatabaseExists:
        return QStringLiteral("Die Datenbank existiert bereits.");
    case ItemNotFound:
        return QStringLiteral("Element in dieser Auflistung nicht gefunden.");
    case FieldRequired:
        return QStringLiteral("Das Feld darf keinen Nullwert enthalten, da es erforderlich ist.");
    case ZeroLengthNotAllowed:
        return QStringLiteral("Das Feld darf keine leere Zeichenfolge sein.");
    case NumericFieldOverflow:
        return QStringLiteral("Numerischer Feldüberlauf.");
    case ConversionError:
        return QStringLiteral("Datentypkonvertierungsfehler.");
    default:
        return QStringLiteral("Datenbankfehler.");
    }
}

} // namespace dao
