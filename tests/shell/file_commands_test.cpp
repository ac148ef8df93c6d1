// The file commands: their dialogs, the point reader chosen by the content, and their effects on
// the document's name, modified flag, recent files and panes.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "resources/resource_ids.h"
#include "support/kurvomat_session.h"

namespace {

// Every test builds on the session fixture; StartWithLine restarts the program on each call, so a
// case inside a loop begins from a document freshly read from disk and not modified.
class FileCommandsTest : public KurvomatSession {
  protected:
    // A document with points and a function, opened from `name`: every file command enabled.
    std::wstring StartWithLine(const std::string& name = "line.gen") {
        const std::wstring path = WriteDocument(name, [](FitData& data) {
            SetFunction(data, "A*X+B", {2.0, 1.0}, {0, 1});
            SetPoints(data, {1, 2, 3}, {3, 5, 7});
        });
        // EXPECT rather than ASSERT, because a gtest ASSERT may only stand in a function returning
        // void, and this one returns the path.
        EXPECT_TRUE(Restart(path));
        return path;
    }

    // Only another name for WriteBytes, used where the content is a text table for the point
    // reader.
    void WriteText(const std::string& name, const std::string& text) { WriteBytes(name, text); }
};

// Expected settings of one command's file dialog; flags holds just the two bits the test compares
// after masking.
struct DialogCase {
    UINT id;
    bool open;
    const wchar_t* title;
    const wchar_t* extension;
    DWORD flags;
    std::vector<std::pair<std::wstring, std::wstring>> filters;
};

// Opens each file command's dialog in turn, cancels it, and compares what the driver recorded with
// the case's title, extension, masked flags and filter list.
TEST_F(FileCommandsTest, EachCommandShowsItsDialog) {
    const std::wstring path = StartWithLine();
    // Save dialogs hide the read-only box and ask before replacing a file; open dialogs only hide
    // the box.
    const DWORD save = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
    const DialogCase cases[] = {
        {ID_LOAD_APPLICATION,
         true,
         L"Ouvrir une application Kurvomat",
         L"GEN",
         OFN_HIDEREADONLY,
         {{L"Applications Kurvomat (*.gen)", L"*.gen"},
          {L"Applications Kurvomat MSDOS(*.gen)", L"*.gen"},
          {L"Tous Fichiers (*.*)", L"*.*"}}},
        {ID_LOAD_COEF,
         true,
         L"Ouvrir un fichier contenant des coefficients",
         L"COE",
         OFN_HIDEREADONLY,
         {{L"Coefficients Kurvomat (*.coe)", L"*.coe"},
          {L"Coefficients Kurvomat MSDOS(*.coe)", L"*.coe"},
          {L"Tous Fichiers (*.*)", L"*.*"}}},
        {ID_LOAD_FUNCTION_COEF,
         true,
         L"Ouvrir un fichier contenant une fonction et des coefficients",
         L"FON",
         OFN_HIDEREADONLY,
         {{L"Fonction et coefficients Kurvomat (*.fon)", L"*.fon"},
          {L"Fonction et coefficients Kurvomat MSDOS(*.coe)", L"*.coe"},
          {L"Tous Fichiers (*.*)", L"*.*"}}},
        {ID_LOAD_POINTS,
         true,
         L"Ouvrir un fichier contenant une table de points",
         L"DAT",
         OFN_HIDEREADONLY,
         {{L"Tables de points (*.dat)", L"*.dat"},
          {L"Tables de points (*.txt)", L"*.txt"},
          {L"Texte (séparateur: espace) (*.prn)", L"*.prn"},
          {L"Texte (séparateur: tabulation) (*.txt)", L"*.txt"},
          {L"Texte (séparateur: point-virgule) (*.csv)", L"*.csv"},
          {L"Tous Fichiers (format Kurvomat) (*.*)", L"*.*"}}},
        {ID_SAVE_APPLICATION_AS,
         false,
         L"Enregistrer l'application Kurvomat sous",
         L"GEN",
         save,
         {{L"Applications Kurvomat (*.gen)", L"*.gen"}}},
        {ID_SAVE_COEF,
         false,
         L"Enregistrer les coefficients sous",
         L"COE",
         save,
         {{L"Coefficients Kurvomat (*.coe)", L"*.coe"}}},
        {ID_SAVE_FUNCTION_COEF,
         false,
         L"Enregistrer la fonction et les coefficients sous",
         L"FON",
         save,
         {{L"Fonction et coefficients Kurvomat (*.fon)", L"*.fon"}}},
        {ID_SAVE_POINTS,
         false,
         L"Enregistrer la table de points sous",
         L"DAT",
         save,
         {{L"Tables de points (*.dat)", L"*.dat"}, {L"Tables de points (*.txt)", L"*.txt"}}},
        {ID_EXPORT_BITMAP,
         false,
         L"Exporter les résultats sous",
         L"BMP",
         save,
         {{L"Image bitmap (*.bmp)", L"*.bmp"}}},
    };
    headless::Driver& d = Driver();
    for (const DialogCase& c : cases) {
        SCOPED_TRACE(c.id);
        // Queued before the command, so its dialog is cancelled and nothing is read or written.
        d.CancelFileDialog();
        // The driver's records grow over the whole loop, so each case counts from here and reads
        // the newest entry with back().
        const size_t before = d.FileDialogs().size();
        ASSERT_TRUE(d.ChooseMenu(c.id));
        ASSERT_EQ(d.FileDialogs().size(), before + 1);
        const headless::FileDialogRecord& shown = d.FileDialogs().back();
        EXPECT_EQ(shown.open, c.open);
        EXPECT_EQ(shown.title, c.title);
        EXPECT_EQ(shown.defaultExtension, c.extension);
        EXPECT_EQ(shown.flags & (OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT), c.flags);
        EXPECT_EQ(shown.filters, c.filters);
        // Filter indexes count from 1, as in the Windows file dialog, so every command starts on
        // its first filter.
        EXPECT_EQ(shown.filterIndex, 1);
        // Only the save-as starts from the document's name.
        EXPECT_EQ(shown.initialName, c.id == ID_SAVE_APPLICATION_AS ? path : L"");
    }
    // Cancelled dialogs change nothing.
    EXPECT_FALSE(Document().IsModified());
    // Still the three points from StartWithLine, because the cancelled ID_LOAD_POINTS read
    // nothing.
    EXPECT_EQ(Data().nPoints, 3);
    EXPECT_EQ(d.MainWindowTitle(), L"line.gen - Kurvomat");
    EXPECT_EQ(ScriptErrors(), "");
}

// One point file and the filter entry the dialog answer reports; the expected last pair shows
// which reader ran.
struct ReaderCase {
    const char* file;
    std::string text;
    int filterIndex;
    double lastX;  // of the second and last pair
    double lastY;
};

// The content chooses the reader, whatever the filter entry and the extension: a first line
// holding one integer alone starts the own format, anything else is separated text.
TEST_F(FileCommandsTest, ContentChoosesThePointReader) {
    // numbers.csv and blanks.prn start with two numbers, so they go to the separated-text reader
    // even under filter 1. own.dat under filter 5 and mark.txt under filter 3 start with a lone
    // count of 2, so the own format reads the next two lines as pairs. The last case wraps the
    // count in extra leading bytes, blanks and CR LF endings.
    const ReaderCase cases[] = {
        {"numbers.csv", "1.5,2.5\n3.5,4.5\n", 1, 3.5, 4.5},
        {"blanks.prn", "5 2.3\n6 2.4\n", 1, 6, 2.4},
        {"own.dat", "2\n1 234\n3 4\n", 5, 3, 4},
        {"mark.txt", "\xEF\xBB\xBF 2 \r\n1 2\r\n3 4\r\n", 3, 3, 4},
    };
    for (const ReaderCase& c : cases) {
        SCOPED_TRACE(c.file);
        // Restarted for each case, so the document is unmodified and the modified check below sees
        // this load alone.
        StartWithLine();
        WriteText(c.file, c.text);
        headless::Driver& d = Driver();
        // The second argument is the filter entry the dialog reports as chosen.
        d.AnswerFileDialog(WidePath(c.file), c.filterIndex);
        ASSERT_TRUE(d.ChooseMenu(ID_LOAD_POINTS));
        ASSERT_EQ(Data().hasPoints, 1);
        ASSERT_EQ(Data().nPoints, 2);
        EXPECT_EQ(Data().pointX[1], c.lastX);
        EXPECT_EQ(Data().pointY[1], c.lastY);
        EXPECT_EQ(d.StatusPane(1), L"PTS");
        EXPECT_TRUE(d.MessageBoxes().empty());
        EXPECT_TRUE(Document().IsModified()) << "a load marks the document modified";
        EXPECT_EQ(ScriptErrors(), "");
    }
}

// Files written by other programs themselves (tests/shell/tables/make_tables.sh writes them again):
// whatever their separators, decimal marks, titles, row labels, third columns and encoding, each
// loads as the points it holds.
TEST_F(FileCommandsTest, TablesWrittenByOtherProgramsLoadAsTheirPoints) {
    // The points shared by most tables. The small negative value with many digits must come back
    // exactly, since EXPECT_EQ compares doubles exactly.
    const std::vector<double> x = {0, 0.5, 1, 1.5, 2};
    const std::vector<double> y = {6.015, 4.25, 3.0125, -0.000123456789, 1234.5};
    // Large enough for digit groups.
    const std::vector<double> grouped = {6015.25, 4250, 30125.5, -1234567.75, 1234.5};
    // Whole numbers for the two counts tables, in which a comma groups thousands.
    const std::vector<double> counts = {1234, 12000, 401, 250000, 7};
    struct Table {
        const char* file;
        std::vector<double> x;
        std::vector<double> y;
    };
    // Each file holds the x column above with one of the y columns, except logger.txt, which holds
    // three readings 60 apart.
    const Table files[] = {
        {"pandas_index.csv", x, y},
        {"pandas_no_index.csv", x, y},
        {"numpy_comma.csv", x, y},
        {"numpy_blanks.txt", x, y},
        {"r_write_csv.csv", x, y},
        {"r_write_csv2.csv", x, y},
        {"r_write_table.txt", x, y},
        {"r_write_table_tab.txt", x, y},
        {"r_write_table_semicolon.txt", x, y},
        {"r_write_table_no_header.txt", x, y},
        {"spreadsheet_english.csv", x, y},
        {"spreadsheet_french.csv", x, y},
        {"spreadsheet_french_semicolon.csv", x, y},
        {"spreadsheet_unicode.txt", x, y},
        {"sheet_grouped_french.csv", x, grouped},
        {"sheet_grouped_english.csv", x, grouped},
        // Counts in digit groups beside decimals: "1,234" is a thousand where "0.5" has a point.
        {"sheet_counts_french.csv", x, counts},
        {"sheet_counts_english.csv", x, counts},
        {"instrument.txt", x, y},
        // Its last title, "Voies;2", holds a number: no header of R's, and the time is X.
        {"logger.txt", {0, 60, 120}, {21.5, 22.1, 22.7}},
    };
    // Each table is read in a restarted program, so nothing carries over from the previous table.
    for (const Table& table : files) {
        SCOPED_TRACE(table.file);
        StartWithLine();
        headless::Driver& d = Driver();
        // The tables are read where they are kept, beside the test sources, not from the test's
        // folder.
        d.AnswerFileDialog(
            NarrowToWide(std::string(KURVOMAT_SOURCE_DIR) + "/tests/shell/tables/" + table.file));
        ASSERT_TRUE(d.ChooseMenu(ID_LOAD_POINTS));
        // Exactly as many points as the table holds, so no title row or label was taken as a
        // point.
        ASSERT_EQ(Data().nPoints, static_cast<int>(table.x.size()));
        for (std::size_t i = 0; i < table.x.size(); ++i) {
            EXPECT_EQ(Data().pointX[i], table.x[i]) << i;
            EXPECT_EQ(Data().pointY[i], table.y[i]) << i;
        }
        EXPECT_TRUE(d.MessageBoxes().empty());
        EXPECT_EQ(ScriptErrors(), "");
    }
}

// Saving side files leaves the document as it is; loading them back marks it modified, so that
// closing then offers to save it.
TEST_F(FileCommandsTest, SideFilesRoundTripAndLoadsMarkTheDocument) {
    StartWithLine();
    headless::Driver& d = Driver();
    // f.fon, c.coe and p.dat are written from the three-point line document, then read back below.
    d.AnswerFileDialog(WidePath("f.fon"));
    ASSERT_TRUE(d.ChooseMenu(ID_SAVE_FUNCTION_COEF));
    d.AnswerFileDialog(WidePath("c.coe"));
    ASSERT_TRUE(d.ChooseMenu(ID_SAVE_COEF));
    d.AnswerFileDialog(WidePath("p.dat"));
    ASSERT_TRUE(d.ChooseMenu(ID_SAVE_POINTS));
    // The function and coefficient files have fixed sizes for this function; for the points file
    // only its existence is checked.
    EXPECT_EQ(std::filesystem::file_size(Path("f.fon")), 331u);
    EXPECT_EQ(std::filesystem::file_size(Path("c.coe")), 76u);
    EXPECT_TRUE(std::filesystem::exists(Path("p.dat")));
    EXPECT_EQ(d.MainWindowTitle(), L"line.gen - Kurvomat")
        << "side files do not rename the document";
    // The document was unmodified after StartWithLine, and writing side files must not set the
    // flag.
    EXPECT_FALSE(Document().IsModified());

    // Read back into a document that differs.
    Data().function.coef[0] = 9.0;
    // coef[0] 9 and a single point make the document differ from the files, so each load must
    // bring the stored values back.
    Data().nPoints = 1;
    // Coefficients are loaded first, then points, then the function file, each one through its own
    // dialog answer.
    const std::pair<UINT, const char*> loads[] = {
        {ID_LOAD_COEF, "c.coe"}, {ID_LOAD_POINTS, "p.dat"}, {ID_LOAD_FUNCTION_COEF, "f.fon"}};
    for (const auto& [command, file] : loads) {
        SCOPED_TRACE(file);
        // The flag is cleared before each load, so each load must set it on its own.
        Document().SetModifiedFlag(FALSE);
        d.AnswerFileDialog(WidePath(file));
        ASSERT_TRUE(d.ChooseMenu(command));
        EXPECT_TRUE(Document().IsModified());
    }
    // 2 and 3 come from the files and replace the 9 and the single point set above.
    EXPECT_EQ(Data().function.coef[0], 2.0);
    EXPECT_EQ(Data().nPoints, 3);
    EXPECT_EQ(Data().function.isCompiled, 1);
    EXPECT_TRUE(d.MessageBoxes().empty());
    // The answer for the save offer that closing a modified document brings; No lets the program
    // close without writing.
    d.AnswerMessageBox(IDNO);
    d.CloseMainWindow();
    EXPECT_EQ(d.MessageBoxes().size(), 1u) << "the offer to save";
    EXPECT_FALSE(d.IsRunning());
    EXPECT_EQ(ScriptErrors(), "");
}

// Builds count lines of a semicolon table with decimal commas. For i 3 the line is "3,5;-3", the
// point (3.5, -3), so a count of 5000 ends with (4999.5, -4999).
std::string Pairs(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += std::to_string(i) + ",5;" + std::to_string(-i) + "\n";
    return text;
}

// One point table, the filter entry reported, and the last point expected; stop is the tail of the
// information box shown when reading ended before the end of the file.
struct TableCase {
    const char* what;
    std::string text;
    int filterIndex;
    int points;
    double lastX;
    double lastY;
    std::wstring stop;  // the information box's text after the path, "" for none
};

// Decimal commas in both readers, column titles, text left unread, and the 5000 points a table
// holds: the table read replaces the document's, clears the fit and marks the document modified.
TEST_F(FileCommandsTest, PointTablesWithCommasTitlesAndUnreadText) {
    // All two-point cases end at (1.5, -0.25). The box of the text case quotes the line where
    // reading stopped, cut short, after the two points read.
    const TableCase cases[] = {
        {"French spreadsheet", "x;y\r\n0;2,5\r\n1,5;-0,25\r\n", 5, 2, 1.5, -0.25, L""},
        {"own format", "2\n0 2,5\n1,5 -0,25e0\n", 1, 2, 1.5, -0.25, L""},
        {"tabs", "Temps\tValeur\n0\t2,5\n1,5\t-0,25\n", 4, 2, 1.5, -0.25, L""},
        {"text after the table",
         "0;2,5\n1,5;-0,25\n\nmoyenne;0,625 (calculée sur les deux mesures et arrondie)\n", 5, 2,
         1.5, -0.25,
         L" ; la lecture s'est arrêtée à la ligne 4 : « moyenne;0,625 (calculée sur les deux mes "
         L"»"},
        {"4999 pairs", Pairs(4999), 5, 4999, 4998.5, -4998, L""},
        {"5000 pairs", Pairs(5000), 5, 5000, 4999.5, -4999, L""},
    };
    for (const TableCase& c : cases) {
        SCOPED_TRACE(c.what);
        StartWithLine();
        // Set so the test can see the load clear the fit.
        Data().fitDone = 1;
        WriteText("table.csv", c.text);
        headless::Driver& d = Driver();
        d.AnswerFileDialog(WidePath("table.csv"), c.filterIndex);
        // Only the case whose reading stops early shows a box, so only then is an answer queued.
        if (!c.stop.empty()) d.AnswerMessageBox(IDOK);
        ASSERT_TRUE(d.ChooseMenu(ID_LOAD_POINTS));
        ASSERT_EQ(Data().nPoints, c.points);
        // Index points - 1 is the last point read, for example 4998 for the table of 4999 pairs.
        EXPECT_EQ(Data().pointX[c.points - 1], c.lastX);
        EXPECT_EQ(Data().pointY[c.points - 1], c.lastY);
        EXPECT_EQ(Data().fitDone, 0);
        EXPECT_TRUE(Document().IsModified());
        if (c.stop.empty()) {
            EXPECT_TRUE(d.MessageBoxes().empty());
        } else {
            ASSERT_EQ(d.MessageBoxes().size(), 1u);
            const headless::MessageBoxRecord& box = d.MessageBoxes()[0];
            // The count 2 is written out because only a two-point case stops early.
            EXPECT_EQ(box.text, L"2 points lus dans le fichier " + WidePath("table.csv") + c.stop);
            EXPECT_EQ(box.caption, L"Kurvomat");
            EXPECT_EQ(box.type, static_cast<UINT>(MB_OK | MB_ICONINFORMATION));
        }
        EXPECT_EQ(ScriptErrors(), "");
    }
}

// Every load clears the fit: DIST goes dark, the other panes follow what was read, and the view
// is repainted.
TEST_F(FileCommandsTest, EachLoadRefreshesThePanesAndRepaints) {
    // A fitted document with fitDone 1 and a distance, so the DIST pane is lit after each restart.
    const std::wstring fitted = WriteDocument("fitted.gen", [](FitData& data) {
        SetFunction(data, "A*X+B", {2.0, 1.0});
        SetPoints(data, {1, 2, 3}, {3, 5, 7});
        data.fitDistance = 0.25;
        data.fitDone = 1;
    });
    // A function without points, so loading it as an application leaves PTS empty.
    WriteDocument("bare.gen", [](FitData& data) { SetFunction(data, "A*EXP(B*X)", {1.0, 0.5}); });
    struct Case {
        UINT command;
        std::string file;
        const wchar_t* points;  // what PTS and FCT show afterwards
        const wchar_t* function;
    };
    // The side files are written from fitted.gen, so loading them keeps both points and function;
    // only bare.gen empties PTS.
    const Case cases[] = {{ID_LOAD_COEF, "c.coe", L"PTS", L"FCT"},
                          {ID_LOAD_FUNCTION_COEF, "f.fon", L"PTS", L"FCT"},
                          {ID_LOAD_POINTS, "p.dat", L"PTS", L"FCT"},
                          {ID_LOAD_APPLICATION, "bare.gen", L"", L"FCT"}};
    // One run writes c.coe, f.fon and p.dat from the fitted document; each case below then
    // restarts from that document.
    ASSERT_TRUE(Restart(fitted));
    headless::Driver& saver = Driver();
    for (UINT save : {ID_SAVE_COEF, ID_SAVE_FUNCTION_COEF, ID_SAVE_POINTS}) {
        // The file name for each save command; the function-and-coefficients save falls to the
        // last branch.
        const char* name = save == ID_SAVE_COEF     ? "c.coe"
                           : save == ID_SAVE_POINTS ? "p.dat"
                                                    : "f.fon";
        saver.AnswerFileDialog(WidePath(name));
        ASSERT_TRUE(saver.ChooseMenu(save));
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Restarted so every case begins fitted, with DIST shown, whatever the previous load did.
        ASSERT_TRUE(Restart(fitted));
        headless::Driver& d = Driver();
        ASSERT_EQ(d.StatusPane(4), L"DIST");
        // The paint count before the load; only paints recorded after it count as its repaint.
        const size_t paints = d.Paints().size();
        d.AnswerFileDialog(WidePath(c.file));
        ASSERT_TRUE(d.ChooseMenu(c.command));
        EXPECT_EQ(Data().fitDone, 0);
        EXPECT_EQ(d.StatusPane(1), c.points);
        EXPECT_EQ(d.StatusPane(2), c.function);
        EXPECT_EQ(d.StatusPane(3), L"COEF");
        EXPECT_EQ(d.StatusPane(4), L"");
        const auto& after = d.Paints();
        EXPECT_TRUE(std::any_of(after.begin() + paints, after.end(),
                                [](const headless::PaintLog& p) {
                                    // dialogId 0 with AFX_IDW_PANE_FIRST, the MFC id of a frame's
                                    // first pane, is the main view rather than a dialog control.
                                    return p.dialogId == 0 && p.controlId == AFX_IDW_PANE_FIRST;
                                }))
            << "the view is repainted";
        EXPECT_EQ(ScriptErrors(), "");
    }
}

// A load expected to fail. Its text is written to the file when not empty; otherwise the file is
// made beforehand or never exists.
struct FailedLoad {
    const char* file;
    std::string text;  // written to the file when not empty
    UINT command;
    int filterIndex;
    const wchar_t* reason;
};

// A load that fails says which file and why, and leaves the document exactly as it was.
TEST_F(FileCommandsTest, FailedLoadsAreToldAndChangeNothing) {
    StartWithLine();
    // Coefficients of a three-coefficient function, loaded later against the two-coefficient
    // document.
    auto three = std::make_unique<FitData>();
    SetFunction(*three, "A+B*X+C*X*X", {1, 2, 3});
    ASSERT_EQ(three->function.WriteCoef(Path("three.coe")), 0);
    // The document's own coefficients saved as two.coe, then given to the
    // function-and-coefficients command, which refuses it with its size.
    ASSERT_EQ(Data().function.WriteCoef(Path("two.coe")), 0);
    // A folder named like a function file and a named pipe at a point-file path, each refused with
    // the system's reason.
    std::filesystem::create_directory(Path("folder.fon"));
    ASSERT_EQ(::mkfifo(Path("pipe.dat").c_str(), 0600), 0);
    // The cases cover a missing file, short and malformed tables, counts over the 5000 limit, an
    // overflowing 1e999, files that are not regular, and coefficient files that do not fit. Each
    // must leave the document as StartWithLine left it.
    const FailedLoad cases[] = {
        {"missing.dat", "", ID_LOAD_POINTS, 1, L"Aucun fichier ou dossier de ce nom"},
        {"short.dat", "3\n1 2\n", ID_LOAD_POINTS, 1,
         L"le fichier s'arrête après 1 point, il en annonce 3"},
        {"column.dat", "1.5\n2.5\n3.5\n", ID_LOAD_POINTS, 2,
         L"la ligne 1 ne contient pas deux nombres"},
        {"integers.dat", "1\n2\n3\n4\n", ID_LOAD_POINTS, 1,
         L"la ligne 1 ne contient pas deux nombres"},
        {"dates.csv", "date,val\n2024-01-01,3\n", ID_LOAD_POINTS, 5,
         L"la ligne 2 ne contient pas deux nombres"},
        {"big.dat", "5001\n", ID_LOAD_POINTS, 6, L"trop de points (5000 au plus)"},
        {"broken.csv", "x;y\n1;2\n3;\n", ID_LOAD_POINTS, 5,
         L"la ligne 3 ne contient pas deux nombres"},
        {"titles.csv", "temps;mesure\n", ID_LOAD_POINTS, 5, L"le fichier ne contient aucun point"},
        {"commas.csv", "1.5,2.5\n1e999,3\n", ID_LOAD_POINTS, 5,
         L"la ligne 2 ne contient pas deux nombres"},
        {"pipe.dat", "", ID_LOAD_POINTS, 1, L"ce n'est pas un fichier ordinaire"},
        {"5001.csv", Pairs(5001), ID_LOAD_POINTS, 5, L"trop de points (5000 au plus)"},
        {"three.coe", "", ID_LOAD_COEF, 1,
         L"fichier de coefficients pour 3 coefficients, la fonction en a 2"},
        {"bad.coe", "0123456789", ID_LOAD_COEF, 1,
         L"ce n'est pas un fichier de coefficients Kurvomat (taille 10 octets)"},
        {"two.coe", "", ID_LOAD_FUNCTION_COEF, 2,
         L"ce n'est pas un fichier de fonction Kurvomat (taille 76 octets)"},
        {"folder.fon", "", ID_LOAD_FUNCTION_COEF, 1, L"C'est un dossier"},
    };
    headless::Driver& d = Driver();
    // Values that differ from a fresh load, so a failed load that cleared the fit or the scale
    // would show.
    Data().fitDone = 1;
    Data().scale.autoScale = 0;
    for (const FailedLoad& c : cases) {
        SCOPED_TRACE(c.file);
        // Cases with empty text use files made above, or missing.dat, which never exists.
        if (!c.text.empty()) WriteText(c.file, c.text);
        // Records are cleared, so MessageBoxes holds only this case's box, at index 0.
        d.ClearRecords();
        d.AnswerFileDialog(WidePath(c.file), c.filterIndex);
        d.AnswerMessageBox(IDOK);
        ASSERT_TRUE(d.ChooseMenu(c.command));
        ASSERT_EQ(d.MessageBoxes().size(), 1u);
        const headless::MessageBoxRecord& box = d.MessageBoxes()[0];
        EXPECT_EQ(box.text,
                  L"Impossible de lire le fichier " + WidePath(c.file) + L" : " + c.reason);
        EXPECT_EQ(box.caption, L"Kurvomat");
        EXPECT_EQ(box.type, static_cast<UINT>(MB_OK | MB_ICONERROR));
        EXPECT_EQ(Data().hasPoints, 1);
        EXPECT_EQ(Data().nPoints, 3);
        EXPECT_EQ(Data().pointY[2], 7.0);
        EXPECT_EQ(Data().function.GetText(), L"A*X+B");
        EXPECT_EQ(Data().function.coef[0], 2.0);
        EXPECT_EQ(Data().function.coefFixed[1], 1);
        EXPECT_EQ(Data().fitDone, 1);
        EXPECT_EQ(Data().scale.autoScale, 0);
        // StartWithLine left the document unmodified, and fitDone and autoScale were set without
        // the flag, so any mark here comes from the failed load.
        EXPECT_FALSE(Document().IsModified());
    }
    EXPECT_EQ(ScriptErrors(), "");
}

// One run of the application load: whether the document was modified, the answer to the save offer
// (0 when no offer is expected), whether the chosen file reads, and the expected outcome.
struct OfferCase {
    bool modified;
    int answer;  // to the offer to save; 0: no offer
    bool readable;
    bool saved;
    bool loaded;
};

// Before an application replaces the document, a modified one is offered for saving: Oui saves
// and loads, Non loads, Annuler keeps everything and reads nothing. A file that fails to read
// says why and leaves the document as the answer left it.
TEST_F(FileCommandsTest, LoadApplicationOffersToSaveFirst) {
    // Each state of the offer paired with a readable and with an unreadable file. Annuler stops
    // before the read, so it shows no error box even for the bad file.
    const OfferCase cases[] = {
        {false, 0, true, false, true},     {true, IDYES, true, true, true},
        {true, IDNO, true, false, true},   {true, IDCANCEL, true, false, false},
        {false, 0, false, false, false},   {true, IDYES, false, true, false},
        {true, IDNO, false, false, false}, {true, IDCANCEL, false, false, false},
    };
    // 2000 zero bytes, which are refused as no document, with their size.
    WriteBytes("short.gen", std::string(2000, '\0'));
    // A function without points, so a successful load leaves nPoints at 0.
    const std::wstring other = WriteDocument("other.gen", [](FitData& data) {
        SetFunction(data, "A*EXP(B*X)", {1.0, 0.5});
    });
    for (const OfferCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.answer << (c.readable ? " other.gen" : " short.gen"));
        const std::wstring line = StartWithLine();
        const std::wstring chosen = c.readable ? other : WidePath("short.gen");
        headless::Driver& d = Driver();
        // The 42 marks the work, so line.gen on disk holds 42 only when Oui saved it.
        Data().function.coef[0] = 42.0;
        Document().SetModifiedFlag(c.modified);
        d.AnswerFileDialog(chosen);
        if (c.answer != 0) d.AnswerMessageBox(c.answer);
        // A bad file shows its error box unless Annuler stopped the command before the read.
        const bool failed = !c.readable && c.answer != IDCANCEL;
        if (failed) d.AnswerMessageBox(IDOK);
        ASSERT_TRUE(d.ChooseMenu(ID_LOAD_APPLICATION));
        // At most two boxes, the offer first and then the read error; for example modified, Non
        // and short.gen give 2.
        ASSERT_EQ(d.MessageBoxes().size(), (c.answer != 0 ? 1u : 0u) + (failed ? 1u : 0u));
        if (c.answer != 0) {
            EXPECT_NE(d.MessageBoxes()[0].text.find(L"line.gen"), std::wstring::npos);
            // MB_TYPEMASK keeps only the button set of the type, so the icon does not matter.
            EXPECT_EQ(d.MessageBoxes()[0].type & MB_TYPEMASK, static_cast<UINT>(MB_YESNOCANCEL));
        }
        if (failed) {
            EXPECT_EQ(d.MessageBoxes().back().text,
                      L"Impossible de lire le fichier " + chosen +
                          L" : ce n'est pas un document Kurvomat (taille 2000 octets)");
            EXPECT_EQ(d.MessageBoxes().back().type, static_cast<UINT>(MB_OK | MB_ICONERROR));
        }
        auto onDisk = std::make_unique<FitData>();
        ASSERT_EQ(onDisk->ReadGen(Path("line.gen")), 0);
        EXPECT_EQ(onDisk->function.coef[0], c.saved ? 42.0 : 2.0);
        EXPECT_EQ(d.MainWindowTitle(), c.loaded ? L"other.gen - Kurvomat" : L"line.gen - Kurvomat");
        EXPECT_EQ(Data().function.GetText(), c.loaded ? L"A*EXP(B*X)" : L"A*X+B");
        EXPECT_EQ(Data().function.coef[0], c.loaded ? 1.0 : 42.0);
        EXPECT_EQ(Data().nPoints, c.loaded ? 0 : 3);
        // The flag stays only where nothing was saved or loaded. Modified, Non and short.gen keep
        // it, while Oui clears it by saving even when the read then fails.
        EXPECT_EQ(Document().IsModified(), c.modified && !c.loaded && c.answer != IDYES);
        EXPECT_EQ(d.RecentFiles().front(), c.loaded ? other : line);
        EXPECT_EQ(ScriptErrors(), "");
    }
}

