// Tests of the application file: both current forms, the legacy form, and refused files.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "fitdata/fit_data.h"
#include "support/byte_builder.h"
#include "support/temp_dir.h"

namespace {

using testing_support::ByteBuilder;
using testing_support::F64At;
using testing_support::I32At;
using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;

// Builds a document with every part set: n points, a three-coefficient formula with B fixed, a fit
// distance and a second-order equation, so a round trip can check each part.
std::unique_ptr<FitData> DocumentWithPoints(int n) {
    auto data = std::make_unique<FitData>();
    data->Reset();
    std::vector<double> x(n), y(n);
    for (int i = 0; i < n; ++i) {
        // X runs from -3 in steps of 0.25 and Y is 1/(i+1); every point has its own values, so a
        // swapped or shifted value shows.
        x[i] = 0.25 * i - 3.0;
        y[i] = 1.0 / (i + 1.0);
    }
    data->SetPoints(n, x.data(), y.data());
    EXPECT_EQ(data->function.SetTextA("A+B*X+C*X*X"), "Ok");
    const double values[MAX_COEF] = {1.25, -2.5, 3.75, 0, 0, 0};
    const int fixed[MAX_COEF] = {0, 1, 0, 0, 0, 0};
    data->function.SetCoefficients(values, fixed);
    data->fitDistance = 0.015625;
    data->fitDone = 1;
    data->equation.SetA(2, "-Y+SIN(X)");
    return data;
}

// The byte offset of each field in a written file, for a given number of points.
struct FormLayout {
    int points;
    long size;
    size_t text, nCoef, coef, fixed, distance, order, equation;
};

TEST(ApplicationFileTest, RoundTripsBothFormsWithTheirExactLayout) {
    // With 100 points the text starts at 4 + 100*2*8 = 1604. Then come the text (255), nCoef (4),
    // the coefficients (6*8), the fixed flags (6*4), the distance (8), the order (4) and the
    // equation (255), ending at 2202. With 101 or 5000 points the table takes 5000*2*8 bytes,
    // which moves the text to 80004 and the end to 80602.
    const FormLayout forms[] = {
        {100, 2202, 1604, 1859, 1863, 1911, 1935, 1943, 1947},
        {101, 80602, 80004, 80259, 80263, 80311, 80335, 80343, 80347},
        {5000, 80602, 80004, 80259, 80263, 80311, 80335, 80343, 80347},
    };
    TempDir dir;
    for (const FormLayout& form : forms) {
        auto data = DocumentWithPoints(form.points);
        // The scale flag is cleared before writing, to show that the reader sets it again instead
        // of taking it from the file.
        data->scale.autoScale = 0;
        std::string path = dir.File("doc.gen");
        ASSERT_EQ(data->WriteGen(path), 0) << form.points;
        std::vector<uint8_t> bytes = ReadBytes(path);
        ASSERT_EQ(static_cast<long>(bytes.size()), form.size) << form.points;
        EXPECT_EQ(I32At(bytes, 0), form.points);
        // The X of the last point sits at 4 + 8*(n-1): all X values come first, then all Y values.
        EXPECT_EQ(F64At(bytes, 4 + 8 * (form.points - 1)), data->pointX[form.points - 1]);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[form.text])), "A+B*X+C*X*X");
        // Every byte after the 11 characters of the formula must be zero, up to the end of the
        // field's 255 bytes.
        for (size_t i = form.text + 11; i < form.text + 255; ++i) {
            ASSERT_EQ(bytes[i], 0) << "text field byte " << i - form.text;
        }
        EXPECT_EQ(I32At(bytes, form.nCoef), 3);
        EXPECT_EQ(F64At(bytes, form.coef + 8), -2.5);
        EXPECT_EQ(I32At(bytes, form.fixed + 4), 1);
        EXPECT_EQ(F64At(bytes, form.distance), 0.015625);
        EXPECT_EQ(I32At(bytes, form.order), 2);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[form.equation])), "-Y+SIN(X)");
        // The last byte belongs to the zero-padded equation field.
        EXPECT_EQ(bytes.back(), 0);

        auto back = std::make_unique<FitData>();
        ASSERT_EQ(back->ReadGen(path), 0) << form.points;
        EXPECT_EQ(back->hasPoints, 1);
        ASSERT_EQ(back->nPoints, form.points);
        for (int i = 0; i < form.points; ++i) {
            ASSERT_EQ(back->pointX[i], data->pointX[i]) << i;
            ASSERT_EQ(back->pointY[i], data->pointY[i]) << i;
        }
        EXPECT_EQ(back->function.isCompiled, 1);
        EXPECT_EQ(back->function.functionText, "A+B*X+C*X*X");
        EXPECT_EQ(back->function.nCoef, 3);
        EXPECT_EQ(back->function.coef[0], 1.25);
        EXPECT_EQ(back->function.coef[2], 3.75);
        EXPECT_EQ(back->function.coefFixed[1], 1);
        // Reading rebuilds nFree and freeIndex from the fixed flags: with B fixed, A and C stay
        // free, at 0 and 2.
        EXPECT_EQ(back->function.nFree, 2);
        EXPECT_EQ(back->function.freeIndex[1], 2);
        EXPECT_EQ(back->fitDone, 1);
        EXPECT_EQ(back->fitDistance, 0.015625);
        EXPECT_EQ(back->equation.hasEquation, 1);
        EXPECT_EQ(back->equation.equationOrder, 2);
        EXPECT_EQ(back->equation.equationText, "-Y+SIN(X)");
        EXPECT_EQ(back->scale.autoScale, 1) << "the scale is not stored";
    }
}

