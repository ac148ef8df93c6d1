// The text of a point table: its lines, its numbers and the fields of a line of separated text.
#include "fitdata/table_text.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <utility>

#include "common/decimal_comma.h"
#include "common/text_conversion.h"

namespace {

constexpr std::size_t kQuotedCharacters = 40;
const std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// White space, line ends included.
bool IsBlank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// White space within a line.
bool IsLineBlank(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// A letter of a word: an ASCII letter or any byte of a character beyond ASCII ("é").
bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
           static_cast<unsigned char>(c) >= 0x80;
}

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && IsLineBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsLineBlank(text.back())) text.remove_suffix(1);
    return text;
}

// How many characters of `text` at `at` make a separator of digit groups: a blank, a no-break
// space (U+00A0, in UTF-8 or as the Latin-1 byte), a narrow no-break space (U+202F) or a comma.
std::size_t GroupSeparatorWidth(std::string_view text, std::size_t at) {
    for (std::string_view separator : {" ", "\xC2\xA0", "\xE2\x80\xAF", "\xA0", ","}) {
        if (text.substr(at).starts_with(separator)) return separator.size();
    }
    return 0;
}

// A number whose integer digits stand in groups of three, as a spreadsheet saves a formatted cell,
// in its plain form: "1 234,5" and "-12 345 678" with blanks or no-break spaces between the groups
// and a decimal comma or point; "1,234.5" and "1,234,567" with commas, then a decimal point or a
// second comma ("1,234" is the decimal comma's unless `commaThousands`). No exponent. Nothing
// when `text` is not one.
std::optional<std::string> UngroupedNumber(std::string_view text, bool commaThousands) {
    auto digitsAt = [&text](std::size_t from) {
        std::size_t end = from;
        while (end < text.size() && IsDigit(text[end])) ++end;
        return end - from;
    };
    std::string plain;
    std::size_t at = 0;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) plain += text[at++];
    const std::size_t lead = digitsAt(at);
    if (lead == 0 || lead > 3 || text[at] == '0') return std::nullopt;
    plain += text.substr(at, lead);
    at += lead;
    std::string_view separator;
    int groups = 0;
    while (const std::size_t width = GroupSeparatorWidth(text, at)) {
        const std::string_view next = text.substr(at, width);
        // After blank groups, a comma is the decimal one.
        if ((groups > 0 && next != separator) || digitsAt(at + width) != 3) break;
        separator = next;
        plain += text.substr(at + width, 3);
        at += width + 3;
        ++groups;
    }
    if (groups == 0) return std::nullopt;
    const bool commas = separator == ",";
    if (at == text.size()) {
        if (commas && groups < 2 && !commaThousands) return std::nullopt;
        return plain;
    }
    if (text[at] != '.' && (commas || text[at] != ',')) return std::nullopt;
    const std::size_t decimals = digitsAt(at + 1);
    if (decimals == 0 || at + 1 + decimals != text.size()) return std::nullopt;
    return plain + '.' + std::string(text.substr(at + 1, decimals));
}

// Whether a run of blanks outside double quotes stands between two numbers ("1,5 2,5"), which
// makes the commas of the line decimal points rather than separators.
bool BlanksBetweenNumbers(std::string_view line) {
    auto endsNumber = [](char c) { return IsDigit(c) || c == '.' || c == '"'; };
    auto beginsNumber = [](char c) {
        return IsDigit(c) || c == '.' || c == '"' || c == '+' || c == '-';
    };
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"') quoted = !quoted;
        if (quoted || !IsLineBlank(line[i]) || i == 0 || !endsNumber(line[i - 1])) continue;
        std::size_t next = i;
        while (next < line.size() && IsLineBlank(line[next])) ++next;
        if (next < line.size() && beginsNumber(line[next])) return true;
    }
    return false;
}

// The character that separates the fields of a line; a blank stands for runs of blanks.
char SeparatorOf(std::string_view line) {
    bool quoted = false;
    bool tab = false;
    bool comma = false;
    for (char c : line) {
        if (c == '"') quoted = !quoted;
        if (quoted) continue;
        if (c == ';') return ';';
        tab = tab || c == '\t';
        comma = comma || c == ',';
    }
    if (tab) return '\t';
    if (comma && !BlanksBetweenNumbers(line)) return ',';
    return ' ';
}

}  // namespace

Reading ReadNumberAt(const char* text, double& value, std::size_t& length) {
    length = 0;
    // strtod would skip white space, line ends included.
    if (*text == '\0' || IsBlank(*text)) return Reading::None;
    // A decimal comma is read as a point in a copy of the number's characters.
    std::string copy;
    const std::ptrdiff_t comma = DecimalCommaAt(text);
    if (comma >= 0) {
        copy.assign(text, static_cast<std::size_t>(comma));
        copy += '.';
        for (const char* p = text + comma + 1;
             IsDigit(*p) || *p == 'e' || *p == 'E' || *p == '+' || *p == '-'; ++p) {
            copy += *p;
        }
    }
    const char* start = comma >= 0 ? copy.c_str() : text;
    char* end = nullptr;
    const double read = std::strtod(start, &end);
    if (end == start) return Reading::None;
    const char* first = start + (*start == '+' || *start == '-' ? 1 : 0);
    if (IsLetter(*first) && IsLetter(*end)) return Reading::None;
    length = static_cast<std::size_t>(end - start);
    if (!std::isfinite(read)) return Reading::NotFinite;
    value = read;
    return Reading::Finite;
}

