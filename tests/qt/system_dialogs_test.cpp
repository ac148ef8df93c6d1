// Qt's dialogs as the backend shows them: a file's type told by its name alone (a folder like /proc
// never blocks the dialog), a title and a close box only, Qt's own texts in French.
#include <sys/stat.h>

#include <QCompleter>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QPageSetupDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <fstream>
#include <mutex>
#include <set>

#include "framework/qt/name_icon_provider.h"
#include "framework/qt/qt_translations.h"
#include "qt/qt_session.h"
#include "support/watchdog.h"

namespace {

using QtDialogs = QtSession;

framework::FileDialogRequest OpenIn(const std::filesystem::path& folder) {
    framework::FileDialogRequest request;
    request.title = L"Ouvrir";
    request.filters = {{L"Tous Fichiers (*.*)", L"*.*"}};
    request.initialName = (folder / "").wstring();
    return request;
}

TEST_F(QtDialogs, FileDialogReadsNoFileToTellItsType) {
    // A name that tells nothing over a PDF's first bytes, and a pipe nobody writes to.
    std::ofstream(Folder() / "donnees") << "%PDF-1.4\n";
    ASSERT_EQ(mkfifo((Folder() / "tube").c_str(), 0600), 0);
    const Watchdog watchdog(60);
    QString type;
    OnModal(QStringLiteral("file-dialog"), [&](QWidget* dialog) {
        auto* model = dialog->findChild<QFileSystemModel*>();
        type = model->type(model->index(QString::fromStdString((Folder() / "donnees").string())));
        if (type.isEmpty()) return false;  // still listing
        // The person goes to /proc, where a file may never answer a read, and chooses there.
        auto* files = static_cast<QFileDialog*>(dialog);
        files->setDirectory(QStringLiteral("/proc"));
        QTest::qWait(500);
        dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))
            ->setText(QStringLiteral("/proc/self/status"));
        static_cast<QDialog*>(files)->accept();
        return true;
    });
    const framework::FileDialogAnswer answer = Backend().RunFileDialog(OpenIn(Folder()));
    EXPECT_FALSE(type.contains(QStringLiteral("PDF"))) << type.toStdString();
    EXPECT_TRUE(answer.ok);
    EXPECT_EQ(answer.path, L"/proc/self/status");
}

// The print dialog's own completer for its output file names files by their names only: typing
// /proc/ there lists the folder without reading a file that never answers (as root, /proc/kmsg).
TEST_F(QtDialogs, PrintDialogsFileFieldCompletesProcWithoutReadingFiles) {
    const Watchdog watchdog(60);
    int listed = 0;
    OnModal(QStringLiteral("print-dialog"), [&](QWidget* dialog) {
        const auto models = dialog->findChildren<QFileSystemModel*>();
        EXPECT_FALSE(models.isEmpty());
        for (const QFileSystemModel* model : models)
            EXPECT_NE(dynamic_cast<const qtbackend::NameIconProvider*>(model->iconProvider()),
                      nullptr);
        auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
        field->setFocus();
        field->clear();
        QTest::keyClicks(field, QStringLiteral("/proc/"));
        WaitFor([&] { return field->completer()->completionCount() > 10; }, 10000);
        listed = field->completer()->completionCount();
        static_cast<QDialog*>(dialog)->reject();
        return true;
    });
    framework::PrintDialogRequest request;
    request.devMode = Backend().DefaultPrinter();
    Backend().RunPrintDialog(request);
    EXPECT_GT(listed, 10);
}

