// The text of a point table: its lines, its numbers and the fields of a line of separated text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// What a place of a table's text holds: no number, a number that a point can take, or one that
// no point can take (nan, inf, a number beyond the doubles such as 1e999).
enum class Reading { None, Finite, NotFinite };

// The number that begins at `text` (NUL-terminated), as "%lf" reads it but without skipping white
// space, a comma between digits taken as its decimal point ("2,5"). `length` is how many
// characters it took; `value` is set only for a finite number. "nan" and "inf" are numbers only
// as words of their own: "Inférieur" is none.
Reading ReadNumberAt(const char* text, double& value, std::size_t& length);

// What one field holds, the blanks and double quotes around it set aside: a number only when the
// whole field is one ("2,5", "\"0,5\""; not "2024-01-01", "12abc" or "1.2.3"). Its integer digits
// may stand in groups of three, as spreadsheets save formatted cells: "1 234,5" (blanks or
// no-break spaces), "\"1,234.5\"" or "\"1,234,567\"" (commas); "1,234" is 1.234. R's missing
// value, NA without quotes, is a number that is not finite.
Reading ReadField(std::string_view field, double& value);

// The value of a field written in digit groups, one comma group alone counting as one ("1,234" is
// 1234, "-12,000" is -12000): what such a field means in a table whose numbers have decimal
// points. False for a field in no groups ("0,123", "1,2345").
bool ReadCommaGroups(std::string_view field, double& value);

// A field without the blanks and double quotes around it.
std::string_view FieldText(std::string_view field);

// Whether a field stands between double quotes, blanks around them set aside.
bool IsQuotedField(std::string_view field);

// Whether a field is empty once the blanks and double quotes around it are set aside.
bool IsEmptyField(std::string_view field);

// The fields of a line of separated text, one after the other. The line is cut at its separator,
// never inside double quotes: the semicolon when the line holds one; else the tab; else the
// comma, unless blanks stand between two numbers ("1,5 2,5"); else runs of blanks, which begin
// and end no field.
class LineFields {
  public:
    explicit LineFields(std::string_view line);
    // The next field; false after the last.
    bool Next(std::string_view& field);

  private:
    std::string_view line_;
    std::size_t pos_ = 0;
    char separator_;  // a blank for runs of blanks
    bool done_ = false;
};

// Text in UTF-16 with its byte-order mark (either byte order) as UTF-8; any other text as it is.
std::string FromUtf16(std::string text);

// Reading through a point table's text front to back, with the line of every place for the
// messages. Lines end with LF, CR LF or CR; a UTF-8 byte-order mark is no part of the text.
class TableText {
  public:
    explicit TableText(std::string text);

    bool AtEnd() const { return pos_ >= text_.size(); }
    bool AtLineEnd() const { return AtEnd() || text_[pos_] == '\n' || text_[pos_] == '\r'; }
    int Line() const { return line_; }

    // A place in the text, to come back to.
    struct Mark {
        std::size_t pos;
        int line;
    };
    Mark Here() const { return {pos_, line_}; }
    void GoBack(Mark mark) {
        pos_ = mark.pos;
        line_ = mark.line;
    }

    // Skips white space, line ends included.
    void SkipBlanks();
    // Skips white space within the line.
    void SkipLineBlanks();
    // Goes to the start of the next line.
    void NextLine();
    // The current line from here to its end, the line end left out.
    std::string_view RestOfLine() const;

    // A finite number after white space; false, `value` kept, when there is none.
    bool Number(double& value);
    // A decimal integer after white space, as "%d" reads it; a value beyond the range of
    // long long is held at its limits.
    bool Integer(long long& value);

    // The first characters of the current line, as UTF-8 (a byte that is no UTF-8 is taken as
    // its Latin-1 character); control characters but the tab show as blanks.
    std::string LineQuote() const;

  private:
    void Advance(std::size_t count);

    std::string text_;
    std::size_t pos_ = 0;
    int line_ = 1;
};
