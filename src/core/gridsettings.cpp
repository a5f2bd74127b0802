/*
 * Reads the grid's settings as text and builds the entries that store them. Readers go through
 * appSetting with a default; the entry functions write nothing and hand their result to the
 * caller. Reader and entry take their keys from the same helper or constant, so what is saved is
 * found again.
 */
#include "core/gridsettings.h"

#include "platform/base/apptitle.h"
#include "platform/base/settings.h"

namespace {

struct FontKeys {
    const char *name;
    const char *size;
    const char *style;
};

FontKeys fontKeys(GridFont font)
{
    // The third key holds the style's name as text, although it is called "FontBold".
    return font == GridFont::Cells ? FontKeys{"FontName", "FontSize", "FontBold"}
                                   : FontKeys{"HeadFontName", "HeadFontSize", "HeadFontBold"};
}

QString gridSetting(const char *key, const QString &defaultValue)
{
    return appSetting(kGridSection, QString::fromLatin1(key), defaultValue);
}

settings::Entry gridEntry(const QString &key, const QString &value)
{
    return {kGridSection, key, value};
}

const QString kHeadFont3DKeyName = QStringLiteral("HeadFont3D");

} // namespace

GridFontSetting gridFontSetting(GridFont font)
{
    const FontKeys keys = fontKeys(font);
    // Each key falls back by itself: with only "FontSize" stored as "10", the cells get "MS Sans
    // Serif", "10" and an empty style.
    return {gridSetting(keys.name, QStringLiteral("MS Sans Serif")), gridSetting(keys.size, QStringLiteral("8")),
            gridSetting(keys.style, QString())};
}

std::vector<settings::Entry> gridFontEntries(GridFont font, const GridFontSetting &setting)
{
    const FontKeys keys = fontKeys(font);
    return {gridEntry(QString::fromLatin1(keys.name), setting.name),
            gridEntry(QString::fromLatin1(keys.size), setting.size),
            gridEntry(QString::fromLatin1(keys.style), setting.style)};
}

QString gridColourKey(GridColour colour)
{
    switch (colour) {
    case GridColour::ActiveRow:
        return QStringLiteral("ActRowColor");
    case GridColour::Back:
        return QStringLiteral("BackColor");
    case GridColour::BackEven:
        return QStringLiteral("BackColorEven");
    case GridColour::BackOdd:
        return QStringLiteral("BackColorOdd");
    case GridColour::Fore:
        return QStringLiteral("ForeColor");
    case GridColour::ForeEven:
        // A text colour in spite of "Back" in the key; respelling it would lose values already
        // stored.
        return QStringLiteral("ForeBackColorEven");
    case GridColour::ForeOdd:
        return QStringLiteral("ForeBackColorOdd");
    }
    // Reached only by a value outside the enumerators.
    return QString();
}

qint64 gridColourDefault(GridColour colour)
{
    switch (colour) {
    case GridColour::ActiveRow:
        return 0xFF;
    case GridColour::Back:
        return -2147483633LL; // the system's window colour
    case GridColour::BackEven:
        return 0xFFFFFF;
    case GridColour::BackOdd:
        // Red is the low byte: 0xC0C0FF is red 255, green 192, blue 192.
        return 0xC0C0FF;
    case GridColour::Fore:
    case GridColour::ForeEven:
    case GridColour::ForeOdd:
        return 0;
    }
    return 0;
}

QString gridColourSetting(GridColour colour)
{
    // The default goes in as decimal text, so 0xFF for the marked row reads as "255".
    return appSetting(kGridSection, gridColourKey(colour), QString::number(gridColourDefault(colour)));
}

settings::Entry gridColourEntry(GridColour colour, qint64 number)
{
    // Decimal like the defaults, so callers parse stored and default colours alike.
    return gridEntry(gridColourKey(colour), QString::number(number));
}

QString gridHeadFont3DSetting()
{
    return appSetting(kGridSection, kHeadFont3DKeyName, QStringLiteral("3"));
}

settings::Entry gridHeadFont3DEntry(const QString &code)
{
    return gridEntry(kHeadFont3DKeyName, code);
}
