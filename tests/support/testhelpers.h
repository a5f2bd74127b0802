#pragma once

#include "platform/base/AppError.h"
#include "platform/base/apptitle.h"
#include "platform/base/settings.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>

// Small helpers every test folder uses: file bytes, error numbers, the
// program's settings, QString in gtest messages.

// The whole file; empty (and a failure) when it cannot be read.
inline QByteArray readAll(const QString &path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

// Writes the bytes as they are, replacing the file.
inline void writePlain(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

// The number of the AppError the action throws; 0 when it throws none.
inline int errorOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const AppError &e) {
        return e.number;
    }
    return 0;
}

// A setting of the program's own store; absent gives the marker.
inline QString storedSetting(const QString &section, const QString &key,
                             const QString &absent = QStringLiteral("<absent>"))
{
    return settings::GetSetting(appTitle(), section, key, absent);
}

inline void storeSetting(const QString &section, const QString &key, const QString &value)
{
    settings::SaveSetting(appTitle(), section, key, value);
}

// An environment variable set for the life of the object, then as it was.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char *name, const QString &value)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name))
    {
        qputenv(name, QFile::encodeName(value));
    }
    ~ScopedEnvironment()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }
    ScopedEnvironment(const ScopedEnvironment &) = delete;
    ScopedEnvironment &operator=(const ScopedEnvironment &) = delete;

private:
    const char *m_name;
    bool m_had;
    QByteArray m_old;
};

// gtest shows a QString as its text.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}
