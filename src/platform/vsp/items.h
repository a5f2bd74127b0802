#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>
#include <QStringList>
#include <variant>
#include <vector>

// The display list of one printed page. Every position and size is in twips
// (1/1440 inch) from the top-left corner of the paper.
namespace vsp {

inline constexpr double kTwipsPerPoint = 20;
inline constexpr double kTwipsPerInch = 1440;
// Screen twips per pixel at 96 dpi, the unit pictures are measured in.
inline constexpr double kTwipsPerPixel = 15;

// What the caller asked for; resolved to an installed family when drawn.
struct FontSpec {
    QString name;
    double size = 10; // points
    bool bold = false;
    bool italic = false;
    bool underline = false;

    bool operator==(const FontSpec &) const = default;
};

struct TextItem {
    double x = 0; // left edge
    double y = 0; // top of the line
    double baseline = 0;
    double width = 0;
    QString text;
    int font = 0; // index into the document's font table
    QRgb color = 0xff000000;
};

struct LineItem {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    double penWidth = 0; // twips; 0 is the thinnest line the device draws
    QRgb color = 0xff000000;
};

struct RectItem {
    double x = 0, y = 0, width = 0, height = 0;
    QRgb fill = 0xffffffff;
};

struct PictureItem {
    double x = 0, y = 0, width = 0, height = 0;
    QImage image;
};

using Item = std::variant<TextItem, LineItem, RectItem, PictureItem>;

struct Page {
    int orientation = 0; // 0 portrait, 1 landscape
    double width = 0;
    double height = 0;
    std::vector<Item> items;
    bool finished = false; // header and footer added

    // The texts of the page in drawing order.
    QStringList texts() const;
};

} // namespace vsp
