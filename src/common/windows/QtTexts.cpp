/*
 * Loads Qt's French catalogue from Qt's translations folder into a translator owned by the
 * application. When loading or installing fails, the translator is deleted and false is returned,
 * leaving Qt's texts unchanged.
 */
#include "common/windows/QtTexts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace QtTexts {

bool installFrench(QCoreApplication& app) {
    auto* translator = new QTranslator(&app);
    // "qt_fr" gathers the catalogues of every Qt module.
    if (!translator->load(QLocale(QLocale::French, QLocale::France), QStringLiteral("qt"),
                          QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    return true;
}

} // namespace QtTexts
