#pragma once

// Every error number the program raises or tells apart, each with its name. The
// numbers follow the classic run-time and database-engine numbering, because the
// windows' handlers compare them (3022 a duplicate, 3200 rows still refer ...).
// Throw AppError{err::X, ...}; never a bare number.
namespace err {

// Run-time errors
constexpr int InvalidProcedureCall = 5;   // invalid procedure call or argument
constexpr int Overflow = 6;               // a number does not fit its type
constexpr int SubscriptOutOfRange = 9;    // index outside a list
constexpr int TypeMismatch = 13;          // a text that is no number where one is needed
constexpr int FileNotFound = 53;          // a file to read does not exist
constexpr int DiskFull = 61;              // the disk holds no more data
constexpr int PathFileAccess = 75;        // a file could not be read, written, made or replaced
constexpr int PathNotFound = 76;          // the folder of a path does not exist
constexpr int ObjectNotSet = 91;          // no database open, no window list registered
constexpr int InvalidFileFormat = 321;    // the file is not one of this program's files
constexpr int InvalidPropertyValue = 380; // a control property set to a value it cannot take
constexpr int KeyAlreadyUsed = 457;       // a name given twice in a collection
constexpr int InvalidPicture = 481;       // a picture file that cannot be read
constexpr int PrinterError = 482;         // the printer refused the document

// Database engine
constexpr int Generic = 3000;               // any engine failure without a number of its own
constexpr int InvalidArgument = 3001;       // bad argument to a database call
constexpr int AlreadyExists = 3012;         // a stored query of that name exists already
constexpr int UpdateWithoutEdit = 3020;     // Update (or a field write) without AddNew or Edit
constexpr int NoCurrentRecord = 3021;       // reading or moving past EOF/BOF
constexpr int DuplicateKey = 3022;          // a unique index refused the row
constexpr int DatabaseFileNotFound = 3024;  // the database file does not exist
constexpr int NotUpdatable = 3027;          // the field or row set cannot be updated
constexpr int NotAValidPassword = 3031;     // wrong password, or the file is not a database
constexpr int NoTransaction = 3034;         // commit or rollback without a transaction
constexpr int DatabasePathNotFound = 3044;  // the folder of the database path does not exist
constexpr int FileInUse = 3045;             // another program is writing to the file
constexpr int DatabaseDamaged = 3049;       // the file fails the integrity check or cannot be read whole
constexpr int DatabaseReadOnly = 3051;      // the file or its folder may not be written
constexpr int TooFewParameters = 3061;      // a referenced parameter was left unset
constexpr int SyntaxError = 3075;           // the SQL text could not be prepared
constexpr int TableNotFound = 3078;         // the SQL names a table the file does not have
constexpr int FieldTooSmall = 3163;         // text longer than its field
constexpr int FieldNotUpdatable = 3164;     // a joined or computed field of a row set
constexpr int RecordDeleted = 3167;         // the current row was deleted
constexpr int RelatedRecordsExist = 3200;   // delete or key change refused: rows still refer to it
constexpr int RelatedRecordRequired = 3201; // the referred row does not exist
constexpr int DatabaseExists = 3204;        // a file exists at the path of a new database
constexpr int ItemNotFound = 3265;          // unknown field, query or parameter name
constexpr int FieldRequired = 3314;         // required field left empty (Null)
constexpr int ZeroLengthNotAllowed = 3315;  // empty text where the field refuses it
constexpr int ValidationRule = 3317;        // a rule of the program refused the row; the description says why
constexpr int FileTruncated = 3343;         // the database file is empty or shorter than its own pages
constexpr int NumericFieldOverflow = 3349;  // number outside its field's range
constexpr int ConversionError = 3421;       // value cannot be converted to the declared type

// Menu control
constexpr int BandNotFound = 35601; // no band of that name

} // namespace err
