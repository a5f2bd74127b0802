#pragma once

#include "platform/dao/dao.h"

#include <QString>
#include <QStringList>
#include <vector>

// The tables, indexes and relations of a database file, described once. The
// engine's rules for each field (Required, zero-length texts, text length,
// number ranges) are written into the file as constraints, so that every writer
// is held to them:
// - Required            -> NOT NULL                       (3314)
// - no zero-length text -> CHECK "zls:Table.Field"        (3315)
// - text length         -> CHECK "len:Table.Field"        (3163)
// - Byte/Integer/Long   -> CHECK "rng:Table.Field"        (3349)
// - relation "R/nn"     -> FOREIGN KEY, no cascade        (3200/3201)
// Yes/No fields take -1 for any value but 0, whole-number fields round a
// fraction half to even (triggers named "jet:Table.Field:i/u").
namespace schema {

struct FieldDef {
    QString name;
    dao::FieldType type = dao::FieldType::Long;
    int size = 0; // Text: length in characters
    bool required = false;
    bool allowZeroLength = false;
    bool defaultZero = false; // default value "0"
    bool autoIncrement = false;
};

struct IndexDef {
    QString name;
    QStringList fields;
    bool primary = false;
    bool unique = false;
};

struct TableDef {
    QString name;
    std::vector<FieldDef> fields;
    std::vector<IndexDef> indexes;
};

struct RelationDef {
    QString name; // "R/nn"
    QString primaryTable;
    QString foreignTable;
    QString field; // same name on both sides
};

// The 19 tables of a new file, in creation order.
const std::vector<TableDef> &tables();
// The 16 relations, in creation order.
const std::vector<RelationDef> &relations();
const TableDef *findTable(const QString &name); // case-insensitive; nullptr when unknown
// The field "Table.Field" as a file holds it after the upgrade: a field of the
// tables above or one the upgrade adds (case-insensitive); nullptr when unknown.
const FieldDef *findField(const QString &tableField);

// Creates one table with its indexes and triggers (relations whose foreign side
// it is are part of the table). Throws AppError.
void createTable(dao::Database &db, const TableDef &table);
// Records the relations in the file's relation list (MSysRelationships).
void createRelations(dao::Database &db);

// SQL for one field as a column definition (also for ALTER TABLE ... ADD COLUMN).
QString columnSql(const QString &table, const FieldDef &field);
// Statements that add a field to an existing table: the column and its triggers.
QStringList addFieldSql(const QString &table, const FieldDef &field);

} // namespace schema
