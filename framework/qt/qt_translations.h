// Qt's own texts (the buttons and labels of its file, print and preview dialogs) in French.
#pragma once

#include <QTranslator>

namespace qtbackend {

// Installed for its life in the running QApplication. The program speaks one language, so its Qt
// dialogs read French whatever the desktop's locale; without Qt's French catalogue they stay
// English.
class QtTranslations {
  public:
    QtTranslations();
    ~QtTranslations();
    QtTranslations(const QtTranslations&) = delete;
    QtTranslations& operator=(const QtTranslations&) = delete;
    bool Loaded() const { return loaded_; }

  private:
    QTranslator translator_;
    bool loaded_ = false;
};

}  // namespace qtbackend
