#pragma once

#include "platform/base/errors.h"

#include <QString>
#include <exception>
#include <string>

// The one error type of the program: what the engine or a routine "raises".
// number follows the engine's numbering where one exists (3021, 3022 ...).
struct AppError : std::exception {
    int number = 0;
    QString source;
    QString description;

    AppError() = default;
    AppError(int number, QString source, QString description)
        : number(number), source(std::move(source)), description(std::move(description)),
          m_what(QStringLiteral("%1 (%2): %3").arg(number).arg(this->source, this->description).toStdString())
    {
    }

    const char *what() const noexcept override { return m_what.c_str(); }

private:
    std::string m_what;
};