Reading ReadField(std::string_view field, double& value) {
    if (TrimBlanks(field) == "NA") return Reading::NotFinite;
    std::string text(FieldText(field));
    std::size_t length = 0;
    double read = 0.0;
    Reading reading = ReadNumberAt(text.c_str(), read, length);
    if (reading == Reading::None || length != text.size()) {
        std::optional<std::string> plain = UngroupedNumber(text, false);
        if (!plain) return Reading::None;
        text = std::move(*plain);
        reading = ReadNumberAt(text.c_str(), read, length);
    }
    if (reading == Reading::Finite) value = read;
    return reading;
}

bool ReadCommaGroups(std::string_view field, double& value) {
    const std::optional<std::string> plain = UngroupedNumber(FieldText(field), true);
    std::size_t length = 0;
    return plain && ReadNumberAt(plain->c_str(), value, length) == Reading::Finite;
}

std::string_view FieldText(std::string_view field) {
    field = TrimBlanks(field);
    if (IsQuotedField(field)) field = TrimBlanks(field.substr(1, field.size() - 2));
    return field;
}

bool IsQuotedField(std::string_view field) {
    field = TrimBlanks(field);
    return field.size() >= 2 && field.front() == '"' && field.back() == '"';
}

bool IsEmptyField(std::string_view field) {
    return FieldText(field).empty();
}

LineFields::LineFields(std::string_view line) : line_(line), separator_(SeparatorOf(line)) {}

bool LineFields::Next(std::string_view& field) {
    if (separator_ == ' ') {
        while (pos_ < line_.size() && IsLineBlank(line_[pos_])) ++pos_;
        done_ = pos_ == line_.size();
    }
    if (done_) return false;
    const std::size_t start = pos_;
    bool quoted = false;
    for (; pos_ < line_.size(); ++pos_) {
        const char c = line_[pos_];
        if (c == '"') quoted = !quoted;
        if (quoted) continue;
        if (separator_ == ' ' ? IsLineBlank(c) : c == separator_) break;
    }
    field = line_.substr(start, pos_ - start);
    if (pos_ == line_.size()) {
        done_ = true;
    } else if (separator_ != ' ') {
        ++pos_;
    }
    return true;
}

std::string FromUtf16(std::string text) {
    const bool little = text.compare(0, 2, "\xFF\xFE") == 0;
    if (!little && text.compare(0, 2, "\xFE\xFF") != 0) return text;
    auto unitAt = [&](std::size_t i) {
        const auto first = static_cast<unsigned char>(text[i]);
        const auto second = static_cast<unsigned char>(text[i + 1]);
        return little ? first | second << 8 : first << 8 | second;
    };
    std::wstring wide;
    wide.reserve(text.size() / 2);
    for (std::size_t i = 2; i + 1 < text.size(); i += 2) {
        const int unit = unitAt(i);
        if (unit >= 0xD800 && unit < 0xDC00 && i + 3 < text.size()) {
            const int low = unitAt(i + 2);
            if (low >= 0xDC00 && low < 0xE000) {
                wide += static_cast<wchar_t>(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                i += 2;
                continue;
            }
        }
        // A lone surrogate becomes '?' in UTF-8.
        wide += static_cast<wchar_t>(unit);
    }
    return WideToNarrow(wide);
}

TableText::TableText(std::string text) : text_(std::move(text)) {
    // The byte-order mark that some spreadsheets put before UTF-8 text is no part of it.
    if (text_.compare(0, kUtf8Mark.size(), kUtf8Mark) == 0) pos_ = kUtf8Mark.size();
}

void TableText::SkipBlanks() {
    while (!AtEnd() && IsBlank(text_[pos_])) Advance(1);
}

void TableText::SkipLineBlanks() {
    while (!AtEnd() && IsLineBlank(text_[pos_])) ++pos_;
}

void TableText::NextLine() {
    while (!AtLineEnd()) ++pos_;
    if (!AtEnd()) Advance(text_.compare(pos_, 2, "\r\n") == 0 ? 2 : 1);
}

std::string_view TableText::RestOfLine() const {
    const std::size_t end = std::min(text_.find_first_of("\r\n", pos_), text_.size());
    return std::string_view(text_).substr(pos_, end - pos_);
}

bool TableText::Number(double& value) {
    SkipBlanks();
    std::size_t length = 0;
    if (ReadNumberAt(text_.c_str() + pos_, value, length) != Reading::Finite) return false;
    pos_ += length;  // a number holds no line end
    return true;
}

bool TableText::Integer(long long& value) {
    SkipBlanks();
    const char* start = text_.c_str() + pos_;
    char* end = nullptr;
    const long long read = std::strtoll(start, &end, 10);
    if (end == start) return false;
    value = read;
    Advance(static_cast<std::size_t>(end - start));
    return true;
}

std::string TableText::LineQuote() const {
    std::size_t start = pos_ == 0 ? std::string::npos : text_.find_last_of("\r\n", pos_ - 1);
    start = start == std::string::npos ? 0 : start + 1;
    if (start < kUtf8Mark.size() && text_.compare(0, kUtf8Mark.size(), kUtf8Mark) == 0) {
        start = kUtf8Mark.size();
    }
    std::size_t end = text_.find_first_of("\r\n", start);
    if (end == std::string::npos) end = text_.size();
    // Four bytes at most per character: enough bytes for the characters quoted.
    end = std::min(end, start + 4 * kQuotedCharacters);
    std::wstring line = NarrowToWide(std::string_view(text_).substr(start, end - start));
    if (line.size() > kQuotedCharacters) line.resize(kQuotedCharacters);
    for (wchar_t& c : line)
        if (c < L' ' && c != L'\t') c = L' ';
    return WideToNarrow(line);
}

void TableText::Advance(std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        const char c = text_[pos_ + i];
        if (c == '\n' || (c == '\r' && text_[pos_ + i + 1] != '\n')) ++line_;
    }
    pos_ += count;
}