// A save-as into a missing folder fails and changes nothing; into the test's folder it renames the
// document and puts the new name first among the recent files.
TEST_F(FileCommandsTest, SaveAsRenamesOrKeepsTheName) {
    StartWithLine();
    headless::Driver& d = Driver();
    Document().SetModifiedFlag(TRUE);
    d.AnswerFileDialog(WidePath("missing/copy.gen"));
    // The answer to the error box of the failed write.
    d.AnswerMessageBox(IDOK);
    ASSERT_TRUE(d.ChooseMenu(ID_SAVE_APPLICATION_AS));
    EXPECT_TRUE(Document().IsModified()) << "a failed write keeps the flag";
    EXPECT_EQ(d.MainWindowTitle(), L"line.gen - Kurvomat");
    EXPECT_EQ(d.MessageBoxes().size(), 1u) << "the failure is shown";

    // copy.gen does not exist yet, so no replace question needs an answer.
    d.AnswerFileDialog(WidePath("copy.gen"));
    ASSERT_TRUE(d.ChooseMenu(ID_SAVE_APPLICATION_AS));
    EXPECT_FALSE(Document().IsModified());
    EXPECT_EQ(d.MainWindowTitle(), L"copy.gen - Kurvomat");
    EXPECT_EQ(d.RecentFiles().front(), WidePath("copy.gen"));
    EXPECT_EQ(std::filesystem::file_size(Path("copy.gen")), 2202u);
    EXPECT_EQ(ScriptErrors(), "");
}

