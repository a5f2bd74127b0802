/*
 * Lays out text, tables, lines and pictures as lists of positioned items on pages, measured in
 * twips. Drawing calls open a document if none is open and append to the current page; text and
 * tables also move the flow position in m_currentX and m_currentY, and paragraphs and tables ask
 * breakPageFor for room as they go. A page gets its header, footer and border only when it is
 * closed, by the next beginPage or by EndDoc, so the settings in force at that moment count. Items
 * name their font by an index into m_fonts and m_metrics, which grow together and outlive the
 * pages: StartDoc and KillDoc clear only the pages.
 */
#include "platform/vsp/Document.h"

#include "platform/base/AppError.h"
#include "platform/base/colornumber.h"
#include "platform/base/errors.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QImageReader>
#include <QMutex>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace vsp {

namespace {

// A shade held as text; one that is no number is none.
qint64 shadeNumber(const QString &text)
{
    // Blanks around the number are allowed, but "12a" fails as a whole. The 0 given then is what
    // placeRow takes for a row without a fill.
    bool ok = false;
    const qint64 shade = text.trimmed().toLongLong(&ok);
    return ok ? shade : 0;
}

// Horizontal room between a cell's edge and its text; a narrow cell keeps
// most of its width for the text.
constexpr double kCellHorizontalPadding = 60;
double cellPadding(double width)
{
    // The quarter takes over below a width of 240: a cell 120 wide gets 30 on each side and keeps
    // 60 for its text.
    return std::min(kCellHorizontalPadding, width / 4);
}

// A number that names no colour prints black.
QRgb rgbOf(qint64 number)
{
    const QColor color = colors::colorFromNumber(number);
    return color.isValid() ? color.rgba() : qRgb(0, 0, 0);
}

// y is the top of the line, and the baseline follows from the font's ascent. The width is stored
// as given, so it must be measured with the same font that fm and the index stand for.
void appendText(Page &page, const QFontMetricsF &fm, double x, double y, double width, const QString &text, int font,
                QRgb color)
{
    TextItem item;
    item.x = x;
    item.y = y;
    item.baseline = y + fm.ascent();
    item.width = width;
    item.text = text;
    item.font = font;
    item.color = color;
    page.items.emplace_back(std::in_place_type<TextItem>, std::move(item));
}

// The lines of a text, without carriage returns. Most texts are one line:
// that line is the caller's text itself, not a copy, so a page of a run of
// thousands keeps the texts the pages repeat only once.
QStringList linesOf(const QString &text)
{
    if (!text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
        return {text};
    // Removing the carriage returns first makes "\r\n" one break, while a lone one breaks nothing:
    // "a\rb" becomes "ab". An empty text still gives one empty line, so callers may take last() of
    // the result.
    return QString(text).remove(QLatin1Char('\r')).split(QLatin1Char('\n'));
}

// In rich text a backslash before "\\", "{", "}" or "|" makes that character
// literal.
bool isEscapable(QChar c)
{
    return c == QLatin1Char('\\') || c == QLatin1Char('{') || c == QLatin1Char('}') || c == QLatin1Char('|');
}

// The parts of a header or footer at each "|" that is not escaped.
QStringList splitParts(const QString &text, bool rich)
{
    if (!rich)
        return text.split(QLatin1Char('|'));
    QStringList parts;
    QString part;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\\') && i + 1 < text.size() && isEscapable(text.at(i + 1))) {
            // The backslash stays in the part because richLines resolves the escapes later. Taking
            // both characters in one step also reads an escaped backslash before a bar correctly:
            // that bar still separates.
            part += c;
            part += text.at(++i);
        } else if (c == QLatin1Char('|')) {
            parts.append(part);
            part.clear();
        } else {
            part += c;
        }
    }
    // The last part is added even when empty, so a text without a bar gives one part and "a|"
    // gives two, as the plain split does.
    parts.append(part);
    return parts;
}

// Rich text of one part: "\line" (and one blank after it) breaks the line,
// escaped characters stand for themselves, any other backslash prints.
QStringList richLines(const QString &text, bool lineBreaks)
{
    static const QString lineWord = QStringLiteral("\\line");
    QStringList lines{QString()};
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // Escapes are tested before the line word, so an escaped backslash followed by "line"
        // prints as "\line" and breaks nothing.
        if (c == QLatin1Char('\\') && i + 1 < text.size() && isEscapable(text.at(i + 1))) {
            lines.last() += text.at(++i);
        } else if (lineBreaks && c == QLatin1Char('\\') && QStringView(text).mid(i).startsWith(lineWord)) {
            // Stops on the last character of the word, as the loop's own step moves past it. Only
            // one blank is swallowed: a second one starts the new line.
            i += lineWord.size() - 1;
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char(' '))
                ++i;
            lines.append(QString());
        } else {
            lines.last() += c;
        }
    }
    return lines;
}