// When a flag says a part is absent, the writer clears that part in the record itself before
// writing it.
TEST(ApplicationFileTest, WriterNormalisesByTheFlags) {
    TempDir dir;
    std::string path = dir.File("doc.gen");
    auto data = DocumentWithPoints(150);
    data->hasPoints = 0;
    data->fitDone = 0;
    data->function.isCompiled = 0;
    data->equation.hasEquation = 0;
    ASSERT_EQ(data->WriteGen(path), 0);
    EXPECT_EQ(data->nPoints, 0);
    EXPECT_EQ(data->fitDistance, -1.0);
    EXPECT_EQ(data->function.functionText, "");
    EXPECT_EQ(data->equation.equationOrder, 0);
    std::vector<uint8_t> bytes = ReadBytes(path);
    ASSERT_EQ(bytes.size(), 2202u) << "an absent table takes the small form";
    EXPECT_EQ(I32At(bytes, 0), 0);
    // The formula field starts empty, so its first byte is the terminating zero.
    EXPECT_EQ(bytes[1604], 0);

    auto back = std::make_unique<FitData>();
    ASSERT_EQ(back->ReadGen(path), 0);
    EXPECT_EQ(back->hasPoints, 0);
    EXPECT_EQ(back->fitDone, 0);
    EXPECT_EQ(back->fitDistance, -1.0);
    EXPECT_EQ(back->function.isCompiled, 0);
    EXPECT_EQ(back->function.GetText(), L"");
    // Coefficients are stored whether or not there is a formula, and they read back as written.
    EXPECT_EQ(back->function.coef[1], -2.5) << "values are kept without a formula";
    EXPECT_EQ(back->equation.hasEquation, 0);
}

// A current-form image with the given count, formula and coefficient count.
ByteBuilder CurrentForm(int capacity, int32_t count, const std::string& formula, int32_t nCoef) {
    // The table holds 0, 1, 2, ... throughout, so with capacity 100 pointX takes 0 to 99 and
    // pointY starts at 100. The coefficients are 10 to 15, the fixed flags alternate 0 and 1, and
    // the distance, the order and the equation are all empty or zero.
    ByteBuilder b;
    b.I32(count);
    for (int i = 0; i < 2 * capacity; ++i) b.F64(i);
    b.Text(formula, 255).I32(nCoef);
    for (int i = 0; i < 6; ++i) b.F64(10.0 + i);
    for (int i = 0; i < 6; ++i) b.I32(i % 2);
    b.F64(0.0).I32(0).Text("", 255);
    return b;
}

