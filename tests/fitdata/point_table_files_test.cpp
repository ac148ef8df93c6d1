// Tests of the point-table text files: own format read and written, separated pairs read.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/text_conversion.h"
#include "fitdata/fit_data.h"
#include "support/temp_dir.h"

namespace {

using testing_support::ReadText;
using testing_support::TempDir;
using testing_support::WriteText;

const std::string kByteOrderMark = "\xEF\xBB\xBF";

std::string Pairs(int count, const char* separator, const char* lineEnd) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += std::to_string(i) + ".5" + separator + std::to_string(-i) + lineEnd;
    }
    return text;
}

struct ReadCase {
    const char* what;
    std::string text;
    int answer;
    int hasPoints;
    int nPoints;   // checked when not -1
    double lastX;  // pointX[nPoints - 1] when nPoints > 0
};

TEST(PointTableTextTest, ReadsTheOwnFormat) {
    const ReadCase cases[] = {
        {"one line", "3 1 2 3 4 5 6", 0, 1, 3, 5.0},
        {"six lines", "3\n1\n2\n3\n4\n5\n6\n", 0, 1, 3, 5.0},
        {"CRLF and tabs", "2\r\n1.5\t2.5\r\n-3e2\t4\r\n", 0, 1, 2, -300.0},
        {"text after the last pair is not read", "1\n7 8\nnot a number\n", 0, 1, 1, 7.0},
        {"decimal commas", "2\n1,5 2\n-0,5e3 4\n", 0, 1, 2, -500.0},
        {"5000 pairs", "5000\n" + Pairs(5000, " ", "\n"), 0, 1, 5000, 4999.5},
        {"count 5001", "5001\n" + Pairs(5001, " ", "\n"), 2, 0, 5001, 0},
        {"count 0", "0\n", 2, 0, 0, 0},
        {"negative count", "-3\n1 2\n", 2, 0, -3, 0},
        {"a pair missing", "4\n1 2\n3 4\n5 6\n", 1, 0, 4, 0},
        {"half a pair", "2\n1 2\n3\n", 1, 0, 2, 0},
        {"a non-number", "2\n1 2\nx 4\n", 1, 0, 2, 0},
        {"no count", "abc\n", 1, 0, -1, 0},
        {"empty file", "", 1, 0, -1, 0},
        {"a comma after a decimal point", "1\n1.5,2\n", 1, 0, 1, 0},
        {"a comma before a non-digit", "2\n1 2,\n3 4\n", 1, 0, 2, 0},
        {"byte-order mark before the count", kByteOrderMark + "1\n7 8\n", 0, 1, 1, 7.0},
        {"nan", "2\n1 2\nnan 4\n", 1, 0, 2, 0},
        {"beyond the doubles", "1\n1 -1e999\n", 1, 0, 1, 0},
    };
    TempDir dir;
    std::string path = dir.File("t.dat");
    for (const ReadCase& c : cases) {
        WriteText(path, c.text);
        auto data = std::make_unique<FitData>();
        data->Reset();
        data->hasPoints = 1;
        EXPECT_EQ(data->ReadPointsText(path), c.answer) << c.what;
        EXPECT_EQ(data->hasPoints, c.hasPoints) << c.what;
        if (c.nPoints != -1) {
            EXPECT_EQ(data->nPoints, c.nPoints) << c.what;
        }
        if (c.hasPoints == 1) {
            EXPECT_EQ(data->pointX[c.nPoints - 1], c.lastX) << c.what;
        }
    }
}

TEST(PointTableTextTest, FailedReadKeepsThePairsAlreadyRead) {
    TempDir dir;
    std::string path = dir.File("t.dat");
    WriteText(path, "4\n1 2\n3 4\n5 6\n");
    auto data = std::make_unique<FitData>();
    data->Reset();
    data->pointX[3] = 42.0;
    EXPECT_EQ(data->ReadPointsText(path), 1);
    EXPECT_EQ(data->pointX[2], 5.0);
    EXPECT_EQ(data->pointY[2], 6.0);
    EXPECT_EQ(data->pointX[3], 42.0);
    EXPECT_EQ(data->ReadPointsText(dir.File("missing.dat")), 1);

    // A number that no point can take is not stored, and its line is named.
    WriteText(path, "3\n1 2\n3 4\ninf 6\n");
    data->pointX[2] = 42.0;
    ReadNote note;
    EXPECT_EQ(data->ReadPointsText(path, &note), 1);
    EXPECT_EQ(note.reason, "la ligne 4 ne contient pas deux nombres");
    EXPECT_EQ(data->pointX[2], 42.0);
}

