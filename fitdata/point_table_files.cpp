// Point tables as text: own format (count, then pairs) read and written, separated pairs read.
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/atomic_file.h"
#include "common/text_conversion.h"
#include "fitdata/binary_fields.h"
#include "fitdata/fit_data.h"
#include "fitdata/read_reasons.h"
#include "fitdata/table_text.h"

namespace {

// A point table is small (5000 pairs take about 150 kB); a file beyond this is not read at all.
constexpr std::size_t kMaxTextBytes = std::size_t{64} << 20;

// The whole text of a file; false with the reason when it cannot be read.
bool ReadWholeText(const std::string& path, std::string& text, std::string& reason) {
    long size = 0;
    std::FILE* file = OpenForReading(path, size, reason);
    if (file == nullptr) return false;
    char chunk[65536];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0 && text.size() <= kMaxTextBytes) {
        text.append(chunk, got);
    }
    // fread answers 0 for a read error too; an error must not pass for the end of the table.
    if (std::ferror(file)) reason = SystemReason(errno);
    if (std::fclose(file) != 0 && reason.empty()) reason = SystemReason(errno);
    if (reason.empty() && text.size() > kMaxTextBytes)
        reason = "fichier trop grand (64 Mo au plus)";
    return reason.empty();
}

// The file's text ready for reading; nothing, the reason told, when it cannot be read.
std::optional<TableText> ReadTable(const std::string& path, ReadNote* note) {
    std::string text;
    std::string reason;
    if (!ReadWholeText(path, text, reason)) {
        Tell(note, reason);
        return std::nullopt;
    }
    return TableText(FromUtf16(std::move(text)));
}

std::string BrokenLine(int line) {
    return "la ligne " + std::to_string(line) + " ne contient pas deux nombres";
}

// Why a reading failed at the pair that starts at `pair`: its line holds no two numbers, or only
// white space follows the last complete pair (`atEnd`).
std::string BrokenPairReason(TableText& table, TableText::Mark pair, const std::string& atEnd) {
    table.GoBack(pair);
    table.SkipBlanks();
    if (table.AtEnd()) return atEnd;
    return BrokenLine(table.Line());
}

// After a success: the line of text left unread, when any is left.
void NoteUnreadText(TableText& table, ReadNote* note) {
    table.SkipBlanks();
    if (table.AtEnd() || note == nullptr) return;
    note->stopLine = table.Line();
    note->stopText = table.LineQuote();
}

// The shortest text that reads back to the same double, with a point whatever the locale.
std::string ShortestText(double value) {
    char text[32];
    const std::to_chars_result written = std::to_chars(text, text + sizeof text, value);
    return std::string(text, written.ptr);
}

// What the separated reader takes of a line: its first three fields; how many fields it has up to
// its last one that is not empty (0 for a blank line and for a spreadsheet's empty row ";;"), and
// how many in all, empty ones counted; whether any field holds a number.
struct SeparatedLine {
    std::string_view fields[3];
    std::size_t kept = 0;
    std::size_t count = 0;
    std::size_t width = 0;
    bool holdsNumber = false;

    // Whether field `index` holds a number, finite or not.
    bool NumberAt(std::size_t index) const {
        double ignored = 0.0;
        return index < kept && ReadField(fields[index], ignored) != Reading::None;
    }
};

SeparatedLine CutLine(std::string_view text) {
    SeparatedLine line;
    std::string_view field;
    LineFields fields(text);
    double ignored = 0.0;
    while (fields.Next(field)) {
        ++line.width;
        if (line.kept < std::size(line.fields)) line.fields[line.kept++] = field;
        if (!IsEmptyField(field)) line.count = line.width;
        line.holdsNumber = line.holdsNumber || ReadField(field, ignored) != Reading::None;
    }
    return line;
}