TEST(ApplicationFileTest, StoredFormulaAndCountsFromTheFile) {
    TempDir dir;
    std::string path = dir.File("doc.gen");
    auto data = std::make_unique<FitData>();

    // A formula that does not compile (cut short, or one that cannot run) still reads, without a
    // function, and the note gives the compiler's text.
    for (const auto& [formula, why] :
         {std::pair<std::string, std::string>{"A*(X",
                                              "niveau de parenthese incorrect ou "
                                              "constante trop longue"},
          {"A*X+", "Erreur de chargement de la pile"}}) {
        // Capacity 100 with 3 points gives a 2202-byte file, the small form.
        WriteBytes(path, CurrentForm(100, 3, formula, 1).bytes());
        ReadNote note;
        ASSERT_EQ(data->ReadGen(path, &note), 0) << formula;
        EXPECT_EQ(note.formulaError, why);
        EXPECT_EQ(data->function.isCompiled, 0);
        EXPECT_EQ(data->function.coef[0], 10.0);
        EXPECT_EQ(data->fitDone, 1) << "a stored distance of 0 is a fit result";
        EXPECT_EQ(data->hasPoints, 1);
        EXPECT_EQ(data->pointY[0], 100.0);
    }

    // A coefficient count above six: read, and every loop stops at the six entries.
    WriteBytes(path, CurrentForm(100, 3, "", 1000).bytes());
    ASSERT_EQ(data->ReadGen(path), 0);
    // No formula compiles, so the stored count 1000 stays; the fixed flags 0,1,0,1,0,1 leave
    // entries 0, 2 and 4 free, three of the six.
    EXPECT_EQ(data->function.nCoef, 1000);
    EXPECT_EQ(data->function.nFree, 3);
    EXPECT_EQ(data->function.freeIndex[2], 4);

    // The compiler's count wins over a stored one that disagrees with the formula.
    WriteBytes(path, CurrentForm(100, 3, "A*X", 6).bytes());
    ReadNote note;
    ASSERT_EQ(data->ReadGen(path, &note), 0);
    EXPECT_EQ(note.formulaError, "");
    EXPECT_EQ(data->function.isCompiled, 1);
    // A*X has a single coefficient, so nCoef is 1 whatever the file stored, and only flag 0, which
    // is 0, counts.
    EXPECT_EQ(data->function.nCoef, 1);
    EXPECT_EQ(data->function.nFree, 1);
    EXPECT_EQ(data->function.freeIndex[0], 0);

    // A text with bytes after its zero byte ends at the zero.
    ByteBuilder junk = CurrentForm(100, 0, "", 1);
    std::vector<uint8_t> bytes = junk.bytes();
    std::string text = "A*X+B";
    // Offset 1604 is the start of the formula field in the small form.
    std::copy(text.begin(), text.end(), bytes.begin() + 1604);
    bytes[1604 + 5] = 0;
    std::fill(bytes.begin() + 1604 + 6, bytes.begin() + 1604 + 255, 'Q');
    WriteBytes(path, bytes);
    ASSERT_EQ(data->ReadGen(path), 0);
    EXPECT_EQ(data->function.functionText, "A*X+B");
    EXPECT_EQ(data->hasPoints, 0) << "count 0";
}

// Every sample document of examples/ opens with its stored function compiled.
TEST(ApplicationFileTest, EveryExampleOpensWithItsFunction) {
    // Counts the examples that hold a function, which also proves the loop found files at all.
    int withFunction = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(KURVOMAT_SOURCE_DIR) + "/examples")) {
        if (entry.path().extension() != ".gen") continue;
        auto data = std::make_unique<FitData>();
        ReadNote note;
        // Every .gen file under the examples directory of KURVOMAT_SOURCE_DIR must read without a
        // formula note.
        ASSERT_EQ(data->ReadGen(entry.path().string(), &note), 0) << entry.path();
        EXPECT_EQ(note.formulaError, "") << entry.path();
        if (data->function.functionText.empty()) continue;
        EXPECT_EQ(data->function.isCompiled, 1) << entry.path();
        ++withFunction;
    }
    EXPECT_GE(withFunction, 3) << "decay, sine and rational hold a function";
}