// Every number is written as the shortest text that reads back to the same double.
TEST(PointTableTextTest, WritesEveryDigitAndReadsBackToTheBit) {
    TempDir dir;
    std::string path = dir.File("t.dat");
    auto data = std::make_unique<FitData>();
    data->Reset();
    const double x[] = {0.1, 1.0 / 3.0, 1e-300, -2.5e17, 5e-324, -3.0};
    const double y[] = {0.000123456789, 0.0123456789012, 1e-05, 2.5, -0.0, 1.7976931348623157e308};
    ASSERT_EQ(data->SetPoints(6, x, y), 1);
    ASSERT_EQ(data->WritePointsText(path), 0);
    EXPECT_EQ(ReadText(path),
              "6\n"
              "0.1 0.000123456789\n"
              "0.3333333333333333 0.0123456789012\n"
              "1e-300 1e-05\n"
              "-2.5e+17 2.5\n"
              "5e-324 -0\n"
              "-3 1.7976931348623157e+308\n");

    auto back = std::make_unique<FitData>();
    back->Reset();
    ASSERT_EQ(back->ReadPointsText(path), 0);
    ASSERT_EQ(back->nPoints, 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(std::bit_cast<uint64_t>(back->pointX[i]), std::bit_cast<uint64_t>(x[i])) << i;
        EXPECT_EQ(std::bit_cast<uint64_t>(back->pointY[i]), std::bit_cast<uint64_t>(y[i])) << i;
    }
}

TEST(PointTableTextTest, WriterNeedsATable) {
    TempDir dir;
    auto data = std::make_unique<FitData>();
    data->Reset();
    EXPECT_EQ(data->WritePointsText(dir.File("none.dat")), 1);
    EXPECT_TRUE(dir.Entries().empty()) << "no file is made without a table";

    // A present table with no points is written, and the reader refuses its count.
    data->hasPoints = 1;
    data->nPoints = 0;
    ASSERT_EQ(data->WritePointsText(dir.File("zero.dat")), 0);
    EXPECT_EQ(ReadText(dir.File("zero.dat")), "0\n");
    EXPECT_EQ(data->ReadPointsText(dir.File("zero.dat")), 2);
}

// The own format is a count alone on its line, then a pair; a column of numbers, with blanks after
// them or not, is separated text.
TEST(PointTableTextTest, OwnFormatIsACountThenAPair) {
    const std::pair<const char*, bool> cases[] = {
        {"2\n1 234\n3 4\n", true}, {" 2 \r\n1\t2\r\n", true}, {"1\n2 \n3 \n", false},
        {"1\n2\n3\n", false},      {"2 3\n1 2\n", false},
    };
    TempDir dir;
    const std::string path = dir.File("t.txt");
    for (const auto& [text, own] : cases) {
        WriteText(path, text);
        EXPECT_EQ(IsOwnPointFormat(NarrowToWide(path)), own) << text;
    }
}

struct SeparatedCase {
    std::string text;
    int answer;
    int count;                 // nPoints afterwards
    std::vector<double> read;  // the first pairs read: X, Y, X, Y...
    int line = 0;              // the line of a broken pair, or where a success stopped reading text
};

// UTF-16 with its byte-order mark, as a spreadsheet's "Unicode text" export writes it.
std::string Utf16(std::u16string_view text, bool little) {
    std::string bytes;
    for (char16_t unit : u"\uFEFF" + std::u16string(text)) {
        const char low = static_cast<char>(unit & 0xFF);
        const char high = static_cast<char>(unit >> 8);
        bytes += little ? std::string{low, high} : std::string{high, low};
    }
    return bytes;
}

