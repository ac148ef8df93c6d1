// The document protocol (new, open, save, the offer to save), the recent-file list with its
// menu and its settings file, the file dialog, exit.
#include <sys/resource.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>

#include "common/text_conversion.h"
#include "framework/backend.h"
#include "support/watchdog.h"
#include "test_app.h"

namespace fwtest {
namespace {

using Events = std::vector<std::string>;

// What the document did (paints left out).
Events DocEvents() {
    // Paints follow the window's redraws rather than the document, so leaving out "draw" lets each
    // test compare the document's own steps as an exact list.
    Events out;
    for (const std::string& e : TheLog().events)
        if (e != "draw") out.push_back(e);
    return out;
}

// Goes through the path's narrow string, the same conversion the tests apply to every expected
// path, so both sides of a comparison are built alike.
std::wstring Wide(const std::filesystem::path& p) {
    return NarrowToWide(p.string());
}

// Each test starts with a.tst holding "AAA" and b.tst holding "BBB" in the test folder; events
// such as "open AAA" name the text the document read.
class DocumentTest : public FrameworkTest {
  protected:
    void SetUp() override {
        // The base set-up runs first so that the folder exists before the two files are written
        // into it.
        FrameworkTest::SetUp();
        a = folder / "a.tst";
        b = folder / "b.tst";
        WriteFile(a, "AAA");
        WriteFile(b, "BBB");
    }
    // Both steps are needed: the offer-to-save tests go by the flag, while the save tests check
    // that "changed" is the text that reaches the file.
    void Modify() {
        Doc()->content = "changed";
        Doc()->SetModifiedFlag(TRUE);
    }
    std::filesystem::path a, b;
};

// Without an argument the start makes one new, unnamed, unmodified document and adds nothing to
// the recent files.
TEST_F(DocumentTest, NewDocumentAtStart) {
    ASSERT_TRUE(StartApp());
    EXPECT_EQ(DocEvents(), Events{"new"});
    ASSERT_NE(Doc(), nullptr);
    EXPECT_EQ(Doc()->GetPathName(), L"");
    EXPECT_FALSE(Doc()->IsModified());
    EXPECT_TRUE(driver->RecentFiles().empty());
}

TEST_F(DocumentTest, DocumentNamedOnTheCommandLine) {
    // The quoted path opens that file, names the document and the window title after it, and makes
    // it the only recent file.
    ASSERT_TRUE(StartApp(L"\"" + Wide(a) + L"\""));
    EXPECT_EQ(DocEvents(), Events{"open AAA"});
    EXPECT_EQ(Doc()->GetPathName(), Wide(a));
    EXPECT_EQ(driver->MainWindowTitle(), L"a.tst - Testeur");
    EXPECT_EQ(driver->RecentFiles(), std::vector<std::wstring>{Wide(a)});
}

TEST_F(DocumentTest, CommandLineQuotesAndOptions) {
    const std::filesystem::path spaced = folder / "a b.tst";
    WriteFile(spaced, "SPACED");
    // Options are skipped; the first plain argument is the document; quotes group blanks.
    ASSERT_TRUE(StartApp(L"-option  \"" + Wide(spaced) + L"\" " + Wide(a)));
    EXPECT_EQ(DocEvents(), Events{"open SPACED"});
    // The application keeps the whole command line as given, options and quotes included; only the
    // document choice skips them.
    EXPECT_STREQ(driver->App()->m_lpCmdLine,
                 (L"-option  \"" + Wide(spaced) + L"\" " + Wide(a)).c_str());
}

TEST_F(DocumentTest, ProfileEntriesRoundTripWhateverTheyHold) {
    ASSERT_TRUE(StartApp());
    CWinApp* app = driver->App();
    // An entry never written answers the default given, here 7.
    EXPECT_EQ(app->GetProfileInt(L"Réglages", L"Pages", 7), 7u);
    EXPECT_TRUE(app->WriteProfileInt(L"Réglages", L"Pages", 3));
    const std::wstring values[] = {L"Données à part", L"ligne\nsuivante\r", L" blancs\t ",
                                   L"\"entre guillemets\"", L"\\n n'est pas \\x0A"};
    for (const std::wstring& value : values)
        EXPECT_TRUE(app->WriteProfileString(L"Réglages", L"Nom", value.c_str()) &&
                    app->GetProfileString(L"Réglages", L"Nom") == value)
            << WideToNarrow(value);
    // A character without a UTF-8 form would come back as another text: refused.
    const std::wstring surrogate{L'a', static_cast<wchar_t>(0xD800), L'b'};
    // The lone 0xD800 has no UTF-8 form, so the write is refused rather than storing a different
    // text.
    EXPECT_FALSE(app->WriteProfileString(L"Réglages", L"Coupé", surrogate.c_str()));
    // The refused write leaves the earlier entry intact and creates no entry of its own, as the
    // next check shows with its default.
    EXPECT_EQ(app->GetProfileInt(L"Réglages", L"Pages", 7), 3u);
    EXPECT_EQ(app->GetProfileString(L"Réglages", L"Coupé", L"absent"), L"absent");
    // The settings path is the test's config folder, then the key, then the application name with
    // ".conf".
    EXPECT_EQ(framework::ProfileFilePath(L"Z-W", L"Testeur"),
              (folder / "config" / "Z-W" / "Testeur.conf").string());
}

TEST_F(DocumentTest, ProfileBehindALinkIsWrittenThroughIt) {
    // Settings kept elsewhere and linked into the configuration folder stay linked.
    const std::filesystem::path settings = folder / "config" / "Z-W" / "Testeur.conf";
    const std::filesystem::path kept = folder / "reglages" / "testeur.conf";
    std::filesystem::create_directories(settings.parent_path());
    std::filesystem::create_directories(kept.parent_path());
    // The link is made before the target exists, so the first settings write has to create the
    // target through the link.
    std::filesystem::create_symlink(kept, settings);
    ASSERT_TRUE(StartApp());
    EXPECT_TRUE(driver->App()->WriteProfileInt(L"Réglages", L"Pages", 3));
    // A plain file in place of the link would pass a read-back check, so the link itself and the
    // target's text are both checked.
    EXPECT_TRUE(std::filesystem::is_symlink(settings));
    EXPECT_NE(ReadFile(kept).find("Pages=3"), std::string::npos);
}

TEST_F(DocumentTest, ProfileWriteCutShortFailsAndKeepsTheOldFile) {
    // A settings text longer than stdio's buffer, under a file-size limit (as on a full disk):
    // the write fails and the settings file keeps its old text whole.
    ASSERT_TRUE(StartApp());
    CWinApp* app = driver->App();
    ASSERT_TRUE(app->WriteProfileInt(L"Réglages", L"Pages", 3));
    const std::filesystem::path settings = folder / "config" / "Z-W" / "Testeur.conf";
    const std::string before = ReadFile(settings);
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit limit = old;
    // The limit is 4096 bytes, while the value is 4 * BUFSIZ one-byte characters, so the settings
    // text cannot fit.
    limit.rlim_cur = 4096;
    // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the test
    // process.
    void (*oldHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    const bool written =
        app->WriteProfileString(L"Réglages", L"Nom", std::wstring(4 * BUFSIZ, L'x').c_str());
    // Limit and handler are put back before any check, so no later code runs under the small
    // limit.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(written);
    EXPECT_EQ(ReadFile(settings), before);
    EXPECT_EQ(app->GetProfileInt(L"Réglages", L"Pages", 7), 3u);
}

TEST_F(DocumentTest, StartFailsWhenTheNamedDocumentCannotBeOpened) {
    // What does not open as a file is told in the framework's words with the reason, at once (a
    // pipe nobody writes to would wait for good), and the start fails.
    std::filesystem::create_directory(folder / "dossier");
    // Opening a FIFO for reading waits for a writer, so this case shows the start refuses it at
    // once instead of blocking.
    ASSERT_EQ(mkfifo((folder / "tube").c_str(), 0600), 0);
    const std::pair<const char*, const wchar_t*> cases[] = {
        {"absent.tst", L"Aucun fichier ou dossier de ce nom"},
        {"dossier", L"C'est un dossier"},
        {"tube", L"ce n'est pas un fichier ordinaire"},
    };
    const Watchdog watchdog(20);
    for (const auto& [name, reason] : cases) {
        SCOPED_TRACE(name);
        // Clearing records per case makes the single message box checked below the one of this
        // case.
        driver->ClearRecords();
        // The queued OK answers the error box; without it the box would have no answer.
        driver->AnswerMessageBox(IDOK);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(StartApp(Wide(folder / name)));
        // The one-second bound is what shows the pipe was refused without waiting.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
        ASSERT_EQ(driver->MessageBoxes().size(), 1u);
        EXPECT_EQ(driver->MessageBoxes()[0].text,
                  L"Le document " + Wide(folder / name) + L" ne peut pas être ouvert : " + reason);
        EXPECT_EQ(driver->MessageBoxes()[0].type, MB_OK | MB_ICONEXCLAMATION);
        EXPECT_FALSE(driver->IsRunning());
    }
    // A file the document refuses: no message of the framework's, the start fails too.
    driver->ClearRecords();
    // The test document refuses a file holding "bad"; this failure comes from the document, not
    // from opening the file.
    WriteFile(a, "bad");
    EXPECT_FALSE(StartApp(Wide(a)));
    EXPECT_TRUE(driver->MessageBoxes().empty());
    // No main frame is left when the start fails.
    EXPECT_EQ(driver->MainFrame(), nullptr);
}

TEST_F(DocumentTest, OfferToSaveBeforeANewDocument) {
    ASSERT_TRUE(StartApp(Wide(a)));
    struct Case {
        int answer;
        bool replaced;
    };
    // Cancel keeps the modified document and logs nothing; No drops the changes and a new document
    // replaces it.
    for (const Case& c : {Case{IDCANCEL, false}, Case{IDNO, true}}) {
        Modify();
        // Clearing the log per round leaves only this round's events for the check below.
        TheLog().Clear();
        driver->AnswerMessageBox(c.answer);
        // This round uses the key, the last part uses the menu: both routes must reach the same
        // question.
        EXPECT_TRUE(driver->PressKey('N', true));
        ASSERT_FALSE(driver->MessageBoxes().empty());
        EXPECT_EQ(driver->MessageBoxes().back().text,
                  L"Le document a.tst a été modifié.\nFaut-il enregistrer ses modifications ?");
        EXPECT_EQ(driver->MessageBoxes().back().type, MB_YESNOCANCEL | MB_ICONEXCLAMATION);
        // After Cancel the document is still modified; after No the new document is not.
        EXPECT_EQ(Doc()->IsModified(), !c.replaced) << c.answer;
        EXPECT_EQ(DocEvents(), c.replaced ? Events{"new"} : Events{}) << c.answer;
    }
    // Not modified: no question.
    TheLog().Clear();
    // The second round left a new, unmodified document, so no question is asked and the box count
    // stays at the two of the loop.
    EXPECT_TRUE(driver->ChooseMenu(ID_FILE_NEW));
    EXPECT_EQ(driver->MessageBoxes().size(), 2u);
    EXPECT_EQ(DocEvents(), Events{"new"});
    // No round answered Yes, so a.tst keeps its text.
    EXPECT_EQ(ReadFile(a), "AAA");
}

TEST_F(DocumentTest, YesSavesUnderTheDocumentsNameThenGoesOn) {
    ASSERT_TRUE(StartApp(Wide(a)));
    Modify();
    TheLog().Clear();
    driver->AnswerMessageBox(IDYES);
    EXPECT_TRUE(driver->ChooseMenu(ID_FILE_NEW));
    // Yes saves to the document's own path first, then the new document is made, with no file
    // dialog in between.
    EXPECT_EQ(DocEvents(), (Events{"save " + a.string(), "new"}));
    EXPECT_EQ(ReadFile(a), "changed");
    EXPECT_TRUE(driver->FileDialogs().empty());
}

TEST_F(DocumentTest, YesOnANewDocumentAsksForAName) {
    ASSERT_TRUE(StartApp());
    Modify();
    TheLog().Clear();
    driver->AnswerMessageBox(IDYES);
    // A document with no path cannot be saved without a name, so Yes leads to a save dialog and
    // this queued answer is the name.
    driver->AnswerFileDialog(Wide(folder / "nouveau"));
    EXPECT_TRUE(driver->ChooseMenu(ID_FILE_NEW));
    ASSERT_EQ(driver->FileDialogs().size(), 1u);
    EXPECT_FALSE(driver->FileDialogs()[0].open);
    EXPECT_EQ(driver->FileDialogs()[0].title, L"Enregistrer sous");
    // The dialog is a save dialog titled "Enregistrer sous" and proposes "sans titre", with the
    // chosen file receiving the content.
    EXPECT_EQ(driver->FileDialogs()[0].initialName, L"sans titre");
    EXPECT_EQ(ReadFile(folder / "nouveau"), "changed");
    EXPECT_EQ(DocEvents().back(), "new");
}

TEST_F(DocumentTest, CancelledSaveDialogOrFailedSaveKeepsTheDocument) {
    ASSERT_TRUE(StartApp());
    Modify();
    TheLog().Clear();
    driver->AnswerMessageBox(IDYES);
    // Cancelling the save dialog stops the whole new command: content and flag stay as they were.
    driver->CancelFileDialog();
    EXPECT_TRUE(driver->ChooseMenu(ID_FILE_NEW));
    EXPECT_TRUE(Doc()->IsModified());
    EXPECT_EQ(Doc()->content, "changed");
    // A save that fails (no such folder): still modified, still unnamed, nothing replaced.
    driver->AnswerMessageBox(IDYES);
    // A file in a missing folder: the save is tried, fails, and the new document is not made.
    driver->AnswerFileDialog(Wide(folder / "absent" / "x.tst"));
    EXPECT_TRUE(driver->ChooseMenu(ID_FILE_NEW));
    EXPECT_TRUE(Doc()->IsModified());
    EXPECT_EQ(Doc()->GetPathName(), L"");
    // The log since the clear holds only the failed save: the cancelled dialog logged nothing and
    // no "new" followed.
    EXPECT_EQ(DocEvents(), Events{"save " + (folder / "absent" / "x.tst").string()});
}

TEST_F(DocumentTest, SaveCommandUsesTheNameOrAsksWhenTheFileIsReadOnly) {
    ASSERT_TRUE(StartApp(Wide(a)));
    Modify();
    TheLog().Clear();
    // With a name, the save key writes straight to it and clears the flag.
    EXPECT_TRUE(driver->PressKey('S', true));
    EXPECT_EQ(DocEvents(), Events{"save " + a.string()});
    EXPECT_FALSE(Doc()->IsModified());
    // A read-only file is not written: the name is asked for.
    chmod(a.c_str(), 0444);
    Doc()->content = "second";
    Doc()->SetModifiedFlag(TRUE);
    // Answers are queued in the order they are asked: first the file dialog gives b, then Yes to
    // replacing b.
    driver->AnswerFileDialog(Wide(b));
    driver->AnswerMessageBox(IDYES);  // b exists: replace it
    EXPECT_TRUE(driver->ChooseMenu(ID_FILE_SAVE));
    EXPECT_EQ(ReadFile(b), "second");
    // a.tst keeps the text of the first save; the read-only file was not written.
    EXPECT_EQ(ReadFile(a), "changed");
    EXPECT_EQ(Doc()->GetPathName(), Wide(b));
    EXPECT_EQ(driver->MainWindowTitle(), L"b.tst - Testeur");
    // The save under b renames the document, so b moves before a in the recent files.
    EXPECT_EQ(driver->RecentFiles(), (std::vector<std::wstring>{Wide(b), Wide(a)}));
}

TEST_F(DocumentTest, FileDialogAddsTheDefaultExtensionAndAsksBeforeReplacing) {
    ASSERT_TRUE(StartApp());
    struct Case {
        const wchar_t* typed;
        const wchar_t* chosen;
        bool asked;
    };
    WriteFile(folder / "exists.GEN", "x");
    // A name without an extension gets the default "GEN" as given; one with an extension keeps it;
    // an existing file is asked about before it is taken.
    for (const Case& c :
         {Case{L"plain", L"plain.GEN", false}, Case{L"with.ext", L"with.ext", false},
          Case{L"exists", L"exists.GEN", true}}) {
        CFileDialog dialog(FALSE, L"GEN", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                           L"Applications (*.gen)|*.gen|Tous (*.*)|*.*||");
        dialog.GetOFN().lpstrTitle = L"Titre";
        // The second argument chooses filter 2, which the dialog must hand back in nFilterIndex.
        driver->AnswerFileDialog(Wide(folder / c.typed), 2);
        if (c.asked) driver->AnswerMessageBox(IDYES);
        // The count before the dialog lets the check below count only this round's replace
        // question.
        const std::size_t boxes = driver->MessageBoxes().size();
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(dialog.GetPathName(), Wide(folder / c.chosen));
        EXPECT_EQ(dialog.GetOFN().nFilterIndex, 2u);
        EXPECT_EQ(driver->MessageBoxes().size(), boxes + (c.asked ? 1 : 0)) << c.typed;
    }
    // The last request shows the dialog passed on its title, its default extension, its flags and
    // its filters split from the pipe-separated text.
    const auto& record = driver->FileDialogs().back();
    EXPECT_EQ(record.title, L"Titre");
    EXPECT_EQ(record.defaultExtension, L"GEN");
    EXPECT_EQ(record.filters, (std::vector<std::pair<std::wstring, std::wstring>>{
                                  {L"Applications (*.gen)", L"*.gen"}, {L"Tous (*.*)", L"*.*"}}));
    EXPECT_EQ(record.flags & (OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT),
              OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT);
}

TEST_F(DocumentTest, NoToTheReplaceQuestionReturnsToTheDialog) {
    ASSERT_TRUE(StartApp());
    WriteFile(folder / "exists.GEN", "x");
    CFileDialog dialog(FALSE, L"GEN", L"depart", OFN_OVERWRITEPROMPT, L"A (*.gen)|*.gen||");
    // The first answer names an existing file, No refuses to replace it, and the reopened dialog
    // is then cancelled, so DoModal answers IDCANCEL.
    driver->AnswerFileDialog(Wide(folder / "exists.GEN"));
    driver->AnswerMessageBox(IDNO);
    driver->CancelFileDialog();
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    ASSERT_EQ(driver->FileDialogs().size(), 2u);
    EXPECT_EQ(driver->FileDialogs()[0].initialName, L"depart");
    // The reopened dialog starts from the refused path rather than from "depart".
    EXPECT_EQ(driver->FileDialogs()[1].initialName, Wide(folder / "exists.GEN"));
    EXPECT_EQ(driver->MessageBoxes().back().text, L"Le fichier " + Wide(folder / "exists.GEN") +
                                                      L" existe déjà.\nFaut-il le remplacer ?");
    // An open dialog never asks.
    CFileDialog open(TRUE, L"GEN", nullptr, OFN_OVERWRITEPROMPT, L"A (*.gen)|*.gen||");
    driver->AnswerFileDialog(Wide(folder / "exists.GEN"));
    EXPECT_EQ(open.DoModal(), IDOK);
}

TEST_F(DocumentTest, FilterSyntax) {
    struct Case {
        const wchar_t* filter;
        std::vector<std::pair<std::wstring, std::wstring>> entries;
    };
    // Text is read as label|pattern pairs up to "||"; a missing end still yields the pairs, an
    // empty text none, and a label without a pattern gets an empty one.
    const std::vector<Case> cases = {
        {L"A (*.a)|*.a||", {{L"A (*.a)", L"*.a"}}},
        {L"A|*.a|B|*.b|C|*.*||", {{L"A", L"*.a"}, {L"B", L"*.b"}, {L"C", L"*.*"}}},
        {L"A|*.a", {{L"A", L"*.a"}}},
        {L"", {}},
        {L"A|*.a|B||", {{L"A", L"*.a"}, {L"B", L""}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseFileFilter(c.filter), c.entries) << WideToNarrow(c.filter);
}

TEST_F(DocumentTest, RecentFileMenuOpensItsEntriesAndKeepsOnesThatFail) {
    ASSERT_TRUE(StartApp());
    // Before any name, the first recent-file item is disabled and shows the placeholder text.
    EXPECT_FALSE(driver->IsMenuItemEnabled(ID_FILE_MRU_FILE1));
    EXPECT_EQ(driver->MenuItemText(ID_FILE_MRU_FILE1), L"Fichier récent");
    ASSERT_NE(Doc(), nullptr);
    Doc()->SetPathName(Wide(a).c_str());
    Doc()->SetPathName(Wide(b).c_str());
    // Entries are numbered "&1", "&2" with the full path, newest first.
    EXPECT_EQ(driver->MenuItemText(ID_FILE_MRU_FILE1), L"&1 " + Wide(b));
    EXPECT_EQ(driver->MenuItemText(ID_FILE_MRU_FILE1 + 1), L"&2 " + Wide(a));
    EXPECT_TRUE(driver->IsMenuItemEnabled(ID_FILE_MRU_FILE1 + 1));
    // Highlighting an entry shows its prompt in the first status pane; the menu is closed before a
    // command is chosen.
    driver->HighlightMenuItem(ID_FILE_MRU_FILE1 + 1);
    EXPECT_EQ(driver->StatusPane(0), L"Ouvre ce document");
    driver->CloseMenu();
    TheLog().Clear();
    EXPECT_TRUE(driver->ChooseMenu(ID_FILE_MRU_FILE1 + 1));
    EXPECT_EQ(DocEvents(), Events{"open AAA"});
    // Opening a from the list moves it to the front.
    EXPECT_EQ(driver->RecentFiles(), (std::vector<std::wstring>{Wide(a), Wide(b)}));
    // b disappears: choosing it says why and changes nothing; it may come back.
    std::filesystem::remove(b);
    driver->AnswerMessageBox(IDOK);
    // The command still counts as handled when the open fails: the message says why, while the
    // list and the document stay as they were.
    EXPECT_TRUE(driver->ChooseMenu(ID_FILE_MRU_FILE1 + 1));
    EXPECT_EQ(driver->MessageBoxes().back().text,
              L"Le document " + Wide(b) +
                  L" ne peut pas être ouvert : Aucun fichier ou dossier de ce nom");
    EXPECT_EQ(driver->RecentFiles(), (std::vector<std::wstring>{Wide(a), Wide(b)}));
    EXPECT_EQ(Doc()->GetPathName(), Wide(a));
    WriteFile(b, "BBB");
    EXPECT_TRUE(driver->ChooseMenu(ID_FILE_MRU_FILE1 + 1));
    EXPECT_EQ(Doc()->GetPathName(), Wide(b));
}

TEST_F(DocumentTest, RecentFileListKeepsFourMostRecentFirst) {
    ASSERT_TRUE(StartApp());
    // Four entries are kept: after "1" to "5" the list is 5, 4, 3, 2, and adding "3" again moves
    // it to the front, giving 3, 5, 4, 2.
    for (const char* name : {"1", "2", "3", "4", "5", "3"})
        Doc()->SetPathName(Wide(folder / name).c_str());
    EXPECT_EQ(driver->RecentFiles(),
              (std::vector<std::wstring>{Wide(folder / "3"), Wide(folder / "5"), Wide(folder / "4"),
                                         Wide(folder / "2")}));
    // A path given without its folder is kept in full.
    Doc()->SetPathName(L"relatif.tst");
    // The relative name is stored against the current folder.
    EXPECT_EQ(driver->RecentFiles().front(), Wide(std::filesystem::current_path() / "relatif.tst"));
    // Without the flag nothing is added.
    Doc()->SetPathName(L"sans nom", FALSE);
    EXPECT_EQ(driver->RecentFiles().size(), 4u);
    EXPECT_EQ(Doc()->GetTitle(), L"sans nom");
}

TEST_F(DocumentTest, RecentFilesSurviveARestartInTheSettingsFile) {
    ASSERT_TRUE(StartApp(Wide(a)));
    Doc()->SetPathName(Wide(b).c_str());
    // Closing the main window writes the list into the settings file, File1 the newest.
    driver->CloseMainWindow();
    EXPECT_FALSE(driver->IsRunning());
    const std::filesystem::path settings = folder / "config" / "Z-W" / "Testeur.conf";
    const std::string text = ReadFile(settings);
    EXPECT_NE(text.find("[Recent File List]"), std::string::npos) << text;
    EXPECT_NE(text.find("File1=" + b.string()), std::string::npos) << text;
    EXPECT_NE(text.find("File2=" + a.string()), std::string::npos) << text;
    // The restart, with no document named, reads the list back in the same order.
    ASSERT_TRUE(StartApp());
    EXPECT_EQ(driver->RecentFiles(), (std::vector<std::wstring>{Wide(b), Wide(a)}));
}

// The profile of the backend interface, refusing one value; nothing else of it is used.
class RefusingProfile : public framework::Backend {
  public:
    explicit RefusingProfile(std::wstring refused) : refused_(std::move(refused)) {}
    bool WriteProfile(const std::wstring& key, const std::wstring& app, const std::wstring& section,
                      const std::wstring& entry, const std::wstring& value) override {
        // Refuses exactly one value and passes every other write to the base backend, so the list
        // writing below meets one failing entry.
        return value != refused_ && Backend::WriteProfile(key, app, section, entry, value);
    }
    // The other members do nothing and answer cancel, empty or false; while this backend is set,
    // the test calls only WriteList and ReadList.
    void PaintNow(HWND) override {}
    void RunModalLoop(HWND, const std::function<bool()>&) override {}
    std::uint64_t NowMs() const override { return 0; }
    int MessageBox(const framework::MessageBoxRequest&) override { return IDCANCEL; }
    framework::FileDialogAnswer RunFileDialog(const framework::FileDialogRequest&) override {
        return {};
    }
    framework::PrintDialogAnswer RunPrintDialog(const framework::PrintDialogRequest&) override {
        return {};
    }
    bool RunPrintJob(const DEVMODE&, const std::wstring&, bool,
                     const std::function<void(framework::PrintJob&)>&) override {
        return false;
    }
    bool ShellExecute(const std::string&, const std::string&) override { return false; }

  private:
    std::wstring refused_;
};

TEST_F(DocumentTest, RecentFilesKeepAnyNameAndLeaveOutWhatTheProfileRefuses) {
    // Line breaks, tabs, blanks at the end, quotes and backslashes are part of a file's name.
    const std::vector<std::wstring> odd = {
        Wide(folder / "ligne\nsuivante.tst"), Wide(folder / "blanc final.tst "),
        Wide(folder / "\"cité\\x41\".tst"), Wide(folder / "tab\t.tst")};
    ASSERT_TRUE(StartApp());
    // Names are added oldest first, so the newest-first list equals odd in order; the restart
    // shows they survive the settings file unchanged.
    for (auto it = odd.rbegin(); it != odd.rend(); ++it) Doc()->SetPathName(it->c_str());
    EXPECT_EQ(driver->RecentFiles(), odd);
    driver->CloseMainWindow();
    ASSERT_TRUE(StartApp());
    EXPECT_EQ(driver->RecentFiles(), odd);

    // A refused entry is left out and the later ones move up: no name of the list written
    // before stays in its place.
    framework::RecentFileList list(4);
    // After these adds the list is c, refusé, a, newest first.
    for (const char* name : {"a.tst", "refusé.tst", "c.tst"}) list.Add(Wide(folder / name));
    RefusingProfile refusing(Wide(folder / "refusé.tst"));
    framework::Backend& headless = framework::CurrentBackend();
    // The refusing backend is set only for the write and read, and the previous one is put back
    // before the check.
    framework::SetBackend(&refusing);
    list.WriteList(L"Recent File List");
    framework::RecentFileList read(4);
    read.ReadList(L"Recent File List");
    framework::SetBackend(&headless);
    // c is File1 and a moves up to File2; the entries written earlier in the file must not come
    // back after them.
    EXPECT_EQ(read.Entries(), (std::vector<std::wstring>{Wide(folder / "c.tst"), Wide(a)}));
}

TEST_F(DocumentTest, BrokenSettingsFileIsReadDefensively) {
    const std::filesystem::path settings = folder / "config" / "Z-W" / "Testeur.conf";
    std::filesystem::create_directories(settings.parent_path());
    // Stray text, an unclosed header, a carriage return, an empty key, a fifth-or-later number, a
    // line without '=' and a repeated path: by the expected list, only File1 gives an entry.
    WriteFile(settings,
              "garbage\n[Recent File List\n[Recent File List]\nFile1=/x/y.tst\r\n=no "
              "key\nFile9=/z\nFile2\nFile3=/x/y.tst\n");
    ASSERT_TRUE(StartApp());
    EXPECT_EQ(driver->RecentFiles(), std::vector<std::wstring>{L"/x/y.tst"});
}

TEST_F(DocumentTest, ExitOffersToSaveAndCancelKeepsRunning) {
    ASSERT_TRUE(StartApp(Wide(a)));
    Modify();
    driver->AnswerMessageBox(IDCANCEL);
    // Cancel to the save offer stops the exit: the program runs on with its frame.
    EXPECT_TRUE(driver->ChooseMenu(ID_APP_EXIT));
    EXPECT_TRUE(driver->IsRunning());
    EXPECT_NE(driver->MainFrame(), nullptr);
    // No exits without saving, so a.tst keeps "AAA".
    driver->AnswerMessageBox(IDNO);
    EXPECT_TRUE(driver->ChooseMenu(ID_APP_EXIT));
    EXPECT_FALSE(driver->IsRunning());
    EXPECT_EQ(ReadFile(a), "AAA");
}

TEST_F(DocumentTest, FailedOpenOfAnUntouchedDocumentKeepsIt) {
    ASSERT_TRUE(StartApp(Wide(a)));
    Modify();
    WriteFile(b, "bad");
    // Naming b then a puts b second in the list while the document is named a again.
    Doc()->SetPathName(Wide(b).c_str());
    Doc()->SetPathName(Wide(a).c_str());
    // The document is modified, so the open first offers to save; No leaves a.tst as it is.
    driver->AnswerMessageBox(IDNO);  // do not save a
    EXPECT_TRUE(driver->ChooseMenu(ID_FILE_MRU_FILE1 + 1));
    // The refused file left the document unmodified: it keeps its name, its modified flag and
    // the recent files.
    EXPECT_EQ(Doc()->GetPathName(), Wide(a));
    EXPECT_TRUE(Doc()->IsModified());
    EXPECT_EQ(driver->RecentFiles(), (std::vector<std::wstring>{Wide(a), Wide(b)}));
    // A refused file that left the document modified: a new document replaces it.
    WriteFile(b, "bad-modified");
    Doc()->SetPathName(Wide(b).c_str());
    Doc()->SetPathName(Wide(a).c_str());
    // The flag is cleared so the open asks no question; the document's refusal of "bad-modified"
    // leaves it modified, and a new unnamed document replaces it.
    Doc()->SetModifiedFlag(FALSE);
    TheLog().Clear();
    EXPECT_TRUE(driver->ChooseMenu(ID_FILE_MRU_FILE1 + 1));
    EXPECT_EQ(DocEvents(), (Events{"open bad-modified", "new"}));
    EXPECT_EQ(Doc()->GetPathName(), L"");
}

}  // namespace
}  // namespace fwtest
