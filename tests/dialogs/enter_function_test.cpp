// The function dialog: upper-casing, the answers of the compiler, the length limit, Cancel.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "dialogs/enter_function.h"
#include "resources/resource_ids.h"
#include "support/kurvomat_session.h"

namespace {

// Each test drives one CEnterFunction through a scripted dialog and then checks the document
// record data_ that the dialog edited.
class EnterFunctionTest : public DialogSession {
  protected:
    void SetUp() override {
        DialogSession::SetUp();
        // Stores A*X+B with A = 2.5 fixed and B = -1.25 free, and marks a fit done, so each test
        // can tell whether the dialog kept or reset these values.
        SetFunction(*data_, "A*X+B", {2.5, -1.25}, {1, 0});
        data_->fitDone = 1;
    }

    // What the compiler answers for `text`, from a record of its own.
    static std::wstring CompilerText(const std::string& text) {
        // A scratch record leaves the document's function untouched while the expected error text
        // is computed, so the tests follow the compiler's wording instead of copying it.
        FunctionDef scratch;
        return NarrowToWide(scratch.SetTextA(text));
    }

    // Checks the state SetUp left: the text, the compiled flag, both values, A's fixed flag and
    // the fit flag; any change made by the dialog fails here.
    void ExpectFunctionKept() {
        EXPECT_EQ(data_->function.functionText, "A*X+B");
        EXPECT_EQ(data_->function.isCompiled, 1);
        EXPECT_EQ(data_->function.nCoef, 2);
        EXPECT_EQ(data_->function.coef[0], 2.5);
        EXPECT_EQ(data_->function.coef[1], -1.25);
        EXPECT_EQ(data_->function.coefFixed[0], 1);
        EXPECT_EQ(data_->fitDone, 1);
    }
};

TEST_F(EnterFunctionTest, StartsWithTheStoredFormulaAndABlankMessage) {
    for (const bool compiled : {true, false}) {
        SCOPED_TRACE(compiled);
        // With the flag cleared the stored text is not offered, so the edit starts empty although
        // functionText still holds A*X+B.
        data_->function.isCompiled = compiled ? 1 : 0;
        CEnterFunction dialog(data_.get());
        Driver()
            .NextDialog(IDD_ENTER_FUNCTION)
            .Check([&](headless::Driver& in) {
                EXPECT_EQ(in.Caption(), L"Entrée de la fonction");
                EXPECT_EQ(in.Text(IDC_FUNCTION_TEXT), compiled ? L"A*X+B" : L"");
                EXPECT_EQ(in.Text(IDC_FUNCTION_MESSAGE), L"");
            })
            .Click(IDCANCEL);
        // Cancel makes DoModal answer 0 here, not IDCANCEL; the later Cancel and Escape runs
        // expect the same.
        EXPECT_EQ(dialog.DoModal(), 0);
        EXPECT_EQ(ScriptErrors(), "");
    }
}

// The same formula in another case answers "": nothing of the function changes.
TEST_F(EnterFunctionTest, SameFormulaClosesWithoutTouchingTheCoefficients) {
    CEnterFunction dialog(data_.get());
    // The input is upper-cased before the comparison, so a*x+b matches the stored A*X+B and Enter
    // closes with IDOK.
    Driver().NextDialog(IDD_ENTER_FUNCTION).Type(IDC_FUNCTION_TEXT, L"a*x+b").PressEnter();
    EXPECT_EQ(dialog.DoModal(), IDOK);
    ExpectFunctionKept();
    EXPECT_EQ(ScriptErrors(), "");
}

TEST_F(EnterFunctionTest, NewFormulaIsStoredUpperCaseWithCoefficientsReset) {
    CEnterFunction dialog(data_.get());
    // The three letters A, B and C make nCoef and nFree 3, set each value to 0 and free, and clear
    // fitDone because the old fit no longer applies.
    Driver().NextDialog(IDD_ENTER_FUNCTION).Type(IDC_FUNCTION_TEXT, L"sin(x)*a+b*c").Click(IDOK);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    const FunctionDef& f = data_->function;
    EXPECT_EQ(f.functionText, "SIN(X)*A+B*C");
    EXPECT_EQ(f.nCoef, 3);
    EXPECT_EQ(f.nFree, 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(f.coef[i], 0.0) << i;
        EXPECT_EQ(f.coefFixed[i], 0) << i;
    }
    EXPECT_EQ(data_->fitDone, 0);
    EXPECT_EQ(ScriptErrors(), "");
}

// A syntax error is shown in the dialog with the upper-cased text; Cancel keeps the old function.
TEST_F(EnterFunctionTest, SyntaxErrorKeepsTheDialogOpen) {
    // These asserts guard the premise: both texts must really be refused, so the answer is neither
    // empty nor the compiler's Ok.
    const std::wstring error = CompilerText("A*(X+1");
    ASSERT_NE(error, L"");
    ASSERT_NE(error, L"Ok");
    const std::wstring expected = L"Erreur : " + error;
    const std::wstring comma = CompilerText("2,5*X");
    ASSERT_NE(comma, L"Ok");
    ASSERT_NE(comma, L"");
    CEnterFunction dialog(data_.get());
    Driver()
        .NextDialog(IDD_ENTER_FUNCTION)
        .Type(IDC_FUNCTION_TEXT, L"a*(x+1")
        .Click(IDOK)
        .Check([&](headless::Driver& in) {
            EXPECT_EQ(in.ActiveDialogId(), IDD_ENTER_FUNCTION);
            // The refused text stays in the edit upper-cased, so the user corrects exactly what
            // was compiled.
            EXPECT_EQ(in.Text(IDC_FUNCTION_TEXT), L"A*(X+1");
            EXPECT_EQ(in.Text(IDC_FUNCTION_MESSAGE), expected);
        })
        .Append(IDC_FUNCTION_TEXT, L"1")
        .Check([&](headless::Driver& in) {
            // Appending to the text keeps the old message; the message changes only at the next
            // OK.
            EXPECT_EQ(in.Text(IDC_FUNCTION_MESSAGE), expected) << "kept while editing";
        })
        .Clear(IDC_FUNCTION_TEXT)
        .Click(IDOK)
        .Check([&](headless::Driver& in) {
            // An empty edit still goes to the compiler, and its answer to "" is shown rather than
            // a text of the dialog's own.
            EXPECT_EQ(in.Text(IDC_FUNCTION_MESSAGE), L"Erreur : " + CompilerText(""));
        })
        .Type(IDC_FUNCTION_TEXT, L"2,5*x")
        .Click(IDOK)
        .Check([&](headless::Driver& in) {
            EXPECT_EQ(in.Text(IDC_FUNCTION_MESSAGE), L"Erreur : " + comma)
                << "the formula language has no decimal comma";
        })
        .Type(IDC_FUNCTION_TEXT, L"a*x+")
        .PressEnter()
        .Check([](headless::Driver& in) {
            EXPECT_EQ(in.ActiveDialogId(), IDD_ENTER_FUNCTION);
            // This text is refused in the same way as a syntax error, and the dialog stays open.
            EXPECT_EQ(in.Text(IDC_FUNCTION_MESSAGE), L"Erreur : Erreur de chargement de la pile")
                << "an operator without its right operand never evaluates";
        })
        .Click(IDCANCEL);
    EXPECT_EQ(dialog.DoModal(), 0);
    ExpectFunctionKept();
    // Every refusal is written into the message field; no message box is ever raised.
    EXPECT_TRUE(Driver().MessageBoxes().empty());
    EXPECT_EQ(ScriptErrors(), "");
}

// Typing stops at the edit's width; a pasted text is checked against the 254 characters.
TEST_F(EnterFunctionTest, LengthLimits) {
    const std::wstring typed(120, L'x');
    const std::wstring fits(254, L'x');
    const std::wstring tooLong(255, L'x');
    // 254 X's pass the dialog's own length check and reach the compiler, and the compiler's
    // refusal is the expected message.
    const std::wstring tooLongForTheCompiler = L"Erreur : " + CompilerText(std::string(254, 'X'));
    CEnterFunction dialog(data_.get());
    Driver()
        .NextDialog(IDD_ENTER_FUNCTION)
        .Type(IDC_FUNCTION_TEXT, typed)
        .Check([](headless::Driver& in) {
            EXPECT_EQ(in.Text(IDC_FUNCTION_TEXT).size(), 97u) << "6 pixels a character";
        })
        .Paste(IDC_FUNCTION_TEXT, tooLong)
        .Click(IDOK)
        .Check([&](headless::Driver& in) {
            EXPECT_EQ(in.Text(IDC_FUNCTION_MESSAGE), L"Fonction trop longue");
            // The 255-character check comes before upper-casing and compiling, so the text stays
            // exactly as pasted.
            EXPECT_EQ(in.Text(IDC_FUNCTION_TEXT), tooLong) << "neither upper-cased nor cut";
        })
        .Paste(IDC_FUNCTION_TEXT, fits)
        .Click(IDOK)
        .Check([&](headless::Driver& in) {
            EXPECT_EQ(in.ActiveDialogId(), IDD_ENTER_FUNCTION);
            EXPECT_EQ(in.Text(IDC_FUNCTION_MESSAGE), tooLongForTheCompiler);
            // This time the text is upper-cased, which shows it got past the length check and on
            // to compilation.
            EXPECT_EQ(in.Text(IDC_FUNCTION_TEXT), std::wstring(254, L'X'));
        })
        .PressEscape();
    EXPECT_EQ(dialog.DoModal(), 0);
    ExpectFunctionKept();
    EXPECT_EQ(ScriptErrors(), "");
}

}  // namespace
