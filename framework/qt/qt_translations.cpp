// Qt's dialogs in French: Qt's own catalogue, the texts it lacks, French as Qt's default locale.
#include "framework/qt/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>

namespace qtbackend {

QtTranslations::QtTranslations() {
    const QLocale french(QLocale::French, QLocale::France);
    QLocale::setDefault(french);
    // "qt_fr" names the catalogues of Qt's modules (qtbase_fr, ...), loaded with it.
    loaded_ = translator_.load(french, QStringLiteral("qt"), QStringLiteral("_"),
                               QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
              QCoreApplication::installTranslator(&translator_);
    if (loaded_) QCoreApplication::installTranslator(&missing_);
}

QtTranslations::~QtTranslations() {
    if (loaded_) {
        QCoreApplication::removeTranslator(&missing_);
        QCoreApplication::removeTranslator(&translator_);
    }
    QLocale::setDefault(previous_);
}

QString QtTranslations::Missing::translate(const char* context, const char* sourceText, const char*,
                                           int) const {
    struct Text {
        const char* context;
        const char* source;
        const char* french;
    };
    // The printer's properties, opened from the print dialog.
    static const Text texts[] = {
        {"QPrintPropertiesDialog", "Printer Properties", "Propriétés de l'imprimante"},
        {"QPrintPropertiesWidget", "Advanced", "Avancé"},
    };
    for (const Text& text : texts)
        if (qstrcmp(context, text.context) == 0 && qstrcmp(sourceText, text.source) == 0)
            return QString::fromUtf8(text.french);
    return {};
}

}  // namespace qtbackend
