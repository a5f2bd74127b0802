/*
 * Loads Qt's German texts from the installed translations folder and hands them to the
 * application.
 */
#include "gui/qttranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

QString qtTranslationsFolder()
{
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

std::unique_ptr<QTranslator> loadQtGermanTranslations()
{
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QStringLiteral("qtbase_de"), qtTranslationsFolder()))
        return nullptr;
    return translator;
}

bool installQtGermanTranslations(QCoreApplication &app)
{
    // Set before loading, so it holds even when no translation is found.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    std::unique_ptr<QTranslator> translator = loadQtGermanTranslations();
    if (!translator)
        return false;
    // The parent takes ownership before release gives up the pointer.
    translator->setParent(&app);
    return QCoreApplication::installTranslator(translator.release());
}
