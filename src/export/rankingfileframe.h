#pragma once

#include "core/errordialog.h"
#include "platform/base/AppError.h"

#include <QString>
#include <memory>

// What the HTML and CSV ranking files share: one file per scoring run, opened
// by open(). A failing step is passed on once, for the scoring to report;
// after it nothing more is written and close() drops the file, so the old one
// stays. A failure of close() itself is reported here.
template <class File, bool (File::*Open)(const QString &), void (File::*Close)()> class RankingFileFrame {
public:
    bool open(const QString &path)
    {
        m_failed = false;
        m_file = std::make_unique<File>();
        if (((*m_file).*Open)(path))
            return true;
        m_file.reset();
        return false;
    }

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

    // Puts the file in place; false when it was dropped or that failed
    // (reported with message under source).
    bool close(const QString &message, const QString &source)
    {
        const std::unique_ptr<File> file = std::move(m_file);
        if (!file || m_failed)
            return false;
        try {
            ((*file).*Close)();
            return true;
        } catch (const AppError &error) {
            PRJ_ShowError(error, message, source);
            return false;
        }
    }

private:
    std::unique_ptr<File> m_file;
    bool m_failed = false;
};
