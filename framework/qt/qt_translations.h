// Qt's own texts (the buttons and labels of its file, print and preview dialogs) in French.
#pragma once

#include <QLocale>
#include <QTranslator>

namespace qtbackend {

// Installed for its life in the running QApplication. The program speaks one language, so its Qt
// dialogs read French whatever the desktop's locale: Qt's French catalogue, the texts of the
// print dialogs that it lacks, and French as Qt's default locale for the names Qt takes from
// elsewhere (file types: "dossier"). Without the catalogue the buttons and labels stay English.
class QtTranslations {
  public:
    QtTranslations();
    ~QtTranslations();
    QtTranslations(const QtTranslations&) = delete;
    QtTranslations& operator=(const QtTranslations&) = delete;
    bool Loaded() const { return loaded_; }

  private:
    // The texts of Qt's dialogs that its French catalogue leaves English.
    class Missing : public QTranslator {
      public:
        QString translate(const char* context, const char* sourceText, const char* disambiguation,
                          int n) const override;
    };

    QLocale previous_;
    QTranslator translator_;
    Missing missing_;
    bool loaded_ = false;
};

}  // namespace qtbackend
