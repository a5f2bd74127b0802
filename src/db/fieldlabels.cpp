/*
 * Turns a database field name into the word shown to the user. fieldLabel asks the fixed table
 * first for the name with its table, then for the field alone, and only then derives a word from
 * the name itself. The order lets one short row serve a key field wherever it occurs, while a
 * longer row can still give one table its own wording. installFieldLabels hands the same function
 * to the database layer; direct callers such as fieldFault get their labels without it.
 */
#include "db/fieldlabels.h"

#include "platform/dao/errors.h"

#include <QHash>

namespace {

// Fields whose name alone says something else or nothing to the user.
const QHash<QString, QString> &labels()
{
    // Built on the first call and kept until the program ends. The language runs this
    // initialisation once even when several threads arrive together, and nothing changes the table
    // afterwards.
    static const QHash<QString, QString> table = [] {
        // Keys must be in lower case, because fieldLabel lowers the name before it looks; a key
        // with a capital would not be found. A row with a table counts only when the caller passes
        // the table too: "WT_StartNr" alone misses "wertung.wt_startnr" and becomes "StartNr".
        const std::pair<const char *, const char *> rows[] = {
            // keys that name the row they refer to
            {"va_ref", "Veranstaltung"},
            {"la_ref", "Lauf"},
            {"kl_ref", "Altersklasse"},
            {"di_ref", "Disziplin"},
            {"ve_ref", "Verein"},
            {"tn_ref", "Teilnehmer"},
            {"wt_ref", "Wertung"},
            {"uk_ref", "Urkunde"},
            {"lb_ref", "Label"},
            {"ma_ref", "Mannschaft"},
            // Verein
            {"verein.ve_nummer", "Vereinsnummer"},
            {"verein.ve_name", "Vereinsname"},
            {"verein.ve_plz", "PLZ"},
            {"verein.ve_tel", "Telefon"},
            {"verein.ve_email", "E-Mail"},
            {"verein.ve_http", "Homepage"},
            // Urkunde
            {"urkunde.uk_orientation", "Ausrichtung"},
            {"urkunde.uk_blockverschiebungx", "Blockverschiebung X"},
            {"urkunde.uk_blockverschiebungy", "Blockverschiebung Y"},
            // Veranstaltung
            {"veranstaltung.va_name", "Veranstaltung"},
            // Anmeldung
            {"anmeldung.am_startpassnr", "Startpass-Nr."},
            {"anmeldung.am_email", "E-Mail"},
            // Mannschaften
            {"mannschaften.ma_altersklassen", "Altersklassen"},
            {"mannschaften.ma_anzteilnehmer", "Anzahl der Teilnehmer"},
            {"mannschaften.ma_sortindex", "Sortierreihenfolge"},
            {"mannschaften.ma_meisterzeit", "Meisterzeit"},
            // Lauf
            {"lauf.la_name", "Lauf"},
            {"lauf.la_autostartnr", "automatische Startnummer"},
            {"lauf.la_nkg_von", "Startnummern von"},
            {"lauf.la_nkg_bis", "Startnummern bis"},
            // Altersklasse
            {"altersklasse.kl_sortindex", "Sortierreihenfolge"},
            {"altersklasse.kl_kz", "Kurz"},
            {"altersklasse.kl_jgvon", "Jahrgang von"},
            {"altersklasse.kl_jgbis", "Jahrgang bis"},
            {"altersklasse.kl_sonderkz", "Sonderwertung"},
            {"altersklasse.kl_meisterzeit", "Meisterzeit"},
            // Disziplin
            {"disziplin.di_kz", "Kurz"},
            {"disziplin.di_besch", "Beschreibung"},
            // Label and Labelzeilen, in the label designer's words
            {"label.lb_besch", "Beschreibung"},
            {"label.lb_hintergrund", "Hintergrundbild"},
            {"labelzeilen.lbz_dbfield", "Feld der Datenbank"},
            {"labelzeilen.lbz_fontname", "Schrift"},
            {"labelzeilen.lbz_defaulttext", "Text"},
            // Teilnehmer: TN_Vorname holds the surname
            {"teilnehmer.tn_vorname", "Name"},
            {"teilnehmer.tn_zuname", "Vorname"},
            {"teilnehmer.tn_plz", "PLZ"},
            {"teilnehmer.tn_tel", "Telefon"},
            {"teilnehmer.tn_startpassnr", "Startpass-Nr."},
            // Wertung
            {"wertung.wt_startnr", "Startnummer"},
            {"wertung.wt_millsek", "Zeit"},
            {"wertung.wt_sekunden", "Zeit"},
            {"wertung.wt_portobezahlt", "Porto bezahlt"},
            {"wertung.wt_attribext", "Staffelattribut"},
            {"wertung.wt_sonderkz", "Sonderwertung"},
            {"wertung.wt_millseknetto", "Nettozeit"},
            {"wertung.wt_sekundennetto", "Nettozeit"},
            {"wertung.wt_zeitnetto", "Nettozeit"},
            // Landesverband
            {"landesverband.lva_kz", "Kurz"},
            // Urkundezeilen and Labelzeilen
            {"urkundezeilen.ukz_dbfield", "Datenbankfeld"},
            {"urkundezeilen.ukz_fontname", "Schriftart"},
            {"urkundezeilen.ukz_fontbold", "Fett"},
            {"urkundezeilen.ukz_fontsize", "Schriftgröße"},
            {"urkundezeilen.ukz_farbe", "Farbe"},
            {"urkundezeilen.ukz_xpos", "X-Position"},
            {"urkundezeilen.ukz_ypos", "Y-Position"},
            {"urkundezeilen.ukz_defaulttext", "Text"},
            {"labelzeilen.lbz_dbfield", "Datenbankfeld"},
            {"labelzeilen.lbz_fontname", "Schriftart"},
            {"labelzeilen.lbz_fontbold", "Fett"},
            {"labelzeilen.lbz_fontsize", "Schriftgröße"},
            {"labelzeilen.lbz_xpos", "X-Position"},
            {"labelzeilen.lbz_ypos", "Y-Position"},
            {"labelzeilen.lbz_defaulttext", "Text"},
            // Label
            {"label.lb_besch", "Beschreibung"},
            {"label.lb_orient", "Ausrichtung"},
            {"label.lb_verschrechts", "Verschiebung nach rechts"},
            {"label.lb_verschunten", "Verschiebung nach unten"},
            {"label.lb_anzhorizontal", "Anzahl horizontal"},
            {"label.lb_anzvertikal", "Anzahl vertikal"},
            // VAZusatz
            {"vazusatz.vaz_printheadertext", "Text Kopfzeile"},
            {"vazusatz.vaz_printheaderbitmap", "Bitmap Kopfzeile"},
            {"vazusatz.vaz_printfootertext", "Text Fußzeile"},
            {"vazusatz.vaz_printfooterbitmap", "Bitmap Fußzeile"},
            // Chip, Zwischenzeit, Urkundefeld
            {"chip.ch_chipnummer", "Chipnummer"},
            {"zwischenzeit.zz_millsek", "Zwischenzeit"},
            {"urkundefeld.ukf_name", "Feldname"},
            {"urkundefeld.ukf_text", "Text"},
        };
        QHash<QString, QString> map;
        // insert replaces an earlier value of the same key, so where a field is listed twice the
        // lower row counts: "labelzeilen.lbz_fontname" reads "Schriftart". The labels hold
        // umlauts, hence the conversion from UTF-8.
        for (const auto &[field, label] : rows)
            map.insert(QString::fromUtf8(field), QString::fromUtf8(label));
        return map;
    }();
    return table;
}

} // namespace

