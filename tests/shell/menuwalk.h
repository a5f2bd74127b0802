#pragma once

#include "app/menuwindows.h"
#include "core/lastuser.h"
#include "core/programfolder.h"
#include "online/seriesdb.h"
#include "platform/base/settings.h"
#include "platform/menu/CommandBar.h"
#include "shell/dispatcher.h"
#include "shell/mdiMerix.h"
#include "support/testhelpers.h"

#include <algorithm>
#include <set>
#include <vector>

// The walks over every window the program's menu opens.

// The command ids of the program's menus and toolbars, in their order.
inline std::vector<int> menuCommands()
{
    menu::CommandBar bar;
    mdiMerix::buildDefaultLayout(bar);
    std::vector<int> ids;
    for (const menu::Band &band : bar.bands())
        for (const menu::Tool &tool : band.tools)
            if (tool.subBand.isEmpty() && tool.id != 0 && std::find(ids.begin(), ids.end(), tool.id) == ids.end())
                ids.push_back(tool.id);
    return ids;
}

// Each window the menu opens, by the first of its commands the menu offers.
inline const std::vector<int> &menuWindowCommands()
{
    static const std::vector<int> commands = [] {
        const std::vector<WindowEntry> registered = menuWindows();
        std::vector<int> first;
        std::set<size_t> met;
        for (int id : menuCommands())
            for (size_t k = 0; k < registered.size(); ++k) {
                const std::vector<int> &ids = registered[k].ids;
                if (std::find(ids.begin(), ids.end(), id) != ids.end() && met.insert(k).second)
                    first.push_back(id);
            }
        return first;
    }();
    return commands;
}

// The program folder with the files the windows read as they open (two
// predefined classes, two disciplines, the series program's file with two
// runs recorded), and the main window with the program's commands and
// windows, shown.
inline void setUpMenuWalk(const QString &programFolder, mdiMerix &main)
{
    setProgramFolder(programFolder);
    const QDir folder(programFolder);
    writePlain(folder.filePath(QStringLiteral("Klassenliste.txt")),
               "M35      M\xe4nner 35   m   35   39\r\nW35      Frauen 35   w   35   39\r\n");
    writePlain(folder.filePath(QStringLiteral("Diszipline.txt")), "HM      Halbmarathon\r\nM       Marathon\r\n");
    writePlain(folder.filePath(QStringLiteral("Serienwertung.mdb")), "");
    settings::SaveSetting(kSeriesAppTitle, kLastUserSection, QStringLiteral("MaxLaufErf"), QStringLiteral("2"));
    installDispatcher(main);
    registerWindows(main, menuWindows());
    main.show();
}