// True when the text ends in a "}" that no backslash escapes.
bool endsWithClosingBrace(const QString &text)
{
    if (!text.endsWith(QLatin1Char('}')))
        return false;
    // Backslashes pair up from the left, so an odd run leaves one for the brace: one before it
    // means a literal brace, two mean a literal backslash and a brace that closes.
    qsizetype backslashes = 0;
    for (qsizetype i = text.size() - 2; i >= 0 && text.at(i) == QLatin1Char('\\'); --i)
        ++backslashes;
    return backslashes % 2 == 0;
}

// The lines of one part of a header or footer.
QStringList partLines(QString part, int pageNumber, bool rich)
{
    // The page number goes in before the text is taken apart, so it also works inside braces;
    // digits cannot add markup.
    part.replace(QLatin1String("%d"), QString::number(pageNumber));
    if (!rich)
        return {part};
    // Only a part wrapped in braces breaks at "\line", and it loses its outer blanks with the
    // braces. Without them the blanks stay and the word prints as it is, though escapes are
    // resolved in both cases.
    const QString trimmed = part.trimmed();
    if (trimmed.startsWith(QLatin1Char('{')) && endsWithClosingBrace(trimmed))
        return richLines(trimmed.mid(1, trimmed.size() - 2), true);
    return richLines(part, false);
}

} // namespace

Document::Document() = default;
Document::~Document() = default;

// The reverse of the unescaping in richLines: "a|b" becomes "a\|b", which splitParts keeps in one
// part and richLines prints as "a|b" again.
QString richTextLiteral(const QString &text)
{
    QString result;
    result.reserve(text.size() + 8);
    for (const QChar c : text) {
        if (isEscapable(c))
            result += QLatin1Char('\\');
        result += c;
    }
    return result;
}

QString Document::resolveFamily(const QString &name)
{
    // The cache serves all documents of the process, so the lock is held for the whole lookup. A
    // name once resolved keeps its answer: a font installed later is not noticed for it.
    static QMutex mutex;
    static QHash<QString, QString> cache;
    const QString requested = name.trimmed().isEmpty() ? QStringLiteral("Arial") : name.trimmed();
    QMutexLocker lock(&mutex);
    // Keys are lower case, so "Arial" and "ARIAL" share one entry, with the spelling of whichever
    // was asked for first.
    const auto found = cache.constFind(requested.toLower());
    if (found != cache.constEnd())
        return *found;
    const QStringList families = QFontDatabase::families();
    auto installed = [&](const QString &family) { return families.contains(family, Qt::CaseInsensitive); };
    QString resolved = requested;
    if (!installed(requested)) {
        static const QHash<QString, QString> standIns{
            {QStringLiteral("arial"), QStringLiteral("Liberation Sans")},
            {QStringLiteral("helvetica"), QStringLiteral("Liberation Sans")},
            {QStringLiteral("ms sans serif"), QStringLiteral("Liberation Sans")},
            {QStringLiteral("times new roman"), QStringLiteral("Liberation Serif")},
            {QStringLiteral("times"), QStringLiteral("Liberation Serif")},
            {QStringLiteral("courier new"), QStringLiteral("Liberation Mono")},
            {QStringLiteral("courier"), QStringLiteral("Liberation Mono")},
        };
        const QString standIn = standIns.value(requested.toLower());
        if (!standIn.isEmpty() && installed(standIn))
            resolved = standIn;
    }
    cache.insert(requested.toLower(), resolved);
    return resolved;
}

