#pragma once

#include "core/logsink.h"
#include "online/masterupload.h"

#include <QString>
#include <functional>
#include <optional>

// The certificate layouts to the portal: one request per layout line, every
// layout of the database with its lines, each record headed by the current
// event's name and date.

inline const QString kLayoutsEndpoint = QStringLiteral("certificates/addx/");

// Name and date of the current event ("Default VA", 1 when the setting is
// missing), as the records carry them; nothing when there is no such event.
struct LayoutUploadEvent {
    QString name;
    QString date;
};
std::optional<LayoutUploadEvent> layoutUploadEvent();

struct LayoutUploadOutcome {
    enum class End {
        Done,    // every line was sent
        NoLines, // no layout has a line
        NoReply, // an empty reply ended the run
        Stopped, // goOn said no
    };
    End end = End::Done;
    int sent = 0;
    int confirmed = 0;
};

// Sends the lines of every layout (pS_UKZ_OnlineGet: layouts by key, lines by
// number), 17 fields each, with the progress window open for the run; goOn is
// asked after each line.
LayoutUploadOutcome uploadCertificateLayouts(const LayoutUploadEvent &event, LogSink &log, const PortalTransport &send,
                                             const std::function<bool()> &goOn);