// The window manager shows a minimise or maximise button only for those hints.
TEST_F(QtDialogs, ModalDialogsHaveATitleAndACloseBoxOnly) {
    std::vector<std::pair<QString, Qt::WindowFlags>> seen;
    for (const char* name : {"message-box", "file-dialog"}) {
        OnModal(QString::fromLatin1(name), [&seen](QWidget* dialog) {
            seen.emplace_back(dialog->objectName(), dialog->windowFlags());
            static_cast<QDialog*>(dialog)->reject();
            return true;
        });
    }
    framework::MessageBoxRequest box;
    box.caption = L"Kurvomat";
    box.text = L"Question ?";
    box.type = MB_YESNO;
    Backend().MessageBox(box);
    Backend().RunFileDialog(OpenIn(Folder()));
    ASSERT_EQ(seen.size(), 2u);
    const Qt::WindowFlags frame = Qt::WindowType_Mask | Qt::WindowTitleHint |
                                  Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint;
    for (const auto& [name, flags] : seen)
        EXPECT_EQ(flags & frame, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
            << name.toStdString();
}

// The shell's "open" answers whether a program took the file: the desktop's launcher ending with
// a failure (no program for the type) is one; a launcher still running has found a program.
TEST_F(QtDialogs, ShellOpenAnswersWhetherAProgramTookTheFile) {
    const std::filesystem::path bin = Folder() / "bin", help = Folder() / "aide.chm";
    std::filesystem::create_directory(bin);
    std::ofstream(help) << "aide";
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (bin.string() + ":" + path).c_str(), 1);
    struct Case {
        const char* launcher;
        std::filesystem::path file;
        bool opened;
    };
    // The running launcher comes last: a shell reads its script as it goes.
    const Case cases[] = {{"exit 0", help, true},
                          {"exit 3", help, false},
                          {"exit 0", Folder() / "absent.chm", false},
                          {"exec >/dev/null 2>&1; sleep 3", help, true}};
    for (const Case& c : cases) {
        std::ofstream(bin / "xdg-open") << "#!/bin/sh\n" << c.launcher << "\n";
        std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
        std::string quoted(1, '"');  // piece by piece: GCC 12 warns falsely on "\"" + string
        quoted += c.file.string() + '"';
        EXPECT_EQ(Backend().ShellExecute("open", quoted), c.opened)
            << c.launcher << " on " << c.file;
    }
    setenv("PATH", path.c_str(), 1);
}

// Installed before the program's translators, so asked only for the texts they leave English.
class Untranslated : public QTranslator {
  public:
    QString translate(const char* context, const char* source, const char*, int) const override {
        if (qstrcmp(source, "QT_LAYOUT_DIRECTION") == 0) return {};  // a setting, not a text
        // Qt's names of file types, asked for by a dialog's file model before the program gives
        // it its own (NameIconProvider, checked below: "dossier").
        if (qstrcmp(context, "QAbstractFileIconProvider") == 0) return {};
        const std::lock_guard lock(mutex_);
        texts_.insert(std::string(context) + ": " + source);
        return {};
    }
    std::set<std::string> Texts() const {
        const std::lock_guard lock(mutex_);
        return texts_;
    }

  private:
    mutable std::mutex mutex_;  // file system models look up names in their own threads
    mutable std::set<std::string> texts_;
};

