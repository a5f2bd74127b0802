#pragma once

#include <QString>

// The engine error numbers this program reproduces. Callers tell refusals apart
// by these numbers, so each is defined here and nowhere else.
namespace dao::err {

constexpr int Overflow = 6;                 // a value does not fit the declared parameter type
constexpr int Generic = 3000;               // any engine failure without a number of its own
constexpr int InvalidArgument = 3001;       // bad argument to a database call
constexpr int AlreadyExists = 3012;         // a stored query of that name exists already
constexpr int NoCurrentRecord = 3021;       // reading or moving past EOF/BOF
constexpr int DuplicateKey = 3022;          // a unique index refused the row
constexpr int FileNotFound = 3024;          // the database file does not exist
constexpr int NotAValidPassword = 3031;     // wrong password, or the file is not a database
constexpr int NoTransaction = 3034;         // commit or rollback without a transaction
constexpr int PathNotFound = 3044;          // the folder of the path does not exist
constexpr int TooFewParameters = 3061;      // a referenced parameter was left unset
constexpr int FieldTooSmall = 3163;         // text longer than its field
constexpr int RelatedRecordsExist = 3200;   // delete or key change refused: rows still refer to it
constexpr int RelatedRecordRequired = 3201; // the referred row does not exist
constexpr int DatabaseExists = 3204;        // a file exists at the path of a new database
constexpr int ItemNotFound = 3265;          // unknown field, query or parameter name
constexpr int FieldRequired = 3314;         // required field left empty (Null)
constexpr int ZeroLengthNotAllowed = 3315;  // empty text where the field refuses it
constexpr int NumericFieldOverflow = 3349;  // number outside its field's range
constexpr int ConversionError = 3421;       // value cannot be converted to the declared type
constexpr int SyntaxError = 3075;           // the SQL text could not be prepared
constexpr int TableNotFound = 3078;         // the SQL names a table the file does not have

// The engine's text for a number (without detail).
QString describe(int number);

} // namespace dao::err