// All five commands that write a file, shared by the write-failure tests below.
constexpr UINT kWriteCommands[] = {ID_SAVE_APPLICATION_AS, ID_SAVE_COEF, ID_SAVE_FUNCTION_COEF,
                                   ID_SAVE_POINTS, ID_EXPORT_BITMAP};

// Every command that writes a file says when the write failed, naming the file and the reason in
// French; the document keeps its name and flag.
TEST_F(FileCommandsTest, FailedWritesShowTheFileAndTheReason) {
    StartWithLine();
    // A plain file called plain, so plain/out.dat has a path element that is not a folder.
    WriteText("plain", "x");
    headless::Driver& d = Driver();
    Document().SetModifiedFlag(TRUE);
    const std::pair<const char*, const wchar_t*> places[] = {
        {"missing/out.dat", L"Aucun fichier ou dossier de ce nom"},
        {"plain/out.dat", L"Un élément du chemin n'est pas un dossier"},
    };
    // Each failing place with each writing command, ten cases, and each one shows its own box.
    for (const auto& [file, reason] : places) {
        for (UINT id : kWriteCommands) {
            SCOPED_TRACE(std::string(file) + " " + std::to_string(id));
            const std::wstring path = WidePath(file);
            d.ClearRecords();
            d.AnswerFileDialog(path);
            d.AnswerMessageBox(IDOK);
            ASSERT_TRUE(d.ChooseMenu(id));
            ASSERT_EQ(d.MessageBoxes().size(), 1u);
            const headless::MessageBoxRecord& box = d.MessageBoxes()[0];
            EXPECT_EQ(box.text, L"Impossible d'enregistrer le fichier " + path + L" : " + reason);
            EXPECT_EQ(box.caption, L"Kurvomat");
            EXPECT_EQ(box.type, static_cast<UINT>(MB_OK | MB_ICONERROR));
            EXPECT_TRUE(Document().IsModified());
            EXPECT_EQ(d.MainWindowTitle(), L"line.gen - Kurvomat");
        }
    }
}