// One file a row: each line cut into fields at its own separator, X and Y the first two fields
// (after a column of row labels), title lines before the data, a footer after it.
TEST(PointTableSeparatedTest, ReadsTheFirstTwoFieldsOfEachLine) {
    const SeparatedCase cases[] = {
        {"1,2,3\n0,1.5,2.5\n1.5,2.5,0.1\n1.5,2.5,\n", 0, 4, {1, 2, 0, 1.5, 1.5, 2.5, 1.5, 2.5}},
        {",x,y\n0,1.5,2.5\n", 0, 1, {1.5, 2.5}},
        {"\"\",\"x\",\"y\"\n\"1\",0,6.015\n", 0, 1, {0, 6.015}},
        {"\tx\ty\na\t1,5\t2,5\n", 0, 1, {1.5, 2.5}},
        {"\"1,5\",\"2,5\"\n1,5;2,5;0,1\n1 2 3\n1,5 2,5\n",
         0,
         4,
         {1.5, 2.5, 1.5, 2.5, 1, 2, 1.5, 2.5}},
        {"1.5,2.5\n10,20\n1 ; 2\n0;\"0,43488\"\n", 0, 4, {1.5, 2.5, 10, 20, 1, 2, 0, 0.43488}},
        {"x;y\ns;V\n1;2\n", 0, 1, {1, 2}},
        {"T1;T2\n\n;;\n1;2\n\t\n3;4\n", 0, 2, {1, 2, 3, 4}},
        {"Temps (h)\tCO2 (ppm)\r\n0\t415,5\r\n", 0, 1, {0, 415.5}},
        {"Inférieur;Nanomètres\n1;2\n", 0, 1, {1, 2}},
        {"1.5, 2.5\r-3, 4e2\r", 0, 2, {1.5, 2.5, -3, 400}},
        {kByteOrderMark + "x;y\n1;2\n", 0, 1, {1, 2}},
        {Utf16(u"Temps (s)\t\"Tension (V)\"\r\n0\t\"6,015\"\r\n\"0,5\"\t-1e-3\r\n", true),
         0,
         2,
         {0, 6.015, 0.5, -0.001}},
        {Utf16(u"x\ty\n1,5\t2\n", false), 0, 1, {1.5, 2}},
        // Row labels where R wrote them: a header of names one field narrower than its lines, over
        // a quoted label, a name or a row number from 1.
        {"\"x\" \"y\"\n\"1\" 0 5.04\n\"2\" 0.5 4.28\n", 0, 2, {0, 5.04, 0.5, 4.28}},
        {"\"x\";\"y\"\n\"a\";0;5,04\n", 0, 1, {0, 5.04}},
        {"x y\n1 0.25 7\n", 0, 1, {0.25, 7}},
        {"x y\n5 0.5 25\n", 0, 1, {0.5, 25}},
        {"x;y\nm1;0,25;7\n", 0, 1, {0.25, 7}},
        {"\"x\" \"y\"\n\"5\" 0.25 7\n", 0, 1, {0.25, 7}},
        {"\"t\" \"u\"\n\"0\" 0.5 25\n", 0, 1, {0.5, 25}},
        {"\"x\" \"y\" \"s\"\n\"1\" 0 6.015 0.1\n", 0, 1, {0, 6.015}},
        {"x;y\n1;2;3;\n", 0, 1, {2, 3}},
        {"x;y\n1;2;3;4\n", 0, 1, {1, 2}},
        {"x y\n1 2 0.1\n3 4 0.2 5\n", 0, 2, {2, 0.1, 4, 0.2}},
        {"\"1\" 0 6.015\n\"2\" 0.5 4.25\n", 0, 2, {0, 6.015, 0.5, 4.25}},
        {"\"1\";\"0\";6,015\n", 0, 1, {1, 0}},
        {"\"1\";0;\"6,015\"\n", 0, 1, {1, 0}},
        // ...and nowhere else: a number in the header, a header as wide as the line with its empty
        // fields, a first field counted from 0, negative or decimal.
        {"Enregistreur\nVoies;2\n0;21,5;45\n60;22,1;44,7\n", 0, 2, {0, 21.5, 60, 22.1}},
        {"Canal;3\n1;4,5;9\n", 0, 1, {1, 4.5}},
        {"Essai 3\n0;1;0,1\n", 0, 1, {0, 1}},
        {"x (cm);F (N);\n1;0,52;0,02\n", 0, 1, {1, 0.52}},
        {"Unit\u00e9;mV\n0;1,5;2\n", 0, 1, {0, 1.5}},
        {"x;y\n-1;2;3\n", 0, 1, {-1, 2}},
        {"x;y\n1,5;2;3\n", 0, 1, {1.5, 2}},
        {"x,y\n1.5,2.5,\n", 0, 1, {1.5, 2.5}},
        {"Mesures\n1;2\n", 0, 1, {1, 2}},
        {"Mesures;\n1;2;3\n", 0, 1, {1, 2}},
        {"Rapport de mesure\nEchantillon 12 B 7\nt;u\n1;2\n", 0, 1, {1, 2}},
        // pandas' index under an empty top-left field, the other columns named, three fields or
        // more; not a float index, nor a row of units under the header.
        {",a,b\nx;y\n1;2\n", 0, 1, {1, 2}},
        {"Mesures\n,x,y\n0,1,2\n", 0, 1, {1, 2}},
        {",a,b\n,x,y\n0,1,2\n", 0, 1, {1, 2}},
        {";Tension\n0;5,04\n", 0, 1, {0, 5.04}},
        {";x\n1;2;3\n", 0, 1, {1, 2}},
        {";Mesures du 12/03;\n0;1,25;0,1\n", 0, 1, {0, 1.25}},
        {",U1,U2\n0.0,1.25,0.625\n", 0, 1, {0, 1.25}},
        {";U1;U2\n0,5;1,25;0,625\n", 0, 1, {0.5, 1.25}},
        {",U1,U2\n1e-3,1.25,0.625\n", 0, 1, {0.001, 1.25}},
        {"pH;A (450 nm);A (620 nm)\n;u.a.;u.a.\n2;0,8;0,05\n", 0, 1, {2, 0.8}},
        {"pH;A (450 nm);A (620 nm);\n;u.a.;u.a.\n2;0,8;0,05\n", 0, 1, {2, 0.8}},
        // R's missing value breaks a pair; quoted, it is text.
        {"\"x\" \"y\"\n\"1\" 0 NA\n\"2\" 0.5 4.28\n", 1, 0, {}, 2},
        {"x;y\nNA;1;2\n", 1, 0, {}, 2},
        {"1;2\nNA;3\n", 1, 1, {1, 2}, 2},
        {"1;2\n\"NA\";3\n", 0, 1, {1, 2}, 2},
        {"1;2\nna;3\n", 0, 1, {1, 2}, 2},
        // Titles hold any text.
        {"Oscilloscope XY-2000 s\u00e9rie 4411\r\nDate: 12/12/2026 14:03:22\r\n"
         "Num\u00e9ro de s\u00e9rie;4411\r\nTemps;Tension\r\ns;V\r\n0;5,044560368\r\n",
         0,
         1,
         {0, 5.044560368}},
        {"Mesure du 12 d\u00e9cembre 2026\n1;2\n", 0, 1, {1, 2}},
        // Digit groups of formatted cells.
        {"x;y\n1;2\n1\u202f234,5;3\n-12 345 678,25;1\u00a0000.5\n1\xa0"
         "234;-1 234\n",
         0,
         4,
         {1, 2, 1234.5, 3, -12345678.25, 1000.5, 1234, -1234}},
        {"x;y\n123 456,5;2\n1 234,567;2\n", 0, 2, {123456.5, 2, 1234.567, 2}},
        {"1 234 5,6\n", 0, 1, {1, 234}},
        {"x;y\n1 23,5;2\n", 1, 0, {}, 2},
        {"x;y\n1234 5;2\n", 1, 0, {}, 2},
        {"x;y\n1234 567;2\n", 1, 0, {}, 2},
        {"x;y\n1 2345;2\n", 1, 0, {}, 2},
        {"x;y\n1\t234;2\n", 1, 0, {}, 2},
        {"x;y\n1.234,5;2\n", 1, 0, {}, 2},
        {"x;y\n1;- 234\n", 1, 0, {}, 2},
        {"x;y\n1 234e2;2\n", 1, 0, {}, 2},
        {"x;y\n1 234,5e2;2\n", 1, 0, {}, 2},
        {"x;y\n1,234,5;2\n", 1, 0, {}, 2},
        {"x;y\n1 234,5 V;2\n", 1, 0, {}, 2},
        {"x;y\n1;1 234,\n", 1, 0, {}, 2},
        {"x;y\n1;0 123\n", 1, 0, {}, 2},
        // "1,234" is a thousand where a number of the table has a decimal point, a decimal comma
        // where none has; titles and footers do not count.
        {"x,y\n\"1,234.5\",\"1,234,567\"\n\"1,234\",2\n", 0, 2, {1234.5, 1234567, 1234, 2}},
        {"x,y\n400.5,\"1,234\"\n401,\"12,000\"\n", 0, 2, {400.5, 1234, 401, 12000}},
        {"x;y\n1;1,234\n2.5;-12,000\n", 0, 2, {1, 1234, 2.5, -12000}},
        {"x,y\n0.5,\"0,123\"\n", 0, 1, {0.5, 0.123}},
        {"x;y\nn.1;1;1,234\n", 0, 1, {1, 1.234}},
        {"Version;1.2\nx;y\n1;1,234\nmoyenne;1.5\n", 0, 1, {1, 1.234}, 4},
        // The comma separates fields unless blanks stand between numbers, signed ones too; quoted
        // text keeps its separators, and the semicolon wins over the tab.
        {"1,5 -2,5\n", 0, 1, {1.5, -2.5}},
        {"\"\",\"x\",\"y\"\n\"a;1\",0,6\n", 0, 1, {0, 6}},
        {"1\t;2\n", 0, 1, {1, 2}},
        {"\" 1,5\";\" 2,5\"\n", 0, 1, {1.5, 2.5}},
        // A footer ends the table: the points before it are read, and its line is told.
        {"1;2\n\nfin\n3;4\n", 0, 1, {1, 2}, 3},
        {"0;1\n1;2\nmoyenne;1,5\n", 0, 2, {0, 1, 1, 2}, 3},
        // Broken pairs.
        {"5\n", 1, 0, {}, 1},
        {"5;\n", 1, 0, {}, 1},
        {"1;nan\n", 1, 0, {}, 1},
        {"1;2abc\n", 1, 0, {}, 1},
        {"\"1\";\"2\n", 1, 0, {}, 1},
        {"inf;2\n", 1, 0, {}, 1},
        {"1\n2\n3\n4\n", 1, 0, {}, 1},
        {"date;val\n2024-01-01;3\n2024-01-02;4\n", 1, 0, {}, 2},
        {",date,val\n0,2024-01-01,3\n", 1, 0, {}, 2},
        {"1;2\n3;1e999\n", 1, 1, {1, 2}, 2},
        {"1;2\n3;2,\n", 1, 1, {1, 2}, 2},
        {"1.2.3;4\n", 1, 0, {}, 1},
        {"", 1, 0, {}},
        {"X;Y\n", 1, 0, {}},
        {Pairs(5000, ";", "\n"), 0, 5000, {0.5, 0}},
        {Pairs(5001, ";", "\n"), 2, 5000, {}},
    };
    TempDir dir;
    std::string path = dir.File("t.csv");
    for (const SeparatedCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text.substr(0, 60)));
        WriteText(path, c.text);
        auto data = std::make_unique<FitData>();
        data->Reset();
        data->hasPoints = 1;
        ReadNote note;
        EXPECT_EQ(data->ReadPointsSeparated(path, &note), c.answer);
        EXPECT_EQ(data->hasPoints, c.answer == 0 ? 1 : 0);
        EXPECT_EQ(data->nPoints, c.count);
        for (size_t i = 0; i < c.read.size(); ++i) {
            EXPECT_EQ(i % 2 == 0 ? data->pointX[i / 2] : data->pointY[i / 2], c.read[i]) << i;
        }
        if (c.answer == 0) {
            EXPECT_EQ(note.stopLine, c.line);
        } else if (c.line > 0) {
            EXPECT_EQ(note.reason,
                      "la ligne " + std::to_string(c.line) + " ne contient pas deux nombres");
        }
    }
}

