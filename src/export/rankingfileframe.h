#pragma once

#include "core/errordialog.h"
#include "platform/base/AppError.h"
#include "teams/rankingoutput.h"

#include <QString>
#include <memory>

// What the HTML and CSV ranking files share: the writer the team and relay
// scoring frames, one file per scoring run. open() asks before an existing
// file is replaced; close() puts the file in place, discard() drops it. A
// failing step is passed on once, for the scoring to report; after it nothing
// more is written and close() drops the file, so the old one stays. A failure of close() itself is
// reported here, with the format's message under its source. close() answers
// whether the file was put in place.
template <class File, bool (File::*Open)(const QString &), void (File::*Close)()>
class RankingFile : public TeamFileWriter, public RelayFileWriter {
public:
    bool open(const QString &path) override
    {
        m_failed = false;
        m_file = std::make_unique<File>();
        if (((*m_file).*Open)(path))
            return true;
        m_file.reset();
        return false;
    }

    bool close() override
    {
        const std::unique_ptr<File> file = std::move(m_file);
        if (!file || m_failed)
            return false;
        try {
            ((*file).*Close)();
            return true;
        } catch (const AppError &error) {
            PRJ_ShowError(error, m_message, m_source);
            return false;
        }
    }

    void discard() override { m_file.reset(); }

protected:
    RankingFile(QString message, QString source) : m_message(std::move(message)), m_source(std::move(source)) {}

    // Runs a step on the open file unless one has failed.
    template <class Step> void write(Step step)
    {
        if (!m_file || m_failed)
            return;
        try {
            step(*m_file);
        } catch (const AppError &) {
            m_failed = true;
            throw;
        }
    }

private:
    std::unique_ptr<File> m_file;
    bool m_failed = false;
    QString m_message, m_source;
};