// A legacy image of 1371 bytes.
ByteBuilder LegacyForm(uint16_t nCoef, uint16_t nPoints, const std::vector<uint16_t>& flags,
                       uint8_t length, const std::string& textBytes) {
    // The layout is ten filler bytes, two 16-bit counts, 100 X and 100 Y values, six coefficients,
    // six 16-bit flags, a length byte, a 101-byte text padded with Z, and seven filler bytes. 14 +
    // 206*6 + 12 + 1 + 101 + 7 = 1371, which puts each R48 value at six bytes.
    ByteBuilder b;
    b.Fill(10, 0xEE).U16(nCoef).U16(nPoints);
    for (int i = 0; i < 100; ++i) b.R48(i * 0.5);
    for (int i = 0; i < 100; ++i) b.R48(-i * 0.25);
    for (int i = 0; i < 6; ++i) b.R48(1.5 * (i + 1));
    for (uint16_t flag : flags) b.U16(flag);
    b.U8(length).Text(textBytes, 101, 'Z').Fill(7, 0xEE);
    return b;
}

TEST(ApplicationFileTest, ReadsTheLegacyForm) {
    TempDir dir;
    std::string path = dir.File("old.gen");
    // Three coefficients, four points, the flags 1, 0 and 7 for A, B and C, and a length of 11 for
    // the 11-character formula.
    ByteBuilder legacy = LegacyForm(3, 4, {1, 0, 7, 0, 0, 0}, 11, "A+B*X+C*X*X");
    ASSERT_EQ(legacy.size(), 1371u);
    WriteBytes(path, legacy.bytes());
    auto data = std::make_unique<FitData>();
    data->fitDistance = 3.0;
    ASSERT_EQ(data->ReadGen(path), 0);
    EXPECT_EQ(data->hasPoints, 1);
    EXPECT_EQ(data->nPoints, 4);
    // pointX[3] is 3*0.5 and pointY[99] is -99*0.25; the value is read even though only four
    // points count.
    EXPECT_EQ(data->pointX[3], 1.5);
    EXPECT_EQ(data->pointY[99], -24.75);
    EXPECT_EQ(data->function.isCompiled, 1);
    EXPECT_EQ(data->function.functionText, "A+B*X+C*X*X");
    EXPECT_EQ(data->function.coef[0], 1.5);
    // coef[5] is 1.5*6: all six coefficients are read, whatever nCoef says.
    EXPECT_EQ(data->function.coef[5], 9.0);
    // Nonzero words mean adjusted: A and C adjusted, B fixed.
    EXPECT_EQ(data->function.coefFixed[0], 0);
    EXPECT_EQ(data->function.coefFixed[1], 1);
    EXPECT_EQ(data->function.coefFixed[2], 0);
    EXPECT_EQ(data->function.nFree, 2);
    EXPECT_EQ(data->function.freeIndex[0], 0);
    EXPECT_EQ(data->function.freeIndex[1], 2);
    // Legacy files hold no distance and no equation, so the fit is marked not done and the
    // distance is set to -1, replacing the earlier 3.0.
    EXPECT_EQ(data->fitDistance, -1.0);
    EXPECT_EQ(data->fitDone, 0);
    EXPECT_EQ(data->equation.hasEquation, 0);

    // The length byte counts, not the bytes that follow; a zero byte ends the text earlier.
    WriteBytes(path, LegacyForm(2, 0, {1, 1, 0, 0, 0, 0}, 5, "A*X+BZZZZ").bytes());
    ASSERT_EQ(data->ReadGen(path), 0);
    EXPECT_EQ(data->function.functionText, "A*X+B");
    EXPECT_EQ(data->hasPoints, 0);
    // Length 101 covers the whole field, but the zero byte after A*X ends the text.
    WriteBytes(path, LegacyForm(1, 0, {1, 0, 0, 0, 0, 0}, 101, std::string("A*X\0B", 5)).bytes());
    ASSERT_EQ(data->ReadGen(path), 0);
    EXPECT_EQ(data->function.functionText, "A*X");
}