TEST(PointTableSeparatedTest, ReadErrorIsNotTheEndOfTheTable) {
    // A folder opens but every read fails: that is no empty table.
    TempDir dir;
    auto data = std::make_unique<FitData>();
    data->Reset();
    EXPECT_EQ(data->ReadPointsSeparated(dir.path()), 1);
    EXPECT_EQ(data->hasPoints, 0);
    EXPECT_EQ(data->ReadPointsText(dir.path()), 1);
    EXPECT_EQ(data->hasPoints, 0);
}

// A loader changes the document only after a success; a failure leaves the table, the scale and
// the fit result as they were.
TEST(PointTableLoadTest, LoadersChangeTheRecordOnlyAfterASuccess) {
    TempDir dir;
    std::string good = dir.File("good.txt");
    WriteText(good, "1;2\n");
    for (bool separated : {false, true}) {
        for (const std::string& path : {good, dir.File("missing.txt")}) {
            auto data = std::make_unique<FitData>();
            data->Reset();
            const double x[] = {7.0, 8.0};
            data->SetPoints(2, x, x);
            data->scale.autoScale = 0;
            data->fitDone = 1;
            std::wstring wide = NarrowToWide(path);
            int answer = separated ? data->LoadPointsSeparated(wide) : data->LoadPointsText(wide);
            // "1;2" has no own-format count followed by a pair: only the separated reader takes it.
            const bool read = separated && path == good;
            EXPECT_EQ(answer, read ? 0 : 1) << path << " " << separated;
            EXPECT_EQ(data->scale.autoScale, read ? 1 : 0) << path;
            EXPECT_EQ(data->fitDone, read ? 0 : 1) << path;
            EXPECT_EQ(data->nPoints, read ? 1 : 2) << path;
            EXPECT_EQ(data->pointX[0], read ? 1.0 : 7.0) << path;
            EXPECT_EQ(data->hasPoints, 1) << path;
        }
    }
}

}  // namespace
