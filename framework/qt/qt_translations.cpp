// Loads Qt's French catalogue from Qt's translations folder.
#include "framework/qt/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>

namespace qtbackend {

QtTranslations::QtTranslations() {
    // "qt_fr" names the catalogues of Qt's modules (qtbase_fr, ...), loaded with it.
    loaded_ =
        translator_.load(QLocale(QLocale::French, QLocale::France), QStringLiteral("qt"),
                         QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
        QCoreApplication::installTranslator(&translator_);
}

QtTranslations::~QtTranslations() {
    if (loaded_) QCoreApplication::removeTranslator(&translator_);
}

}  // namespace qtbackend