// A folder nobody may write into. Root writes any folder whatever its bits, so there it is a
// read-only file system mounted over the folder.
class ReadOnlyFolder {
  public:
    // If the folder cannot be made nothing is ready, and Ready() lets the test skip.
    explicit ReadOnlyFolder(const std::string& path) : path_(path) {
        if (::mkdir(path.c_str(), 0755) != 0) return;
        // geteuid 0 is root, whose writes the mode bits do not stop, so a read-only tmpfs is
        // mounted there instead.
        if (::geteuid() == 0) {
            mounted_ = ::mount("tmpfs", path.c_str(), "tmpfs", MS_RDONLY, "size=64k") == 0;
            ready_ = mounted_;
        } else {
            ready_ = ::chmod(path.c_str(), 0555) == 0;
        }
    }
    // Unmounted first, then given back write permission, so the folder can be removed with the
    // test's files.
    ~ReadOnlyFolder() {
        if (mounted_) ::umount(path_.c_str());
        ::chmod(path_.c_str(), 0755);
    }
    bool Ready() const { return ready_; }
    // What the system answers when a file is made there.
    const wchar_t* Reason() const {
        // The reason follows how the folder was made read-only: EROFS under the mount, EACCES
        // under the mode bits.
        return mounted_ ? L"Système de fichiers en lecture seule" : L"Permission refusée";
    }

