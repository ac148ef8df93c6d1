// Helpers shared by the formula tests: compile a text, run it, print a program.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <sstream>
#include <string>
#include <vector>

#include "common/text_conversion.h"
#include "formula/compiler.h"
#include "formula/evaluator.h"

namespace formula_test {

// Compiles 8-bit text (any letters, as CompileExpression would) and answers the syntax code.
inline int Compile(const std::string& text, CompiledFormula& record) {
    char letters[100];
    int error = -1;
    CompileFormula(record, text, letters, record.letterCount, error);
    return error;
}

inline std::vector<int32_t> Code(const CompiledFormula& record) {
    return std::vector<int32_t>(record.code, record.code + record.opCount);
}

inline std::vector<double> Constants(const CompiledFormula& record) {
    return std::vector<double>(record.constants, record.constants + record.constCount);
}

inline constexpr std::array<double, 6> COEF = {1.0, 2.0, 3.0, 4.0, 5.0, 6.0};

// What the evaluator makes of the program's shape alone: every value read as X = 1, every
// operator as +, every function as ABS, so that no value can fail and the answer is 0, or 3 or 20
// for an operand missing or left over.
inline int ShapeError(const CompiledFormula& record) {
    CompiledFormula shape = record;
    for (int32_t i = 0; i < shape.opCount; ++i) {
        const int32_t decade = shape.code[i] / 10;
        shape.code[i] = decade == 1 ? OP_ADD : decade >= 6 ? OP_ABS : OP_X;
    }
    int error = -1;
    EvaluateAt(shape, 1.0, 0, COEF.data(), error);
    return error;
}

// The entry point gives the common body's program, to the bit, for a formula whose shape runs,
// and code 5 for any other. `body` is what Compile made of `text`, without error.
inline void ExpectEntryPointAgrees(const std::string& text, const CompiledFormula& body) {
    CompiledFormula record;
    int error = -1;
    record.CompileExpression(NarrowToWide(text), error);
    if (ShapeError(body) != 0) {
        EXPECT_EQ(error, 5) << text;
        return;
    }
    EXPECT_EQ(error, 0) << text;
    EXPECT_EQ(Code(record), Code(body)) << text;
    EXPECT_EQ(Constants(record), Constants(body)) << text;
}

struct Outcome {
    int syntax = 0;
    int error = 0;
    double value = 0.0;
};

// Compiles and evaluates at X with the given coefficients; a syntax error stops before evaluation.
// Every formula run here is also checked against the entry point.
inline Outcome CompileAndRun(const std::string& text, double X = 0.0,
                             const std::array<double, 6>& coef = COEF) {
    CompiledFormula record;
    Outcome outcome;
    outcome.syntax = Compile(text, record);
    if (outcome.syntax != 0) return outcome;
    ExpectEntryPointAgrees(text, record);
    outcome.value = EvaluateAt(record, X, 0, coef.data(), outcome.error);
    return outcome;
}

// A hand-made program, for what the compiler cannot produce.
inline CompiledFormula Program(const std::vector<int32_t>& code,
                               const std::vector<double>& constants = {}) {
    CompiledFormula record;
    record.opCount = static_cast<int32_t>(code.size());
    record.constCount = static_cast<int32_t>(constants.size());
    for (size_t i = 0; i < code.size(); ++i) record.code[i] = code[i];
    for (size_t i = 0; i < constants.size(); ++i) record.constants[i] = constants[i];
    return record;
}

template <typename T>
std::string Join(const std::vector<T>& values) {
    std::ostringstream out;
    out.precision(17);
    for (size_t i = 0; i < values.size(); ++i) out << (i ? " " : "") << values[i];
    return out.str();
}

}  // namespace formula_test