TEST(ApplicationFileTest, RefusesMalformedFilesAndLeavesAnEmptyDocument) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // Each case breaks one rule: a size one byte past the small form, no bytes at all, a count
    // outside the form's capacity or below zero, a text field without its terminating zero, more
    // than 100 legacy points, or a legacy length above the 101-byte field.
    std::vector<uint8_t> oneByteTooMany = CurrentForm(100, 3, "A*X", 1).bytes();
    oneByteTooMany.push_back(0);
    std::vector<uint8_t> unterminatedFormula = CurrentForm(100, 3, "", 1).bytes();
    // Bytes 1604 to 1859 are the whole formula field, so no zero byte ends it.
    std::fill(unterminatedFormula.begin() + 1604, unterminatedFormula.begin() + 1859, 'A');
    std::vector<uint8_t> unterminatedEquation = CurrentForm(100, 3, "A*X", 1).bytes();
    // Bytes 1947 to the end are the whole equation field.
    std::fill(unterminatedEquation.begin() + 1947, unterminatedEquation.end(), 'Y');
    const Case cases[] = {
        {"2203 bytes", oneByteTooMany},
        {"empty file", {}},
        {"2202 bytes with 101 points", CurrentForm(100, 101, "A*X", 1).bytes()},
        {"2202 bytes with a negative count", CurrentForm(100, -1, "A*X", 1).bytes()},
        {"80602 bytes with 5001 points", CurrentForm(5000, 5001, "A*X", 1).bytes()},
        {"80602 bytes with a negative count", CurrentForm(5000, -5, "A*X", 1).bytes()},
        {"formula field without its zero byte", unterminatedFormula},
        {"equation field without its zero byte", unterminatedEquation},
        {"legacy file with 101 points", LegacyForm(1, 101, {1, 0, 0, 0, 0, 0}, 3, "A*X").bytes()},
        {"legacy length byte 102", LegacyForm(1, 2, {1, 0, 0, 0, 0, 0}, 102, "A*X").bytes()},
    };
    TempDir dir;
    std::string path = dir.File("bad.gen");
    for (const Case& c : cases) {
        WriteBytes(path, c.bytes);
        // Each case starts from a full document with the scale flag cleared, to show that a
        // refused read still resets everything.
        auto data = DocumentWithPoints(20);
        data->scale.autoScale = 0;
        EXPECT_EQ(data->ReadGen(path), 1) << c.what;
        EXPECT_EQ(data->hasPoints, 0) << c.what;
        EXPECT_EQ(data->function.isCompiled, 0) << c.what;
        EXPECT_EQ(data->function.GetText(), L"") << c.what;
        EXPECT_EQ(data->equation.hasEquation, 0) << c.what;
        EXPECT_EQ(data->fitDone, 0) << c.what;
        EXPECT_EQ(data->scale.autoScale, 1) << c.what;
        // Whatever was read before the refusal, the counts stay within the bounds of the arrays.
        EXPECT_LE(data->function.nFree, MAX_COEF) << c.what;
        EXPECT_GE(data->nPoints, 0) << c.what;
        EXPECT_LE(data->nPoints, MAX_POINTS) << c.what;
    }
    auto data = DocumentWithPoints(3);
    // A missing file is refused the same way, and it also empties the document.
    EXPECT_EQ(data->ReadGen(dir.File("missing.gen")), 1);
    EXPECT_EQ(data->hasPoints, 0);
}

}  // namespace
