// The live link's stamps as a stopwatch writes them: real names of every
// tried language, in a log pasted together from two codes.
#include "online/livelink.h"
#include "support/realnames.h"

#include <gtest/gtest.h>

namespace {

// Each line of the log is read from its own bytes: its stamp as written,
// whichever code the line before was in.
TEST(LiveStampNames, EachStampReadsAsWrittenInALogOfBothCodes)
{
    const std::vector<PastedLine> lines = pastedTexts(
        [](const RealText &t, int number) { return QStringLiteral("%1;1000;900;57;").arg(number + 1) + t.text; });
    QList<QByteArray> bytes = pastedBytes(lines).split('\n');
    bytes.removeLast(); // after the last line end
    ASSERT_EQ(bytes.size(), qsizetype(lines.size()));
    for (const PastedLine &line : lines) {
        SCOPED_TRACE(line.trace());
        const LiveLine read = readLiveLine(bytes.at(line.number).chopped(1));
        ASSERT_EQ(read.kind, LiveLine::Kind::Time);
        EXPECT_EQ(read.time.stamp, line.real.text);
    }
}

} // namespace
