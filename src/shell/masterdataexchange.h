#pragma once

#include "core/logsink.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

// The master-data exchange files: "Teilnehmer.exp" (every participant with the
// data of its club) and "Vereine.exp" (every club alone) carry participants and
// clubs from one database file to another. Each is the compressed form of a
// stream of fixed records of 1186 bytes, without header or trailer.

// One record of the stream: the participant part, then the club part. In
// "Vereine.exp" the participant part is the fixed placeholder (surname "-").
struct StammdatenSatz {
    static constexpr int Size = 1186;

    QString TN_Vorname; // surname
    QString TN_Zuname;  // first name
    QString TN_Geschlecht;
    qint32 TN_Jahrgang = 0;
    QString TN_Straße;
    QString TN_Plz;
    QString TN_Ort;
    QString TN_Tel;
    QString TN_StartpassNr;
    QString TN_Zusatzinfo;

    qint32 VE_Nummer = 0;
    QString VE_Name;
    QString VE_Landesverbände;
    QString VE_Ansprechpartner;
    QString VE_Straße;
    QString VE_Plz;
    QString VE_Ort;
    QString VE_Tel;
    QString VE_Fax;
    QString VE_EMail;
    QString VE_Http;

    // The 1186 bytes: signed 32-bit integers least significant byte first, texts
    // in Windows-1252 left-aligned, blank-padded and cut to their field (a
    // character it lacks as "?": the export leaves such a record out).
    QByteArray toBytes() const;
    // Reads a record from Size bytes; every text comes back trimmed of the blanks
    // that pad its field.
    static StammdatenSatz fromBytes(const char *data);

    // The placeholder participant part of a club-only record: texts "-", birth
    // year 0, start pass "0".
    void setClubOnly();
    // A record whose surname is "-" carries a club only.
    bool isClubOnly() const;
};

enum class ExchangeKind { Teilnehmer, Vereine };

// "Teilnehmer.exp" or "Vereine.exp".
QString exchangeFileName(ExchangeKind kind);
// The exchange file in a folder.
QString exchangeFilePath(const QString &folder, ExchangeKind kind);
// The folder preset when the settings name none: the user's documents folder.
QString defaultExchangeFolder();

// Compresses a stream into the exchange file; the result code, 0 on success.
using StreamCompressor = std::function<qint32(const QString &stream, const QString &target)>;

// Writes the exchange file of that kind into the folder from the open database
// and returns the log lines. An existing file is replaced only after the
// question was answered Yes and the whole stream was written and compressed;
// otherwise it stays as it was. A record with a text Windows-1252 lacks is
// left out (written with "?" it would load as another name) and gets a "-E-"
// line naming it, the characters and their fields; the closing line of such an
// export counts the records read, exported and left out and is no success.
// counter gets the records still to write before each record (the row count
// down to 1), and last the records the file holds (0 when none was written).
QStringList exportMasterData(ExchangeKind kind, const QString &folder, const std::function<void(int)> &counter,
                             const StreamCompressor &compress = {});

// Reads the exchange file of that kind from the folder and adds the clubs and
// participants the open database lacks, all in one transaction. Each record's
// fields are checked before anything of it is stored; a record refused (by the
// checks or by the database) gets one "-E-" line in log naming it and what was
// wrong, books nothing of itself, and the import goes on without a dialog. The
// closing line counts the records read, booked and refused; only an import
// without refusals and failures closes "erfolgreich". A file that is no
// exchange file or is damaged is refused whole, as is the whole import when the
// database itself fails (in use, full). A missing file is said in a message box
// and logs nothing: the answer is false then. counter gets the records read so
// far (0 first).
bool importMasterData(ExchangeKind kind, const QString &folder, const std::function<void(int)> &counter, LogSink &log);