// Gives the index of the font for a spec and makes the font at its first use. The last spec is
// compared first, since runs of text mostly repeat it; the index test keeps the first call from
// matching a spec that was never looked up.
int Document::fontIndex(const FontSpec &spec)
{
    if (m_lastFontIndex >= 0 && spec == m_lastFontSpec)
        return m_lastFontIndex;
    const QString family = resolveFamily(spec.name);
    const double size = spec.size > 0 ? spec.size : 10;
    // With 20 twips to the point, 8.25 points give 165. At least 1 is kept because QFont accepts
    // no pixel size of 0.
    const int pixels = std::max(1, int(std::lround(size * kTwipsPerPoint)));
    const QString key = QStringLiteral("%1|%2|%3%4%5")
                            .arg(family)
                            .arg(pixels)
                            .arg(int(spec.bold))
                            .arg(int(spec.italic))
                            .arg(int(spec.underline));
    // The remembered spec and index belong together: both returns below set the index for this
    // spec.
    m_lastFontSpec = spec;
    const auto found = m_fontIndex.constFind(key);
    if (found != m_fontIndex.constEnd())
        return m_lastFontIndex = *found;
    QFont font(family);
    // Pixel size in twips: the painter's world unit is the twip on every device.
    font.setPixelSize(pixels);
    font.setBold(spec.bold);
    font.setItalic(spec.italic);
    font.setUnderline(spec.underline);
    // Hinting would fit glyphs to a device's pixels and change their widths with the scale;
    // without it the widths measured here stay in proportion.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::ForceOutline);
    m_fonts.push_back(font);
    // Each metrics object has its own allocation, so a reference from metrics() stays valid when a
    // later font makes the vector grow.
    m_metrics.push_back(std::make_unique<QFontMetricsF>(font));
    const int index = int(m_fonts.size() - 1);
    m_fontIndex.insert(key, index);
    return m_lastFontIndex = index;
}

const QFontMetricsF &Document::metrics(int index) const
{
    // The index has to come from fontIndex; at() throws for one that is out of range, a negative
    // one included.
    return *m_metrics.at(std::size_t(index));
}

double Document::advance(int font, const QString &text) const
{
    // One measurement is remembered, enough for setText, which measures its last line in addText
    // and again to move the position. Because this const method writes it, two threads must not
    // measure with the same document at once.
    if (font == m_lastMeasure.font && text == m_lastMeasure.text)
        return m_lastMeasure.width;
    const double width = metrics(font).horizontalAdvance(text);
    m_lastMeasure = {font, text, width};
    return width;
}

// --- document frame ---

void Document::StartDoc()
{
    // Pages of an earlier document go without being closed, whether it was ended or not.
    m_pages.clear();
    // Set before the first page is made: the new-page handler may draw, and ensureDocument would
    // otherwise start the document again from inside it.
    m_open = true;
    beginPage(true);
}

void Document::EndDoc()
{
    if (!m_open)
        return;
    m_open = false;
    // The last page has no successor to close it, so it gets its header, footer and border here.
    // The pages themselves stay available after the end.
    if (!m_pages.empty() && !m_pages.back().finished)
        finishPage(m_pages.back(), PageCount());
    documentChanged();
}

void Document::KillDoc()
{
    // Nothing is closed here: the pages are dropped, so headers and footers for them would be
    // wasted.
    m_pages.clear();
    m_open = false;
    documentChanged();
}

void Document::NewPage()
{
    // StartDoc already makes the first page; going on to beginPage would leave an empty page
    // before the one asked for.
    if (!m_open) {
        StartDoc();
        return;
    }
    beginPage(true);
}

void Document::ensureDocument()
{
    // Drawing without an open document starts one, as a printer does.
    if (!m_open)
        StartDoc();
}

void Document::beginPage(bool raise)
{
    // Comes before the new page is added, while back() and PageCount() still mean the page being
    // closed. It also comes before the handler, so a header the handler sets first appears on the
    // page it was called for.
    if (!m_pages.empty() && !m_pages.back().finished)
        finishPage(m_pages.back(), PageCount());
    // Room for as many items as the page before: the pages of one run look
    // alike. No more than that is kept ahead: a run of many thousand pages must
    // not hold room for a thousand items on each.
    Page page;
    if (!m_pages.empty())
        page.items.reserve(m_pages.back().items.size());
    page.orientation = m_orientation;
    const QSizeF paper = paperTwips();
    page.width = paper.width();
    page.height = paper.height();
    m_pages.push_back(std::move(page));
    // The flow starts again at the margins before the handler runs, so what the handler writes
    // pushes down the content that follows.
    m_currentX = m_marginLeft;
    m_currentY = m_marginTop;
    documentChanged();
    // A handler that breaks the page itself gets its new page but no second call, which could
    // otherwise go on without end. The flag is also taken back on an exception, or no later page
    // would be announced.
    if (raise && !m_inNewPageHandler) {
        m_inNewPageHandler = true;
        try {
            newPageRaised(PageCount());
        } catch (...) {
            m_inNewPageHandler = false;
            throw;
        }
        m_inNewPageHandler = false;
    }
}

