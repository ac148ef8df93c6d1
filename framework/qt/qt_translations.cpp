// Qt's dialogs in French: Qt's own catalogue, the texts it lacks, French as Qt's default locale.
#include "framework/qt/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>

namespace qtbackend {

// Sets French as Qt's default locale, then loads Qt's French catalogue from Qt's translations
// folder and installs it. The translator for missing texts is installed only when that worked. Qt
// asks the most recently installed translator first, so missing_ is consulted before the
// catalogue.
QtTranslations::QtTranslations() {
    const QLocale french(QLocale::French, QLocale::France);
    // previous_ is built before this body runs, so it already holds the default locale in force
    // beforehand, which the destructor restores.
    QLocale::setDefault(french);
    // "qt_fr" names the catalogues of Qt's modules (qtbase_fr, ...), loaded with it.
    loaded_ = translator_.load(french, QStringLiteral("qt"), QStringLiteral("_"),
                               QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
              QCoreApplication::installTranslator(&translator_);
    if (loaded_) QCoreApplication::installTranslator(&missing_);
}

// Translators are removed in the reverse order of installation, and only when they were installed.
// The previous default locale comes back in either case.
QtTranslations::~QtTranslations() {
    if (loaded_) {
        QCoreApplication::removeTranslator(&missing_);
        QCoreApplication::removeTranslator(&translator_);
    }
    QLocale::setDefault(previous_);
}

// Answers only exact context and source pairs from its table, ignoring disambiguation and plural
// count. Any other text gets an empty string, which lets Qt ask the next translator or keep the
// source text.
QString QtTranslations::Missing::translate(const char* context, const char* sourceText, const char*,
                                           int) const {
    struct Text {
        const char* context;
        const char* source;
        const char* french;
    };
    // A question mark takes a non-breaking space, as in the catalogue's questions of the print
    // dialog.
    static const Text texts[] = {
        // The print dialog's options.
        {"QPrintSettingsOutput", "Pages", "Pages"},  // the same word, missing from the catalogue
        {"QPrintSettingsOutput",
         "Specify pages or ranges separated by commas. Ranges are specified by two numbers "
         "separated by a hyphen. E.g: 3,5-7,9 prints pages 3, 5, 6, 7 and 9.",
         "Indiquez des pages ou des intervalles séparés par des virgules. Un intervalle s'écrit "
         "avec deux numéros séparés par un tiret. Par exemple, 3,5-7,9 imprime les pages 3, 5, 6, "
         "7 et 9."},
        {"QPrintSettingsOutput", "Double Sided Printing", "Impression recto verso"},
        {"QPrintSettingsOutput", "Off", "Désactivé"},
        {"QPrintSettingsOutput", "Long side binding", "Reliure bord long"},
        {"QPrintSettingsOutput", "Short side binding", "Reliure bord court"},
        // What the print dialog says when it refuses to print.
        {"QPrintDialog", "Invalid Pages Definition", "Définition des pages non valide"},
        {"QPrintDialog",
         "%1 does not follow the correct syntax. Please use ',' to separate ranges and pages, '-' "
         "to define ranges and make sure ranges do not intersect with each other.",
         "%1 ne respecte pas la syntaxe attendue. Séparez les pages et les intervalles par des "
         "virgules, écrivez un intervalle avec un tiret et veillez à ce que les intervalles ne se "
         "chevauchent pas."},
        {"QPrintDialog", "Duplex Settings Conflicts", "Conflits dans les réglages recto verso"},
        {"QPrintDialog", "There are conflicts in duplex settings. Do you want to fix them?",
         "Les réglages recto verso sont en conflit. Voulez-vous les corriger\u00a0?"},
        // The printer's properties, opened from the print dialog.
        {"QPrintPropertiesDialog", "Printer Properties", "Propriétés de l'imprimante"},
        {"QPrintPropertiesWidget", "Advanced", "Avancé"},
        {"QPrintPropertiesWidget", "There are conflicts in some options. Please fix them.",
         "Certaines options sont en conflit. Veuillez les corriger."},
        {"QPrintPropertiesDialog", "Page Setup Conflicts", "Conflits dans la mise en page"},
        {"QPrintPropertiesDialog",
         "There are conflicts in page setup options. Do you want to fix them?",
         "Certaines options de mise en page sont en conflit. Voulez-vous les corriger\u00a0?"},
        {"QPrintPropertiesDialog", "Advanced Option Conflicts",
         "Conflits dans les options avancées"},
        {"QPrintPropertiesDialog",
         "There are conflicts in some advanced options. Do you want to fix them?",
         "Certaines options avancées sont en conflit. Voulez-vous les corriger\u00a0?"},
    };
    // A linear search over the table. qstrcmp compares the bytes exactly, so a change of even one
    // character in Qt's source text stops the match.
    for (const Text& text : texts)
        if (qstrcmp(context, text.context) == 0 && qstrcmp(sourceText, text.source) == 0)
            return QString::fromUtf8(text.french);
    return {};
}

}  // namespace qtbackend