  private:
    std::string path_;
    bool mounted_ = false;
    bool ready_ = false;
};

TEST_F(FileCommandsTest, SaveIntoAReadOnlyPlaceTellsWhyInFrench) {
    StartWithLine();
    const ReadOnlyFolder folder(Path("locked"));
    // Skipped, not failed, where neither way can be used.
    if (!folder.Ready())
        GTEST_SKIP() << "no read-only folder can be made here (root without mount)";
    headless::Driver& d = Driver();
    // The same path for every command, so each writer meets the same refusal.
    const std::wstring path = WidePath("locked/out.gen");
    for (UINT id : kWriteCommands) {
        SCOPED_TRACE(id);
        d.ClearRecords();
        d.AnswerFileDialog(path);
        d.AnswerMessageBox(IDOK);
        ASSERT_TRUE(d.ChooseMenu(id));
        ASSERT_EQ(d.MessageBoxes().size(), 1u);
        EXPECT_EQ(d.MessageBoxes()[0].text,
                  L"Impossible d'enregistrer le fichier " + path + L" : " + folder.Reason());
    }
    EXPECT_EQ(ScriptErrors(), "");
}

// Every writer follows a link whose target does not exist yet and creates that target, as a
// shell's redirection does; a target in a missing folder, or a loop of links, fails with its
// reason. The links stay as they were.
TEST_F(FileCommandsTest, SavesThroughALinkCreateItsTargetOrTellWhy) {
    StartWithLine();
    headless::Driver& d = Driver();
    // Two links that name each other, made once for all commands; resolving either one loops.
    ASSERT_EQ(::symlink("boucle-b.out", Path("boucle-a.out").c_str()), 0);
    ASSERT_EQ(::symlink("boucle-a.out", Path("boucle-b.out").c_str()), 0);
    struct Case {
        std::string link;
        std::string target;     // as the link holds it, relative to the link's folder
        const wchar_t* reason;  // nullptr: saved
    };
    for (UINT id : kWriteCommands) {
        const std::string n = std::to_string(id);
        const Case cases[] = {
            {"lien-" + n + ".out", "cible-" + n + ".out", nullptr},
            {"perdu-" + n + ".out", "absent/cible.out", L"Aucun fichier ou dossier de ce nom"},
            {"boucle-a.out", "boucle-b.out", L"Trop de niveaux de liens symboliques"},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.link);
            // The loop links exist from above, and symlink fails on a name that already exists.
            if (c.link != "boucle-a.out") {
                ASSERT_EQ(::symlink(c.target.c_str(), Path(c.link).c_str()), 0);
            }
            d.ClearRecords();
            d.AnswerFileDialog(WidePath(c.link));
            // Only the failing cases show a box, so only they get an answer.
            if (c.reason != nullptr) d.AnswerMessageBox(IDOK);
            ASSERT_TRUE(d.ChooseMenu(id));
            // With an error code, read_symlink returns an empty path instead of throwing when the
            // name is not a link, so the comparison just fails.
            std::error_code notALink;
            EXPECT_EQ(std::filesystem::read_symlink(Path(c.link), notALink), c.target)
                << "the link stays";
            if (c.reason == nullptr) {
                EXPECT_TRUE(d.MessageBoxes().empty());
                // The target is created as a regular file with content, while the link itself
                // stays a link.
                ASSERT_TRUE(std::filesystem::is_regular_file(Path(c.target)));
                EXPECT_GT(std::filesystem::file_size(Path(c.target)), 0u);
            } else {
                ASSERT_EQ(d.MessageBoxes().size(), 1u);
                EXPECT_EQ(d.MessageBoxes()[0].text, L"Impossible d'enregistrer le fichier " +
                                                        WidePath(c.link) + L" : " + c.reason);
            }
        }
    }
    // The failing writes never created the missing folder.
    EXPECT_FALSE(std::filesystem::exists(Path("absent")));
    EXPECT_EQ(ScriptErrors(), "");
}