void Document::newPageRaised(int page)
{
    if (m_newPageHandler)
        m_newPageHandler(page);
}

void Document::finishPage(Page &page, int number)
{
    // Callers test this flag before they close a page, so header, footer and border are added
    // once.
    page.finished = true;
    const int font = fontIndex(m_hdrFont);
    const QFontMetricsF &fm = metrics(font);
    const double lineHeight = fm.lineSpacing();
    const QRgb black = qRgb(0, 0, 0);
    auto placeBlock = [&](const QString &text, bool top) {
        if (text.isEmpty())
            return;
        const QStringList parts = splitParts(text, m_headerRichText);
        std::vector<QStringList> lines;
        int maxLines = 0;
        // The parts stand left, centred and right; a fourth and later part is not printed.
        for (int i = 0; i < std::min<qsizetype>(3, parts.size()); ++i) {
            lines.push_back(partLines(parts.at(i), number, m_headerRichText));
            maxLines = std::max(maxLines, int(lines.back().size()));
        }
        const double blockHeight = maxLines * lineHeight;
        const double area = top ? m_marginTop : m_marginBottom;
        // Centres the block in its margin: two lines of 240 in a margin of 1440 start 480 down. A
        // block taller than the margin starts at 0, and the footer is then moved up to end at the
        // paper's edge: height 16838, margin 400 and block 480 give 16358 instead of 16438.
        double y = std::max(0.0, (area - blockHeight) / 2);
        if (!top)
            y = std::min(page.height - blockHeight, page.height - area + y);
        const double left = m_marginLeft;
        const double right = page.width - m_marginRight;
        for (std::size_t part = 0; part < lines.size(); ++part) {
            for (int l = 0; l < lines[part].size(); ++l) {
                const QString &line = lines[part].at(l);
                // An empty line adds no item but keeps its place, since the position comes from
                // the line's number.
                if (line.isEmpty())
                    continue;
                const double width = fm.horizontalAdvance(line);
                double x = left;
                if (part == 1)
                    x = (left + right - width) / 2;
                else if (part == 2)
                    x = right - width;
                appendText(page, fm, x, y + l * lineHeight, width, line, font, black);
            }
        }
    };
    placeBlock(m_header, true);
    placeBlock(m_footer, false);
    // The border runs along the margins in force now, not those the page was begun with.
    if (m_pageBorder != 0) {
        const double l = m_marginLeft, t = m_marginTop;
        const double r = page.width - m_marginRight, b = page.height - m_marginBottom;
        for (const QLineF &edge : {QLineF(l, t, r, t), QLineF(r, t, r, b), QLineF(r, b, l, b), QLineF(l, b, l, t)})
            page.items.emplace_back(std::in_place_type<LineItem>,
                                    LineItem{edge.x1(), edge.y1(), edge.x2(), edge.y2(), 0, black});
    }
}

// --- page set-up ---

void Document::setOrientation(int orientation)
{
    m_orientation = orientation == 1 ? 1 : 0;
    // Only a page without items turns; one already drawn on keeps its shape, and the new
    // orientation starts with the next page. Swapping the sides is enough, as both orientations
    // use the same two lengths.
    if (m_open && !m_pages.empty() && current().items.empty() && current().orientation != m_orientation) {
        Page &page = current();
        page.orientation = m_orientation;
        std::swap(page.width, page.height);
        documentChanged();
    }
}

QSizeF Document::paperTwips() const
{
    const QSizeF points = m_paperSize.size(QPageSize::Point);
    const double w = std::round(points.width() * kTwipsPerPoint);
    const double h = std::round(points.height() * kTwipsPerPoint);
    // The orientation alone decides which side is the width, even for a paper size defined wider
    // than high. A4, 595 by 842 points, gives 11900 by 16840 twips upright.
    return m_orientation == 1 ? QSizeF(std::max(w, h), std::min(w, h)) : QSizeF(std::min(w, h), std::max(w, h));
}

double Document::PageWidth() const
{
    // An open document answers for its current page, which may have another orientation than the
    // one now set. Otherwise the answer is for the page a new document would begin with.
    if (m_open && !m_pages.empty())
        return m_pages.back().width;
    return paperTwips().width();
}

double Document::PageHeight() const
{
    if (m_open && !m_pages.empty())
        return m_pages.back().height;
    return paperTwips().height();
}

// --- text ---

