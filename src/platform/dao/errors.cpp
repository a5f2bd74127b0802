/*
 * Turns database error numbers into German messages and throws them as AppError. A call to raise
 * goes through describeRefusal, which takes the plain text from describeError and works the
 * field's label into it when one is known. Labels come from one process-wide function that
 * setFieldLabels installs, so errors raised before that call name no field. The wording of
 * describeError and the text edits in describeRefusal depend on each other and have to change
 * together.
 */
#include "platform/dao/errors.h"

#include "platform/base/AppError.h"

namespace dao {

QString describeError(int number)
{
    using namespace err;
    // A number without a case of its own gets the general text under default, so the result is
    // never empty.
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
    case FileInUse:
        return QStringLiteral("Die Datenbank wird gerade von einem anderen Programm benutzt.");
    case DatabaseDamaged:
        return QStringLiteral("Die Datenbank ist beschädigt.");
    case DatabaseReadOnly:
        return QStringLiteral("Die Datenbank ist schreibgeschützt: Änderungen können nicht gespeichert werden.");
    case FileTruncated:
        return QStringLiteral("Die Datenbank ist leer oder unvollständig.");
    case InvalidFileFormat:
        return QStringLiteral("Die Datei ist keine Datenbank.");
    case DiskFull:
        return QStringLiteral("Der Datenträger ist voll.");
    default:
        return QStringLiteral("Datenbankfehler.");
    }
}

namespace {

// Being local to the function, the static is constructed on first use, so a caller running during
// static initialisation still finds a valid, empty function.
FieldLabels &installedLabels()
{
    static FieldLabels labels;
    return labels;
}

} // namespace

// Replaces the earlier function entirely; passing an empty one turns labels off again.
void setFieldLabels(FieldLabels labels)
{
    installedLabels() = std::move(labels);
}

QString describeRefusal(int number, const QString &tableField)
{
    const QString text = describeError(number);
    // The emptiness test must come before the call, because calling an empty std::function throws
    // std::bad_function_call and would hide the database error being described.
    const QString label = tableField.isEmpty() || !installedLabels() ? QString() : installedLabels()(tableField);
    if (label.isEmpty())
        return text;
    const QString named = QStringLiteral("\"%1\"").arg(label);
    using namespace err;
    switch (number) {
    // These three texts start with "Das Feld", and the label goes right behind it. If
    // describeError words one of them differently, the replacement finds nothing and the message
    // silently loses the field name.
    case FieldRequired:
    case ZeroLengthNotAllowed:
    case FieldTooSmall:
        return QString(text).replace(QStringLiteral("Das Feld"), QStringLiteral("Das Feld ") + named);
    // These texts end in a full stop, which chopped(1) removes so the sentence can go on:
    // "Numerischer Feldüberlauf." becomes "Numerischer Feldüberlauf im Feld "Preis"."
    case NumericFieldOverflow:
    case ConversionError:
        return text.chopped(1) + QStringLiteral(" im Feld ") + named + QLatin1Char('.');
    default:
        return text + QStringLiteral(" (Feld ") + named + QLatin1Char(')');
    }
}

void raise(int number, const QString &detail, const QString &field)
{
    // The label appears only in the message; the exception carries the field name as it was passed
    // in.
    throw AppError(number, QStringLiteral("DAO"), describeRefusal(number, field), detail, field);
}

} // namespace dao