// Saving over an existing file asks first; no goes back to the dialog.
TEST_F(FileCommandsTest, SaveAsAsksBeforeReplacing) {
    StartWithLine();
    WriteBytes("taken.gen", "keep");
    headless::Driver& d = Driver();
    // First pass: the name is taken, Non answers the replace question, and the dialog shown again
    // is cancelled.
    d.AnswerFileDialog(WidePath("taken.gen"));
    d.AnswerMessageBox(IDNO);
    d.CancelFileDialog();
    ASSERT_TRUE(d.ChooseMenu(ID_SAVE_APPLICATION_AS));
    ASSERT_EQ(d.MessageBoxes().size(), 1u);
    EXPECT_NE(d.MessageBoxes()[0].text.find(L"taken.gen"), std::wstring::npos);
    // Still the 4 bytes of "keep".
    EXPECT_EQ(std::filesystem::file_size(Path("taken.gen")), 4u);

    // Second pass: Oui lets the whole document replace the file.
    d.AnswerFileDialog(WidePath("taken.gen"));
    d.AnswerMessageBox(IDYES);
    ASSERT_TRUE(d.ChooseMenu(ID_SAVE_APPLICATION_AS));
    EXPECT_EQ(std::filesystem::file_size(Path("taken.gen")), 2202u);
    EXPECT_EQ(ScriptErrors(), "");
}