double Document::TextWidth(const QString &text) const
{
    // Measuring can add the font to the tables, hence the cast; pages and flow position are not
    // touched.
    const int index = const_cast<Document *>(this)->fontIndex(m_font);
    double widest = 0;
    for (const QString &line : linesOf(text))
        widest = std::max(widest, advance(index, line));
    return widest;
}

double Document::TextHeight(const QString &text) const
{
    const int index = const_cast<Document *>(this)->fontIndex(m_font);
    // Counts lines as linesOf splits them: a line feed at the end adds an empty line, and an empty
    // text is one line high.
    return metrics(index).lineSpacing() * (text.count(QLatin1Char('\n')) + 1);
}

// Needs a page to write on, so callers run ensureDocument first.
void Document::addText(double x, double y, const QString &text, int font, QRgb color)
{
    appendText(current(), metrics(font), x, y, advance(font, text), text, font, color);
}

void Document::setText(const QString &text)
{
    ensureDocument();
    const int font = fontIndex(m_font);
    const double lineHeight = metrics(font).lineSpacing();
    const QStringList lines = linesOf(text);
    // Each line starts at the same m_currentX, so later lines stand under the first one and not at
    // the margin. No page break is made here, however far down the text reaches.
    for (int i = 0; i < lines.size(); ++i) {
        if (!lines.at(i).isEmpty())
            addText(m_currentX, m_currentY + i * lineHeight, lines.at(i), font, rgbOf(m_textColor));
    }
    // The position ends behind the last line, ready for more text on it: "ab\nc" begun at 1000
    // leaves it one line lower, at 1000 plus the width of "c".
    m_currentY += (lines.size() - 1) * lineHeight;
    m_currentX += advance(font, lines.last());
    documentChanged();
}

void Document::setParagraph(const QString &text)
{
    ensureDocument();
    const int font = fontIndex(m_font);
    const double lineHeight = metrics(font).lineSpacing();
    // Taken once, for the page the paragraph begins on; lines that move to a later page are not
    // wrapped again.
    const double width = PageWidth() - m_marginLeft - m_marginRight;
    const QStringList lines = wrapCell(text, width, font);
    for (const QString &line : lines) {
        // Asked for each line, so a paragraph may run over several pages. It must come before
        // m_currentY is read, since a break resets it.
        breakPageFor(lineHeight);
        if (!line.isEmpty())
            addText(m_marginLeft, m_currentY, line, font, rgbOf(m_textColor));
        m_currentY += lineHeight;
    }
    m_currentX = m_marginLeft;
    documentChanged();
}

// --- lines and pictures ---

void Document::DrawLine(double x1, double y1, double x2, double y2)
{
    // Lines use page coordinates and leave the flow position alone, so text that follows does not
    // make room for them.
    ensureDocument();
    current().items.emplace_back(std::in_place_type<LineItem>, LineItem{x1, y1, x2, y2, m_penWidth, rgbOf(m_penColor)});
    documentChanged();
}

void Document::setPicture(const QImage &picture)
{
    // The rectangle comes from the fields as they stand now, so they must be set before the
    // picture is.
    DrawPicture(picture, m_x1, m_y1, m_x2, m_y2);
}

void Document::DrawPicture(const QImage &picture, double left, double top, double right, double bottom)
{
    ensureDocument();
    // A null picture adds nothing, but the document has been started by then.
    if (picture.isNull())
        return;
    PictureItem item;
    // The corners may come in any order: left 500 and right 200 give x 200 and width 300.
    item.x = std::min(left, right);
    item.y = std::min(top, bottom);
    item.width = std::abs(right - left);
    item.height = std::abs(bottom - top);
    item.image = picture;
    current().items.emplace_back(std::in_place_type<decltype(item)>, std::move(item));
    documentChanged();
}

QImage LoadPicture(const QString &path)
{
    // A folder counts as not found too. The separate test lets callers tell a missing file from
    // one that holds no readable picture.
    if (path.trimmed().isEmpty() || !QFileInfo(path).isFile())
        throw AppError(err::FileNotFound, QStringLiteral("LoadPicture"), QStringLiteral("Datei nicht gefunden"));
    QImageReader reader(path);
    QImage image = reader.read();
    if (image.isNull())
        throw AppError(err::InvalidPicture, QStringLiteral("LoadPicture"), QStringLiteral("Ungültiges Bild"));
    return image;
}

QSizeF naturalSizeTwips(const QImage &picture)
{
    // Only the pixel count matters; a resolution stored in the picture does not change the size.
    return QSizeF(picture.width() * kTwipsPerPixel, picture.height() * kTwipsPerPixel);
}