// The program has one language: Qt's own texts read French on a desktop that is not French.
TEST_F(QtDialogs, QtDialogsSpeakFrenchWhateverTheDesktopsLocale) {
    const QLocale desktop;
    const std::filesystem::path folder = Folder() / "mesures";
    std::filesystem::create_directory(folder);
    for (const QLocale& locale : {QLocale::c(), QLocale(QLocale::English, QLocale::UnitedStates)}) {
        SCOPED_TRACE(locale.name().toStdString());
        QLocale::setDefault(locale);
        Untranslated untranslated;
        QCoreApplication::installTranslator(&untranslated);
        const qtbackend::QtTranslations translations;
        EXPECT_TRUE(translations.Loaded());
        QString folderType, cancel, nameLabel, printTitle, printButton, propertiesTitle, advanced;
        OnModal(QStringLiteral("file-dialog"), [&](QWidget* dialog) {
            const auto* model = dialog->findChild<QFileSystemModel*>();
            folderType = model->type(model->index(QString::fromStdString(folder.string())));
            if (folderType.isEmpty()) return false;  // still listing
            cancel =
                dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->text();
            nameLabel = dialog->findChild<QLabel*>(QStringLiteral("fileNameLabel"))->text();
            static_cast<QDialog*>(dialog)->reject();
            return true;
        });
        Backend().RunFileDialog(OpenIn(Folder()));
        // The print dialog with its options, its printer's properties, then its refusal of a
        // page list it cannot read (a field open with an installed printer only: filled here).
        int step = 0;
        OnModal(QStringLiteral("print-dialog"), [&](QWidget* dialog) {
            auto* buttons = dialog->findChild<QDialogButtonBox*>();
            if (step == 0) {
                printTitle = dialog->windowTitle();
                printButton = buttons->button(QDialogButtonBox::Ok)->text();
                for (QAbstractButton* button : buttons->buttons())
                    if (buttons->buttonRole(button) == QDialogButtonBox::ResetRole)
                        button->click();  // "Options >>"
                QMetaObject::invokeMethod(
                    dialog->findChild<QPushButton*>(QStringLiteral("properties")),
                    &QPushButton::click, Qt::QueuedConnection);
            } else if (step == 1) {
                dialog->findChild<QRadioButton*>(QStringLiteral("pagesRadioButton"))
                    ->setChecked(true);
                dialog->findChild<QLineEdit*>(QStringLiteral("pagesLineEdit"))
                    ->setText(QStringLiteral("deux"));
                OnModal(QString(), [](QWidget* box) {
                    static_cast<QDialog*>(box)->reject();
                    return true;
                });
                QMetaObject::invokeMethod(static_cast<QDialog*>(dialog), &QDialog::accept,
                                          Qt::QueuedConnection);
            } else {
                static_cast<QDialog*>(dialog)->reject();
            }
            return ++step == 3;
        });
        OnModal(QString(), [&](QWidget* dialog) {
            propertiesTitle = dialog->windowTitle();
            const auto* tabs = dialog->findChild<QTabWidget*>(QStringLiteral("tabs"));
            advanced = tabs->tabText(tabs->count() - 1);
            static_cast<QDialog*>(dialog)->reject();
            return true;
        });
        framework::PrintDialogRequest request;
        request.devMode = Backend().DefaultPrinter();
        Backend().RunPrintDialog(request);
        // These two set all their texts as they are built.
        QPrinter printer;
        const QPageSetupDialog setup(&printer);
        const QPrintPreviewDialog preview(&printer);
        EXPECT_EQ(step, 3);
        EXPECT_EQ(untranslated.Texts(), std::set<std::string>());
        EXPECT_EQ(folderType.toStdString(), "dossier");
        EXPECT_EQ(cancel.toStdString(), "Annuler");
        EXPECT_EQ(nameLabel.toStdString(), "&Nom de fichier :");
        EXPECT_EQ(printTitle.toStdString(), "Imprimer");
        EXPECT_EQ(printButton.toStdString(), "Im&primer");
        EXPECT_EQ(propertiesTitle.toStdString(), "Propriétés de l'imprimante");
        EXPECT_EQ(advanced.toStdString(), "Avancé");
        // The program's own French for Qt, word for word: some of these boxes open only with a
        // real printer. A question mark follows a no-break space.
        const char* const texts[][3] = {
            {"QPrintSettingsOutput", "Double Sided Printing", "Impression recto verso"},
            {"QPrintDialog", "Duplex Settings Conflicts", "Conflits dans les réglages recto verso"},
            {"QPrintDialog", "There are conflicts in duplex settings. Do you want to fix them?",
             "Les réglages recto verso sont en conflit. Voulez-vous les corriger\u00a0?"},
            {"QPrintPropertiesDialog", "Page Setup Conflicts", "Conflits dans la mise en page"},
            {"QPrintPropertiesDialog",
             "There are conflicts in page setup options. Do you want to fix them?",
             "Certaines options de mise en page sont en conflit. Voulez-vous les "
             "corriger\u00a0?"},
        };
        for (const auto& [context, source, french] : texts)
            EXPECT_EQ(QCoreApplication::translate(context, source).toStdString(), french) << source;
    }
    QLocale::setDefault(desktop);
}

}  // namespace
