// The application file (*.gen): current forms of 2202 and 80602 bytes, legacy form of 1371.
#include <string>

#include "common/atomic_file.h"
#include "fitdata/binary_fields.h"
#include "fitdata/fit_data.h"
#include "fitdata/read_reasons.h"

namespace {

// The whole file's size picks the form in ReadGen. 2202 = 4 (count) + 2·100·8 (X and Y) + 255
// (formula) + 4 + 6·8 + 6·4 (coefficient count, values, flags) + 8 (distance) + 4 (order) + 255
// (equation); the same layout with 5000 points gives 80602.
constexpr long SMALL_FILE_SIZE = 2202;
constexpr long LARGE_FILE_SIZE = 80602;
constexpr long LEGACY_FILE_SIZE = 1371;
constexpr int SMALL_FORM_POINTS = 100;  // points held by the small and the legacy forms
constexpr int LEGACY_LEADING_BYTES = 10;

// The fields of a current form in file order; the first short read, or a value that the record
// cannot hold, ends the reading. Answers 0 or 1.
int ReadCurrentFields(FitData& data, FieldReader& reader, int capacity) {
    FunctionDef& function = data.function;
    int32_t count = 0;
    if (!reader.Int32(count)) return 1;
    // A negative count, or one above the form's capacity, is refused before any array is read, so
    // nPoints never exceeds the arrays; a 2202-byte file claiming 150 points fails here.
    if (count < 0 || count > capacity) return 1;
    data.nPoints = count;
    // Both arrays are read at the form's full capacity, not at the count, because the file stores
    // every slot and the fields after them start past the last one.
    if (!reader.Doubles(data.pointX, capacity) || !reader.Doubles(data.pointY, capacity)) return 1;
    // Short and Malformed both fail: a 255-byte field with no zero byte cannot hold a text.
    if (reader.TextField(function.functionText) != FieldReader::Text::Read) return 1;
    if (!reader.Int32(function.nCoef) || !reader.Doubles(function.coef, MAX_COEF) ||
        !reader.Int32s(function.coefFixed, MAX_COEF) || !reader.Double(data.fitDistance) ||
        !reader.Int32(data.equation.equationOrder)) {
        return 1;
    }
    if (reader.TextField(data.equation.equationText) != FieldReader::Text::Read) return 1;
    return 0;
}

// The legacy form goes on after a short read, so that as much as possible is filled; a value that
// the record cannot hold (more than 100 points, a length byte above 101) ends it. Answers 0 or 1.
int ReadLegacyFields(FitData& data, FieldReader& reader) {
    FunctionDef& function = data.function;
    int answer = 0;
    // The counts are zeroed first so that a read stopping before them leaves no points and no
    // coefficients.
    function.nCoef = 0;
    data.nPoints = 0;
    if (reader.Skip(LEGACY_LEADING_BYTES)) {
        uint16_t coefficientCount = 0;
        uint16_t pointCount = 0;
        if (reader.UInt16(coefficientCount)) {
            function.nCoef = coefficientCount;
        } else {
            answer = 1;
        }
        if (reader.UInt16(pointCount)) {
            // Unlike a short read, a count above 100 stops at once, before the Real48 arrays would
            // be stored past the points they describe.
            if (pointCount > SMALL_FORM_POINTS) return 1;
            data.nPoints = pointCount;
        } else {
            answer = 1;
        }
    } else {
        answer = 1;
    }
    // Reading goes on after a short read: each later request gets whatever the file still holds,
    // and answer only records the failure.
    if (!reader.Real48s(data.pointX, SMALL_FORM_POINTS)) answer = 1;
    if (!reader.Real48s(data.pointY, SMALL_FORM_POINTS)) answer = 1;
    if (!ReadLegacyCoefficients(reader, function)) answer = 1;
    FieldReader::Text text = reader.LegacyText(function.functionText);
    if (text == FieldReader::Text::Malformed) return 1;
    // A short text fails the read even when every other field arrived; a text read in full answers
    // what the earlier steps recorded.
    return text == FieldReader::Text::Read ? answer : 1;
}

}  // namespace

int FitData::ReadGen(const std::string& path, ReadNote* note) {
    // The reset comes before the open, so even a file that cannot be opened leaves an empty
    // document.
    Reset();
    long size = 0;
    std::string reason;
    std::FILE* file = OpenForReading(path, size, reason);
    if (file == nullptr) {
        Tell(note, reason);
        return 1;
    }
    FieldReader reader(file);
    int answer = 1;
    if (size == LARGE_FILE_SIZE || size == SMALL_FILE_SIZE) {
        answer = ReadCurrentFields(*this, reader,
                                   size == LARGE_FILE_SIZE ? MAX_POINTS : SMALL_FORM_POINTS);
        // The free list is rebuilt from the flags read even after a failure, keeping the
        // FunctionDef invariant; a compiled formula rebuilds it again later.
        function.RebuildFreeList();
    } else if (size == LEGACY_FILE_SIZE) {
        answer = ReadLegacyFields(*this, reader);
        function.RebuildFreeList();
    } else {
        // answer stays 1 here, and FinishReading keeps this size reason instead of asking the
        // reader, which read nothing.
        reason = WrongSizeReason("un document Kurvomat", size);
    }
    answer = FinishReading(file, answer, reader, reason,
                           "le contenu n'est pas celui d'un document Kurvomat", note);
    if (answer != 0) return answer;

    // The file holds no flags, so they are derived from the values WriteGen normalised: -1 for no
    // fit, order 0 for no equation, count 0 for no table.
    if (fitDistance >= 0) fitDone = 1;
    // A formula that does not compile does not fail the read; the compiler's text only goes to
    // note.
    CompileStoredFormula(function, note);
    if (equation.equationOrder > 0) equation.hasEquation = 1;
    if (nPoints > 0) hasPoints = 1;
    return 0;
}

int FitData::WriteGen(const std::string& path) {
    // Normalising by the flags makes ReadGen derive the same flags back from the values written.
    if (fitDone == 0) fitDistance = -1.0;
    if (function.isCompiled == 0) function.functionText.clear();
    if (equation.hasEquation == 0) equation.equationOrder = 0;
    if (hasPoints == 0) nPoints = 0;

    // 100 points or fewer write the 2202-byte form, more the 80602-byte one; 101 points write all
    // 5000 slots of each array.
    int capacity = nPoints <= SMALL_FORM_POINTS ? SMALL_FORM_POINTS : MAX_POINTS;
    // Every field is written even after a failure (FieldWriter then does nothing), and the
    // lambda's answer decides whether the temporary replaces path.
    return WriteFileAtomically(path, [&](std::FILE* file) {
        FieldWriter writer(file);
        writer.Int32(nPoints);
        writer.Doubles(pointX, capacity);
        writer.Doubles(pointY, capacity);
        writer.TextField(function.functionText);
        writer.Int32(function.nCoef);
        writer.Doubles(function.coef, MAX_COEF);
        writer.Int32s(function.coefFixed, MAX_COEF);
        writer.Double(fitDistance);
        writer.Int32(equation.equationOrder);
        writer.TextField(equation.equationText);
        return writer.ok();
    });
}