// --- tables ---

bool Document::pageHasFlow() const
{
    // Half a twip of tolerance absorbs rounding in the summed heights. Lines and pictures do not
    // count as flow, so a page that holds only those is not left for a row too tall for it.
    return m_currentY > m_marginTop + 0.5;
}

double Document::bottomLimit() const
{
    return PageHeight() - m_marginBottom;
}

// May replace the current page and reset the flow position, and may run the new-page handler, so
// callers must read position and page only afterwards.
void Document::breakPageFor(double height)
{
    // A row that fits nowhere is placed on the fresh page anyway: one break per row.
    if (m_currentY + height > bottomLimit() && pageHasFlow())
        beginPage(true);
}

namespace {

// The longest start of a word that fits the width: up to and with its last
// hyphen that fits, else as many characters as fit, and at least one, so that
// every piece moves the break on.
qsizetype fittingPrefix(const QFontMetricsF &fm, const QString &word, double width)
{
    // A binary search over the length. The middle is rounded up, or low 4 and high 5 would try 4
    // forever. The result is at least 1 even if nothing fits, since wrapCell's loop needs each
    // piece to shorten the word.
    qsizetype low = 1, high = word.size();
    while (low < high) {
        const qsizetype middle = (low + high + 1) / 2;
        if (fm.horizontalAdvance(word.left(middle)) <= width)
            low = middle;
        else
            high = middle - 1;
    }
    // Looks back from the last character that fits: if six characters of "Nord-Süd" fit, the piece
    // is "Nord-". A hyphen at the very start or end of the word is no place to break.
    const qsizetype hyphen = word.lastIndexOf(QLatin1Char('-'), low - 1);
    if (hyphen > 0 && hyphen + 1 < word.size())
        return hyphen + 1;
    // A surrogate pair stays whole.
    if (low < word.size() && word.at(low).isLowSurrogate())
        return low > 1 ? low - 1 : low + 1;
    return low;
}

} // namespace

QStringList Document::wrapCell(const QString &text, double width, int font, double wordWidth) const
{
    // Two limits: lines are filled up to width, but a single word is cut only beyond wordWidth. In
    // a cell 1000 wide with 880 between its paddings, a word of 950 stays whole and uses the
    // paddings, while one of 1100 is cut into pieces for 880.
    const double widest = std::max(width, wordWidth);
    const QFontMetricsF &fm = metrics(font);
    QStringList result;
    const QStringList paragraphs = linesOf(text);
    for (const QString &paragraph : paragraphs) {
        // A width of 0 or less means no wrapping, which also keeps the loop below from cutting
        // words to single characters.
        if (width <= 0 || fm.horizontalAdvance(paragraph) <= width) {
            result.append(paragraph);
            continue;
        }
        QString line;
        const QStringList words = paragraph.split(QLatin1Char(' '));
        for (QString word : words) {
            // Doubled blanks give empty words, which come back as blanks inside a line but vanish
            // at the start of one.
            const QString candidate = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            if (fm.horizontalAdvance(candidate) <= width) {
                line = candidate;
                continue;
            }
            // Without this test a first word too long for the line would leave an empty line above
            // it.
            if (!line.isEmpty())
                result.append(line);
            // A word wider than the cell breaks inside the cell instead of
            // running into its neighbour.
            while (fm.horizontalAdvance(word) > widest) {
                const qsizetype piece = fittingPrefix(fm, word, width);
                result.append(word.left(piece));
                word.remove(0, piece);
            }
            // What is left of a cut word opens the next line, and the words after it may still
            // join it.
            line = word;
        }
        result.append(line);
    }
    return result;
}

// Measures a row without touching the page, so that addTable knows its height before it decides on
// a break. The result holds for these columns and this font only.
Document::LaidRow Document::layoutRow(const QList<TableColumn> &columns, const Row &row, int font) const
{
    const double lineHeight = metrics(font).lineSpacing();
    LaidRow laid;
    int lines = 1;
    for (int c = 0; c < columns.size(); ++c) {
        // A missing or empty cell gets an empty list, which keeps laid.lines in step with the
        // columns as placeRow needs. Cells beyond the last column are ignored, and a row of empty
        // cells is still one line high.
        if (c < row.cells.size() && !row.cells.at(c).isEmpty()) {
            const double width = columns.at(c).width;
            laid.lines.push_back(wrapCell(row.cells.at(c), width - 2 * cellPadding(width), font, width));
        } else {
            laid.lines.emplace_back();
        }
        lines = std::max(lines, int(laid.lines.back().size()));
    }
    // The cell padding is a share of the line height, above and below: two lines of 240 with a
    // padding of 0.1 give 480 + 48 = 528.
    laid.height = lines * lineHeight + 2 * m_tableCellPadding * lineHeight;
    return laid;
}

