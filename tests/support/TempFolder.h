#pragma once

#include <QString>
#include <QTemporaryDir>

// A private program folder and settings store for one test. Every test that
// touches files or settings makes one, so nothing leaks between tests.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    QString path() const { return m_dir.path(); }
    QString file(const QString &name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
    QString m_previousSettings;
};
