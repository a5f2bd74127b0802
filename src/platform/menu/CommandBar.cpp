/*
 * Keeps the model of menus and toolbars as a list of bands with their tools, and reads and writes
 * it as a JSON file. Changes made through the bar end in layoutChanged, on which presenters
 * rebuild; clicks come back through click() as a bare id. Loading builds a complete new list and
 * swaps it in only after each entry has passed its checks, so an AppError on the way leaves the
 * current layout as it was. Changing a Tool or Band directly through a pointer sends no signal.
 */
#include "platform/menu/CommandBar.h"

#include "platform/base/AppError.h"
#include "platform/base/AtomicFile.h"
#include "platform/base/filereasons.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <climits>

namespace menu {
namespace {

const QString kSource = QStringLiteral("Menu");
// Written into each file and compared exactly on loading: any change to this text makes existing
// layout files unreadable.
const QString kFormat = QStringLiteral("Quarvel Merix Menülayout");
constexpr int kFormatVersion = 1;

// These words are stored in the layout file, so renaming one makes files that contain it fail to
// load.
QString typeName(BandType type)
{
    switch (type) {
    case BandType::MenuBar:
        return QStringLiteral("menubar");
    case BandType::Popup:
        return QStringLiteral("popup");
    case BandType::Toolbar:
        return QStringLiteral("toolbar");
    }
    return QStringLiteral("popup");
}

// Searches through typeName, so both directions share one set of words. A new BandType must also
// join this list, or a layout saved with it is refused on loading. On failure type is left
// untouched.
bool typeFromName(const QString &name, BandType &type)
{
    for (BandType t : {BandType::MenuBar, BandType::Popup, BandType::Toolbar})
        if (typeName(t) == name) {
            type = t;
            return true;
        }
    return false;
}

[[noreturn]] void invalid(const QString &path, const QString &why)
{
    throw AppError(err::InvalidFileFormat, kSource,
                   QStringLiteral("Die Datei %1 ist keine gültige Menü-Layout-Datei (%2).").arg(path, why));
}

// The keys must match those loadLayout reads. The icon is left out; loadLayout takes it over from
// the current layout by id.
QJsonObject toJson(const Tool &t)
{
    QJsonObject o;
    o[QStringLiteral("id")] = t.id;
    o[QStringLiteral("name")] = t.name;
    o[QStringLiteral("caption")] = t.caption;
    o[QStringLiteral("toolTip")] = t.toolTip;
    o[QStringLiteral("category")] = t.category;
    o[QStringLiteral("subBand")] = t.subBand;
    o[QStringLiteral("beginGroup")] = t.beginGroup;
    o[QStringLiteral("visible")] = t.visible;
    return o;
}

// A missing key gives an empty string, so files may omit entries. A value of another type, JSON
// null included, rejects the whole file.
QString requireString(const QJsonObject &o, const char *key, const QString &path)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined())
        return QString();
    if (!v.isString())
        invalid(path, QStringLiteral("Eintrag %1").arg(QLatin1String(key)));
    return v.toString();
}

bool requireBool(const QJsonObject &o, const char *key, bool fallback, const QString &path)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined())
        return fallback;
    if (!v.isBool())
        invalid(path, QStringLiteral("Eintrag %1").arg(QLatin1String(key)));
    return v.toBool();
}

} // namespace

Tool *Band::tool(int id)
{
    for (Tool &t : tools)
        if (t.id == id)
            return &t;
    return nullptr;
}

const Tool *Band::tool(int id) const
{
    // The non-const overload only searches, so casting const away here modifies nothing.
    return const_cast<Band *>(this)->tool(id);
}

CommandBar::CommandBar(QObject *parent) : QObject(parent) {}

Band &CommandBar::addBand(const QString &name, const QString &caption, BandType type)
{
    // An existing band comes back unchanged: the caption and type passed in are ignored and no
    // signal is sent.
    if (Band *b = band(name))
        return *b;
    Band b;
    b.name = name;
    b.caption = caption;
    b.type = type;
    m_bands.push_back(std::move(b));
    emit layoutChanged();
    // The bands sit in a deque because its push_back leaves references to existing elements valid,
    // so a Band reference held by a caller survives later calls of addBand. clear and loadLayout
    // do end it.
    return m_bands.back();
}

Band *CommandBar::band(const QString &name)
{
    for (Band &b : m_bands)
        if (b.name.compare(name, Qt::CaseInsensitive) == 0)
            return &b;
    return nullptr;
}