// Draws at the flow position and moves it below the row. It never breaks the page, so room must be
// made first, and laid must come from layoutRow with the same columns, row and font.
void Document::placeRow(const QList<TableColumn> &columns, const Row &row, const LaidRow &laid, double left, int font)
{
    const QFontMetricsF &fm = metrics(font);
    const double lineHeight = fm.lineSpacing();
    const double height = laid.height;
    const double top = m_currentY;
    double total = 0;
    for (const TableColumn &column : columns)
        total += column.width;
    Page &page = current();
    // The fill is added ahead of the texts and lines, so that items painted in list order leave
    // those on top.
    if (row.shade != 0)
        page.items.emplace_back(std::in_place_type<RectItem>, RectItem{left, top, total, height, rgbOf(row.shade)});
    const QRgb color = rgbOf(m_textColor);
    const double textTop = top + m_tableCellPadding * lineHeight;
    double x = left;
    for (int c = 0; c < columns.size(); ++c) {
        const TableColumn &column = columns.at(c);
        {
            const QStringList &lines = laid.lines.at(std::size_t(c));
            for (int l = 0; l < lines.size(); ++l) {
                const QString &line = lines.at(l);
                if (line.isEmpty())
                    continue;
                const double width = fm.horizontalAdvance(line);
                const double padding = cellPadding(column.width);
                // In a column 1000 wide at x 2000, a text of 950 would start at 2060 on the left
                // or 1990 on the right; the clamp below makes that 2050 and 2000. Its inner max
                // keeps the bounds in order for a text wider than the column, which then starts at
                // the column's edge.
                double tx = x + padding;
                if (column.align == Align::Center)
                    tx = x + (column.width - width) / 2;
                else if (column.align == Align::Right)
                    tx = x + column.width - padding - width;
                // A text wider than the room between the paddings uses them
                // rather than reaching into the next cell.
                tx = std::clamp(tx, x, std::max(x, x + column.width - width));
                appendText(page, fm, tx, textTop + l * lineHeight, width, line, font, color);
            }
        }
        x += column.width;
    }
    // 5 draws no lines. Other values frame each row, so the edge between two rows is drawn by
    // both, and 0 adds the lines between columns.
    if (m_tableBorder != 5) {
        const double pen = m_tableLineWidth * kTwipsPerPoint;
        const QRgb black = qRgb(0, 0, 0);
        const double right = left + total, bottom = top + height;
        page.items.emplace_back(std::in_place_type<LineItem>, LineItem{left, top, right, top, pen, black});
        page.items.emplace_back(std::in_place_type<LineItem>, LineItem{left, bottom, right, bottom, pen, black});
        page.items.emplace_back(std::in_place_type<LineItem>, LineItem{left, top, left, bottom, pen, black});
        if (m_tableBorder == 0) {
            double edge = left;
            for (int c = 0; c + 1 < columns.size(); ++c) {
                edge += columns.at(c).width;
                page.items.emplace_back(std::in_place_type<LineItem>, LineItem{edge, top, edge, bottom, pen, black});
            }
        }
        page.items.emplace_back(std::in_place_type<LineItem>, LineItem{right, top, right, bottom, pen, black});
    }
    m_currentY = top + height;
}