// A document or function file whose stored formula does not compile is read all the same,
// without its function, and an information box gives the compiler's text.
TEST_F(FileCommandsTest, StoredFormulaThatDoesNotCompileIsTold) {
    // command chooses both the writer used here and the load under test; why is the compiler's
    // text expected in the box.
    struct Case {
        UINT command;
        const char* file;
        const char* formula;
        const wchar_t* why;
    };
    const Case cases[] = {
        {ID_LOAD_APPLICATION, "stack.gen", "A*X+", L"Erreur de chargement de la pile"},
        {ID_LOAD_FUNCTION_COEF, "cut.fon", "A*(X",
         L"niveau de parenthese incorrect ou constante trop longue"},
        {ID_LOAD_FUNCTION_COEF, "stack.fon", "2A+X", L"Erreur de chargement de la pile"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Written as an older program could have written them: the text stored as it stands.
        auto stored = std::make_unique<FitData>();
        // Reset, then the values the load must bring back: coefficients 7 and 8, coefFixed[0] 1,
        // and two points.
        stored->Reset();
        SetFunction(*stored, "A*X+B", {7.0, 8.0}, {1});
        SetPoints(*stored, {1, 2}, {3, 4});
        // The formula is replaced after SetFunction, so the writer stores text that does not
        // compile.
        stored->function.functionText = c.formula;
        ASSERT_EQ(c.command == ID_LOAD_APPLICATION ? stored->WriteGen(Path(c.file))
                                                   : stored->function.WriteFon(Path(c.file)),
                  0);
        // Started after the file is written. A function file holds no points, so for it the
        // document keeps its own three.
        StartWithLine();
        headless::Driver& d = Driver();
        d.AnswerFileDialog(WidePath(c.file));
        d.AnswerMessageBox(IDOK);
        ASSERT_TRUE(d.ChooseMenu(c.command));
        ASSERT_EQ(d.MessageBoxes().size(), 1u);
        const headless::MessageBoxRecord& box = d.MessageBoxes()[0];
        EXPECT_EQ(box.text, L"Le fichier " + WidePath(c.file) +
                                L" est lu sans sa fonction, qui ne se compile pas : " + c.why);
        EXPECT_EQ(box.caption, L"Kurvomat");
        EXPECT_EQ(box.type, static_cast<UINT>(MB_OK | MB_ICONINFORMATION));
        EXPECT_EQ(Data().function.isCompiled, 0);
        EXPECT_EQ(Data().function.coef[0], 7.0) << "the values are read";
        EXPECT_EQ(Data().function.coefFixed[0], 1);
        // No compiled function, so the FCT pane is empty.
        EXPECT_EQ(d.StatusPane(2), L"");
        EXPECT_EQ(Data().nPoints, c.command == ID_LOAD_APPLICATION ? 2 : 3);
        EXPECT_EQ(ScriptErrors(), "");
    }
}

// FNV-1a over the pixel rows of a bitmap file, top row first, as the page's recorded checksums.
uint64_t RowChecksum(const std::vector<unsigned char>& file) {
    // The 64-bit FNV offset basis; 1099511628211 below is the 64-bit FNV prime.
    uint64_t hash = 14695981039346656037ULL;
    // 1333 rows of 252 bytes each, with the pixel data taken to begin at byte 62.
    for (int y = 0; y < 1333; ++y) {
        // Rows are stored bottom-up, so y 0 reads the row at 62 + 1332 * 252 = 335726. That row
        // ends at 335978, the file size asserted below.
        const size_t row = 62 + static_cast<size_t>(1332 - y) * 252;
        for (size_t b = 0; b < 252; ++b) {
            hash ^= file[row + b];
            hash *= 1099511628211ULL;
        }
    }
    return hash;
}

TEST_F(FileCommandsTest, BitmapExportOfASamplePage) {
    // A sample document from the source tree, not from the test's folder.
    const std::string sample = std::string(KURVOMAT_SOURCE_DIR) + "/examples/decay.gen";
    ASSERT_TRUE(Start(NarrowToWide(sample)));
    headless::Driver& d = Driver();
    d.AnswerFileDialog(WidePath("page.bmp"));
    ASSERT_TRUE(d.ChooseMenu(ID_EXPORT_BITMAP));
    std::ifstream in(Path("page.bmp"), std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                           std::istreambuf_iterator<char>());
    // The exact size RowChecksum reads up to: 62 + 1333 * 252.
    ASSERT_EQ(bytes.size(), 335978u);
    // 'B' and 'M' begin every BMP file.
    EXPECT_EQ(bytes[0], 'B');
    EXPECT_EQ(bytes[1], 'M');
    EXPECT_EQ(RowChecksum(bytes), 0x3ADC7F5C39DF01D2ULL);
    // Exporting the page does not mark the document modified.
    EXPECT_FALSE(Document().IsModified());
    EXPECT_EQ(ScriptErrors(), "");
}

}  // namespace