const Band *CommandBar::band(const QString &name) const
{
    return const_cast<CommandBar *>(this)->band(name);
}

void CommandBar::clear()
{
    m_bands.clear();
    // The docking state describes the toolbars just removed, so it goes with them, before
    // presenters hear of the change.
    m_dockState.clear();
    emit layoutChanged();
}

Band &CommandBar::requireBand(const QString &name)
{
    if (Band *b = band(name))
        return *b;
    throw AppError(err::BandNotFound, kSource, QStringLiteral("Band %1 nicht gefunden.").arg(name));
}

void CommandBar::addTool(const QString &bandName, const Tool &tool)
{
    // Ids are not checked for duplicates; Band::tool then finds the first. Appending may move the
    // band's tools in memory, so a Tool pointer obtained earlier must not be used afterwards.
    requireBand(bandName).tools.push_back(tool);
    emit layoutChanged();
}

int CommandBar::removeTool(const QString &bandName, const QString &idText)
{
    // The band is looked up first, so an unknown one throws even if the id text is unusable.
    Band &b = requireBand(bandName);
    bool ok = false;
    const int id = idText.trimmed().toInt(&ok);
    // Text that is no decimal int matches no tool and counts as nothing removed: " 12 " means 12,
    // "12a" gives 0.
    if (!ok)
        return 0;
    const auto before = b.tools.size();
    std::erase_if(b.tools, [id](const Tool &t) { return t.id == id; });
    const int removed = int(before - b.tools.size());
    if (removed > 0)
        emit layoutChanged();
    return removed;
}

void CommandBar::setToolCaption(const QString &bandName, int id, const QString &caption)
{
    Band &b = requireBand(bandName);
    bool changed = false;
    // Goes through all tools, since several may share the id, and signals once at the end, only if
    // a caption really differs. Each signal costs the presenters a rebuild.
    for (Tool &t : b.tools)
        if (t.id == id && t.caption != caption) {
            t.caption = caption;
            changed = true;
        }
    if (changed)
        emit layoutChanged();
}

void CommandBar::setBandVisible(const QString &bandName, bool visible)
{
    Band &b = requireBand(bandName);
    if (b.visible == visible)
        return;
    b.visible = visible;
    emit layoutChanged();
}

void CommandBar::click(int id)
{
    emit toolClick(id);
}

void CommandBar::saveLayout(const QString &path)
{
    // Must come before m_dockState is read below: a presenter answers this signal by calling
    // setDockState, and without that the file would get an outdated docking state.
    emit aboutToSave();
    QJsonArray bands;
    for (const Band &b : m_bands) {
        QJsonObject o;
        o[QStringLiteral("name")] = b.name;
        o[QStringLiteral("caption")] = b.caption;
        o[QStringLiteral("type")] = typeName(b.type);
        o[QStringLiteral("visible")] = b.visible;
        QJsonArray tools;
        for (const Tool &t : b.tools)
            tools.append(toJson(t));
        o[QStringLiteral("tools")] = tools;
        bands.append(o);
    }
    QJsonObject root;
    root[QStringLiteral("format")] = kFormat;
    root[QStringLiteral("version")] = kFormatVersion;
    root[QStringLiteral("bands")] = bands;
    // The state is binary, which a JSON string cannot hold, hence Base64.
    root[QStringLiteral("dockState")] = QString::fromLatin1(m_dockState.toBase64());

    files::AtomicFile file(path);
    // Both steps must succeed; the file object then supplies the reason and tells a full disk from
    // other failures.
    if (!file.write(QJsonDocument(root).toJson()) || !file.commit())
        throw AppError(
            file.diskFull() ? err::DiskFull : err::PathFileAccess, kSource,
            QStringLiteral("Die Menü-Layout-Datei %1 konnte nicht geschrieben werden: %2").arg(path, file.reason()));
}