void Document::addTable(const QList<TableColumn> &givenColumns, const QList<Row> &header, const QList<Row> &body)
{
    ensureDocument();
    QList<TableColumn> columns = givenColumns;
    if (columns.isEmpty()) {
        // Without a format every cell of the widest row gets an equal share.
        qsizetype count = 0;
        for (const Row &row : header)
            count = std::max(count, row.cells.size());
        for (const Row &row : body)
            count = std::max(count, row.cells.size());
        if (count == 0)
            return;
        // With 9000 between the margins and a widest row of three cells, each column gets 3000;
        // shorter rows leave their last columns empty.
        const double share = (PageWidth() - m_marginLeft - m_marginRight) / double(count);
        for (qsizetype i = 0; i < count; ++i)
            columns.append(TableColumn{Align::Left, share});
    }
    double total = 0;
    for (const TableColumn &column : columns)
        total += column.width;
    // The table's font is the text font in effect now, also after a page break
    // whose handler sets another one.
    const FontSpec tableFont = m_font;
    const qint64 tableColor = m_textColor;
    // Worked out again for each row, because a new-page handler may change the margins or the
    // page's width. With 9000 usable, a centred table of 6000 starts 1500 right of the left
    // margin.
    auto leftEdge = [&] {
        const double usable = PageWidth() - m_marginLeft - m_marginRight;
        if (m_tableAlign == 1)
            return m_marginLeft + (usable - total) / 2;
        if (m_tableAlign == 2)
            return PageWidth() - m_marginRight - total;
        return m_marginLeft;
    };
    const int font = fontIndex(tableFont);
    // placeRow reads the text colour from the document, so the table's own is put in for the call.
    // Afterwards the values found are restored, which lets settings made by a handler apply to
    // what is drawn after the table.
    auto placeWithFont = [&](const Row &row, const LaidRow &laid) {
        const FontSpec saved = m_font;
        const qint64 savedColor = m_textColor;
        m_font = tableFont;
        m_textColor = tableColor;
        placeRow(columns, row, laid, leftEdge(), font);
        m_font = saved;
        m_textColor = savedColor;
    };
    // Laid out once and kept, since the same heading rows are placed again on each page the table
    // runs on to.
    std::vector<LaidRow> laidHeader;
    for (const Row &row : header)
        laidHeader.push_back(layoutRow(columns, row, font));
    for (int i = 0; i < header.size(); ++i) {
        breakPageFor(laidHeader[std::size_t(i)].height);
        placeWithFont(header.at(i), laidHeader[std::size_t(i)]);
    }
    for (const Row &row : body) {
        const LaidRow laid = layoutRow(columns, row, font);
        // breakPageFor does not report a break; a changed page count shows it.
        const int before = PageCount();
        breakPageFor(laid.height);
        if (PageCount() != before) {
            // The table goes on: its heading row comes first on the new page.
            for (int i = 0; i < header.size(); ++i)
                placeWithFont(header.at(i), laidHeader[std::size_t(i)]);
        }
        placeWithFont(row, laid);
    }
    m_currentX = m_marginLeft;
    documentChanged();
}

// Both texts are split into rows of cells, and each row carries its shade with it, so heading and
// body can be filled differently.
void Document::AddTable(const QString &format, const QString &header, const QString &body, qint64 headerShade,
                        qint64 bodyShade)
{
    QList<Row> headRows, bodyRows;
    for (const QStringList &cells : splitTableRows(header))
        headRows.append(Row{cells, headerShade});
    for (const QStringList &cells : splitTableRows(body))
        bodyRows.append(Row{cells, bodyShade});
    addTable(parseTableFormat(format), headRows, bodyRows);
}

void Document::AddTable(const QString &format, const QString &header, const QString &body, qint64 headerShade,
                        const QString &bodyShade)
{
    // Text that is no number becomes 0 here and leaves the body rows unfilled.
    AddTable(format, header, body, headerShade, shadeNumber(bodyShade));
}

// Takes cells already split, so their text does not pass through splitTableRows and nothing in it
// can start a new cell or row.
void Document::AddTableRows(const QString &format, const QStringList &headerCells, const QList<QStringList> &rows,
                            qint64 headerShade, qint64 bodyShade)
{
    QList<Row> headRows, bodyRows;
    // Without heading cells there is no heading row at all; an empty one would take up a line on
    // each page.
    if (!headerCells.isEmpty())
        headRows.append(Row{headerCells, headerShade});
    for (const QStringList &cells : rows)
        bodyRows.append(Row{cells, bodyShade});
    addTable(parseTableFormat(format), headRows, bodyRows);
}

void Document::AddTableRows(const QString &format, const QStringList &headerCells, const QList<QStringList> &rows,
                            qint64 headerShade, const QString &bodyShade)
{
    AddTableRows(format, headerCells, rows, headerShade, shadeNumber(bodyShade));
}

void Document::setTable(const QString &text)
{
    // The column format is part of the text itself. The rows have no fill, and with no heading
    // nothing is repeated after a page break.
    const TableText table = parseTableText(text);
    QList<Row> bodyRows;
    for (const QStringList &cells : table.rows)
        bodyRows.append(Row{cells, 0});
    addTable(parseTableFormat(table.format), {}, bodyRows);
}

} // namespace vsp