// Whether a first field reads as one of R's row names: quoted (R quotes its names, never its
// numbers), not a number ("m1"), or a row number, a whole number from 1 in digits alone ("3" after
// a subset). A time or a count from 0, a negative or a decimal number is data.
bool IsRowName(std::string_view field) {
    double ignored = 0.0;
    if (IsQuotedField(field) || ReadField(field, ignored) == Reading::None) return true;
    const std::string_view text = FieldText(field);
    return text.front() >= '1' && text.front() <= '9' &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Whether a field holds a number written with a decimal mark or an exponent ("0.0", "1,5", "1e3").
bool IsWrittenAsFraction(std::string_view field) {
    double ignored = 0.0;
    return ReadField(field, ignored) != Reading::None &&
           FieldText(field).find_first_of(".,eE") != std::string_view::npos;
}

// Whether a line of data under the title line `title` begins with a row label, as R and pandas
// write their tables; `before` is the title line before `title`.
//  - R's header names one column fewer than its lines hold, with names only, and the first field
//    of a line reads as a row name; the line's second and third fields are numbers. Without its
//    header R still quotes its row names, and never its numbers.
//  - pandas' header leaves the index column unnamed and names all the others, over three fields or
//    more; its index is whole numbers or text. A title before it naming the first column and at
//    least as many as it names makes it a row of units under the real header.
bool HasRowLabel(const SeparatedLine& line, const std::optional<SeparatedLine>& title,
                 const std::optional<SeparatedLine>& before) {
    if (!title) {
        return IsQuotedField(line.fields[0]) && line.NumberAt(1) && line.NumberAt(2) &&
               !IsQuotedField(line.fields[1]) && !IsQuotedField(line.fields[2]);
    }
    if (IsEmptyField(title->fields[0])) {
        const bool units =
            before && before->count >= title->count && !IsEmptyField(before->fields[0]);
        return line.width >= 3 && title->count >= line.count && !units &&
               !IsWrittenAsFraction(line.fields[0]);
    }
    return title->count >= 2 && !title->holdsNumber && line.count == title->width + 1 &&
           line.NumberAt(1) && line.NumberAt(2) && IsRowName(line.fields[0]);
}

std::string TooManyPoints() {
    return "trop de points (" + std::to_string(MAX_POINTS) + " au plus)";
}

}  // namespace

int FitData::ReadPointsText(const std::string& path, ReadNote* note) {
    hasPoints = 0;
    std::optional<TableText> read = ReadTable(path, note);
    if (!read) return 1;
    TableText& table = *read;
    long long count = 0;
    if (!table.Integer(count)) {
        table.SkipBlanks();
        Tell(note, table.AtEnd() ? std::string("le fichier est vide")
                                 : "la ligne " + std::to_string(table.Line()) +
                                       " ne commence pas par le nombre de points");
        return 1;
    }
    nPoints = static_cast<int32_t>(std::clamp<long long>(count, INT32_MIN, INT32_MAX));
    if (count > MAX_POINTS) {
        Tell(note, TooManyPoints());
        return 2;
    }
    if (count < 1) {
        Tell(note, "le fichier annonce " + Counted(count, "point") + " (1 au moins)");
        return 2;
    }
    for (int i = 0; i < nPoints; ++i) {
        const TableText::Mark pair = table.Here();
        if (!table.Number(pointX[i]) || !table.Number(pointY[i])) {
            Tell(note, BrokenPairReason(table, pair,
                                        "le fichier s'arrête après " + Counted(i, "point") +
                                            ", il en annonce " + std::to_string(count)));
            return 1;
        }
    }
    hasPoints = 1;
    NoteUnreadText(table, note);
    return 0;
}