QString fieldLabel(const QString &tableField)
{
    const QString key = tableField.trimmed().toLower();
    if (key.isEmpty())
        return {};
    // Section -1 is the part after the last dot, or the whole name when it has none.
    const QString field = key.section(QLatin1Char('.'), -1);
    // "Wertung.KL_Ref" has no row of its own, so the second look-up finds "kl_ref" and gives
    // "Altersklasse". labels() returns a reference to the one table; iterators from separate calls
    // can be compared only because of that.
    auto it = labels().constFind(key);
    if (it == labels().constEnd())
        it = labels().constFind(field);
    if (it != labels().constEnd())
        return *it;
    // The rest of the name after its prefix is a German word of the program
    // (MA_Beschreibung, VA_Ort); the stored spelling keeps its capitals.
    const QString stored = tableField.trimmed().section(QLatin1Char('.'), -1);
    // Only the first underscore ends the prefix; later ones become blanks, so "AB_Ort_Alt" gives
    // "Ort Alt". A name without an underscore is its own label.
    const qsizetype underscore = stored.indexOf(QLatin1Char('_'));
    return underscore < 0 ? stored : stored.mid(underscore + 1).replace(QLatin1Char('_'), QLatin1Char(' '));
}

void installFieldLabels()
{
    // The same function pointer is passed each time, so a repeated call changes nothing. The table
    // itself is not built until a label is asked for.
    dao::setFieldLabels(&fieldLabel);
}