void CommandBar::loadLayout(const QString &path)
{
    QFile file(path);
    // Tested before opening so that a missing file gets its own error number, apart from one that
    // exists but cannot be read.
    if (!file.exists())
        throw AppError(err::FileNotFound, kSource, QStringLiteral("Datei %1 nicht gefunden.").arg(path));
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(
            err::PathFileAccess, kSource,
            QStringLiteral("Die Datei %1 konnte nicht gelesen werden: %2").arg(path, files::systemReason(file)));
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (doc.isNull() || !doc.isObject())
        invalid(path, parseError.errorString());
    const QJsonObject root = doc.object();
    if (root.value(QStringLiteral("format")).toString() != kFormat)
        invalid(path, QStringLiteral("unbekanntes Format"));
    // A missing or non-numeric version reads as 0 and is refused as well.
    if (root.value(QStringLiteral("version")).toInt() != kFormatVersion)
        invalid(path, QStringLiteral("unbekannte Version"));
    if (!root.value(QStringLiteral("bands")).isArray())
        invalid(path, QStringLiteral("keine Bänder"));

    // Pictures of the current layout, to carry over by id.
    QHash<int, QIcon> icons;
    // When several tools share an id, the first picture found is kept.
    for (const Band &b : m_bands)
        for (const Tool &t : b.tools)
            if (!t.icon.isNull() && !icons.contains(t.id))
                icons.insert(t.id, t.icon);

    std::deque<Band> loaded;
    for (const QJsonValue &bv : root.value(QStringLiteral("bands")).toArray()) {
        if (!bv.isObject())
            invalid(path, QStringLiteral("Band"));
        const QJsonObject bo = bv.toObject();
        Band b;
        b.name = requireString(bo, "name", path);
        if (b.name.isEmpty())
            invalid(path, QStringLiteral("Band ohne Namen"));
        b.caption = requireString(bo, "caption", path);
        if (!typeFromName(bo.value(QStringLiteral("type")).toString(), b.type))
            invalid(path, QStringLiteral("Bandtyp von %1").arg(b.name));
        b.visible = requireBool(bo, "visible", true, path);
        const QJsonValue tv = bo.value(QStringLiteral("tools"));
        // A band without the entry is accepted and stays empty; anything but an array is an error.
        if (!tv.isUndefined() && !tv.isArray())
            invalid(path, QStringLiteral("Tools von %1").arg(b.name));
        for (const QJsonValue &v : tv.toArray()) {
            // The id is the one entry of a tool with no default, because clicks are identified by
            // it alone.
            if (!v.isObject() || !v.toObject().value(QStringLiteral("id")).isDouble())
                invalid(path, QStringLiteral("Tool in %1").arg(b.name));
            const QJsonObject to = v.toObject();
            const double idValue = to.value(QStringLiteral("id")).toDouble();
            // JSON numbers arrive as doubles: 12.5 differs from its truncated 12 and is refused,
            // and 3000000000 is whole but above INT_MAX.
            if (idValue != double(qint64(idValue)) || idValue < INT_MIN || idValue > INT_MAX)
                invalid(path, QStringLiteral("Tool-Id in %1").arg(b.name));
            Tool t;
            t.id = int(idValue);
            t.name = requireString(to, "name", path);
            t.caption = requireString(to, "caption", path);
            t.toolTip = requireString(to, "toolTip", path);
            t.category = requireString(to, "category", path);
            t.subBand = requireString(to, "subBand", path);
            t.beginGroup = requireBool(to, "beginGroup", false, path);
            t.visible = requireBool(to, "visible", true, path);
            t.icon = icons.value(t.id);
            b.tools.push_back(std::move(t));
        }
        loaded.push_back(std::move(b));
    }
    // From here on nothing throws for bad content. Earlier Band and Tool pointers are now
    // dangling. The docking state is set before the signal, as presenters read both while handling
    // it.
    m_bands = std::move(loaded);
    m_dockState = QByteArray::fromBase64(root.value(QStringLiteral("dockState")).toString().toLatin1());
    emit layoutChanged();
}

bool CommandBar::deleteLayout(const QString &path)
{
    QFile file(path);
    return file.exists() && file.remove();
}

void addTools(CommandBar &bar, const QString &band, const QString &category, std::initializer_list<ToolRow> rows)
{
    // Each row goes through addTool and so sends its own layoutChanged: ten rows mean ten rebuilds
    // if a presenter is already connected.
    for (const ToolRow &r : rows) {
        Tool t;
        t.id = r.id;
        t.name = QStringLiteral("Tool_%1").arg(r.id);
        t.caption = QString::fromUtf8(r.caption);
        t.toolTip = QString::fromUtf8(r.toolTip);
        t.category = category;
        if (r.icon)
            t.icon = QIcon::fromTheme(QString::fromLatin1(r.icon));
        bar.addTool(band, t);
    }
}

} // namespace menu