int FitData::ReadPointsSeparated(const std::string& path, ReadNote* note) {
    hasPoints = 0;
    nPoints = 0;
    std::optional<TableText> read = ReadTable(path, note);
    if (!read) return 1;
    TableText& table = *read;
    // The field of X, Y the next one, as the table's first line decides.
    std::size_t first = 0;
    // The lines before the table are titles, whatever they hold; the last two tell whether the
    // table has a column of row labels.
    std::optional<SeparatedLine> title;
    std::optional<SeparatedLine> beforeTitle;
    // A comma group alone ("1,234") is a thousand when the table's numbers have decimal points, a
    // decimal comma otherwise; the whole table tells which, so their places wait for its end.
    bool decimalPoint = false;
    std::vector<std::pair<double*, double>> thousands;
    // The first title with a number where Y would be (a date as X): why a file without a table
    // cannot be read.
    int numberWithoutX = 0;
    for (; !table.AtEnd(); table.NextLine()) {
        const SeparatedLine line = CutLine(table.RestOfLine());
        if (line.count == 0) continue;
        if (nPoints == 0) first = HasRowLabel(line, title, beforeTitle) ? 1 : 0;
        double x = 0.0;
        double y = 0.0;
        const Reading readX = first < line.kept ? ReadField(line.fields[first], x) : Reading::None;
        if (readX == Reading::None) {
            if (nPoints > 0) {  // a footer ends the table
                NoteUnreadText(table, note);
                break;
            }
            if (numberWithoutX == 0 && line.NumberAt(first + 1)) numberWithoutX = table.Line();
            beforeTitle = std::exchange(title, line);
            continue;
        }
        const Reading readY =
            first + 1 < line.kept ? ReadField(line.fields[first + 1], y) : Reading::None;
        if (readX != Reading::Finite || readY != Reading::Finite) {
            Tell(note, BrokenLine(table.Line()));
            return 1;
        }
        if (nPoints == MAX_POINTS) {
            Tell(note, TooManyPoints());
            return 2;
        }
        pointX[nPoints] = x;
        pointY[nPoints] = y;
        for (std::size_t at : {first, first + 1}) {
            const std::string_view field = line.fields[at];
            decimalPoint = decimalPoint || FieldText(field).find('.') != std::string_view::npos;
            double grouped = 0.0;
            if (ReadCommaGroups(field, grouped))
                thousands.emplace_back(at == first ? &pointX[nPoints] : &pointY[nPoints], grouped);
        }
        ++nPoints;
    }
    if (decimalPoint)
        for (const auto& [at, value] : thousands) *at = value;
    if (nPoints == 0) {
        Tell(note, numberWithoutX > 0 ? BrokenLine(numberWithoutX)
                                      : std::string("le fichier ne contient aucun point"));
        return 1;
    }
    hasPoints = 1;
    return 0;
}

bool IsOwnPointFormat(const std::wstring& path) {
    std::optional<TableText> read = ReadTable(WideToNarrow(path), nullptr);
    if (!read) return false;
    TableText& table = *read;
    long long count = 0;
    if (!table.Integer(count)) return false;
    table.SkipLineBlanks();
    if (!table.AtLineEnd()) return false;
    // A count is followed by a pair; a column of numbers is separated text. A pair has a blank
    // between its numbers, which no number of a column holds ("1 234" is no digit group here).
    table.SkipBlanks();
    std::string_view second = table.RestOfLine();
    second = second.substr(0, second.find_last_not_of(" \t\v\f") + 1);
    double ignored = 0.0;
    return second.find_first_of(" \t") != std::string_view::npos ||
           ReadField(second, ignored) == Reading::None;
}

int FitData::WritePointsText(const std::string& path) const {
    if (hasPoints == 0) {
        errno = ENODATA;  // nothing to write
        return 1;
    }
    int count = std::clamp<int32_t>(nPoints, 0, MAX_POINTS);
    return WriteFileAtomically(path, [&](std::FILE* file) {
        if (std::fprintf(file, "%d\n", nPoints) < 0) return false;
        bool complete = true;
        for (int i = 0; i < count; ++i) {
            const std::string line = ShortestText(pointX[i]) + ' ' + ShortestText(pointY[i]) + '\n';
            if (std::fputs(line.c_str(), file) < 0) complete = false;
        }
        return complete;
    });
}

namespace {

// Reads with `read` into a fresh record; the table of `data` changes only after a success.
int LoadPoints(FitData& data, const std::wstring& path, ReadNote* note,
               int (FitData::*read)(const std::string&, ReadNote*)) {
    auto fresh = std::make_unique<FitData>();
    const int answer = ((*fresh).*read)(WideToNarrow(path), note);
    if (answer != 0) return answer;
    data.scale.autoScale = 1;
    data.fitDone = 0;
    data.SetPoints(fresh->nPoints, fresh->pointX, fresh->pointY);
    return 0;
}

}  // namespace

int FitData::LoadPointsText(const std::wstring& path, ReadNote* note) {
    return LoadPoints(*this, path, note, &FitData::ReadPointsText);
}

int FitData::LoadPointsSeparated(const std::wstring& path, ReadNote* note) {
    return LoadPoints(*this, path, note, &FitData::ReadPointsSeparated);
}
