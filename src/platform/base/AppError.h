#pragma once

#include "platform/base/errors.h"

#include <QString>
#include <exception>
#include <string>

// The one error type of the program: what the engine or a routine "raises".
// number follows the engine's numbering where one exists (3021, 3022 ...).
// description is what the user reads, always German; detail holds what only the
// error report file shows (the engine's own text, the failing statement); field
// names the "Table.Field" whose value was refused, when one was.
struct AppError : std::exception {
    int number = 0;
    QString source;
    QString description;
    QString detail;
    QString field;

    AppError() = default;
    AppError(int number, QString source, QString description, QString detail = QString(), QString field = QString())
        : number(number), source(std::move(source)), description(std::move(description)), detail(std::move(detail)),
          field(std::move(field)),
          m_what(QStringLiteral("%1 (%2): %3").arg(number).arg(this->source, this->description).toStdString())
    {
    }

    const char *what() const noexcept override { return m_what.c_str(); }

private:
    std::string m_what;
};
