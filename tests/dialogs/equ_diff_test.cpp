// The differential-equation form: opening by mode, the rows that follow the order, the checks and
// their messages in order, and OK with its question, its integration and its failures.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/equ_diff.h"
#include "resources/resource_ids.h"
#include "support/kurvomat_session.h"

namespace {

// Edits of the initial values y .. y(5), and the labels of their rows.
const int kRowLabels[] = {IDC_EQU_Y0_LABEL,     IDC_EQU_Y1_LABEL,     IDC_EQU_Y2_LABEL,
                          IDC_EQU_Y2_LABEL + 1, IDC_EQU_Y2_LABEL + 2, IDC_EQU_Y2_LABEL + 3};
// Every field but the order.
const int kFields[] = {IDC_EQU_EQUATION, IDC_EQU_X_START, IDC_EQU_X_END,  IDC_EQU_POINTS,
                       IDC_EQU_FINESSE,  IDC_EQU_SHOWN,   IDC_EQU_Y0,     IDC_EQU_Y0 + 1,
                       IDC_EQU_Y0 + 2,   IDC_EQU_Y0 + 3,  IDC_EQU_Y0 + 4, IDC_EQU_Y0 + 5};

// The question OK asks when the document already holds points; the tests compare both its text and
// its yes/no style against this.
const wchar_t* const kQuestion =
    L"Vous allez effacer les anciens points\net l'ancien calcul, confirmez vous ?";

// Every test drives one CEquDiff through a scripted dialog and then checks the document record
// data_ that the form was built on.
class EquDiffTest : public DialogSession {
  protected:
    // Runs the form in `mode` with `script`; answers what DoModal answered. The script ends the
    // form itself.
    INT_PTR Run(int mode, const std::function<void(headless::DialogScript&)>& script,
                const std::vector<int>& answers = {}) {
        // The form gets the shared record and a mode; the script must be registered before
        // DoModal, which plays it.
        CEquDiff form(data_.get(), mode);
        script(Driver().NextDialog(IDD_EQU_DIFF));
        // Answers are queued before the run, one for each message box the script will cause, in
        // the order the boxes appear.
        for (int answer : answers) Driver().AnswerMessageBox(answer);
        const INT_PTR result = form.DoModal();
        EXPECT_EQ(ScriptErrors(), "");
        // No answer may be left over, so each queued answer must be used by exactly one box; a box
        // that never appears fails here.
        EXPECT_EQ(Driver().PendingAnswers(), 0u);
        return result;
    }

    // The last message box shown, with the information icon.
    static std::wstring LastInformation(headless::Driver& in) {
        // Returns a marker instead of failing when no box was shown, so the comparison that
        // follows reports what was missing.
        if (in.MessageBoxes().empty()) return L"(none)";
        const headless::MessageBoxRecord& box = in.MessageBoxes().back();
        EXPECT_EQ(box.type, static_cast<UINT>(MB_ICONINFORMATION));
        return box.text;
    }
};

// A valid first-order form on [0, 1]: 10 points of 10 steps, y(0) = 1.
void FillFirstOrder(headless::DialogScript& s, const std::wstring& equation) {
    // Points 10 with finesse 10 give 11 table points 0, 0.1, ..., 1 and an integration step of 0.1
    // / 10 = 0.01, as the integration test relies on.
    s.Type(IDC_EQU_EQUATION, equation)
        .Type(IDC_EQU_X_START, L"0")
        .Type(IDC_EQU_X_END, L"1")
        .Type(IDC_EQU_POINTS, L"10")
        .Type(IDC_EQU_FINESSE, L"10")
        .Type(IDC_EQU_Y0, L"1");
}

// One row for each opening mode: what the form shows before any input, and the first fault that ?
// reports.
struct OpeningCase {
    int mode;
    const wchar_t* caption;
    const wchar_t* order;
    bool orderShown;
    bool shownEnabled;  // Ordre Visualisé
    const wchar_t* label;
    const wchar_t* hint;
    int rows;
    const wchar_t* firstFault;
};

TEST_F(EquDiffTest, OpensByModeOnANewDocument) {
    // Only mode 222 shows the order field, and unlike the fixed modes it also disables the
    // equation until an order is typed.
    const OpeningCase cases[] = {
        {220, L"Equation Différentielle du Premier Ordre", L"1", false, false, L"Y'=",
         L"(avec Y=A)", 1, L"Equation Vide"},
        {221, L"Equation Différentielle du Second Ordre", L"2", false, true, L"Y\"=",
         L"(avec Y=A,Y'=B)", 2, L"Equation Vide"},
        // No equation stored: order 0, every field but the order disabled, every row shown, the
        // label and hint as built.
        {222, L"Equation Différentielle du Nième Ordre", L"0", true, false, L"Y'=", L"", 6,
         L"Ordre trop petit ou trop grand"},
    };
    for (const OpeningCase& c : cases) {
        SCOPED_TRACE(c.mode);
        const INT_PTR result =
            Run(c.mode,
                [&](headless::DialogScript& s) {
                    s.Check([&](headless::Driver& in) {
                         EXPECT_EQ(in.Caption(), c.caption);
                         EXPECT_EQ(in.Text(IDC_EQU_ORDER), c.order);
                         EXPECT_EQ(in.IsVisible(IDC_EQU_ORDER), c.orderShown);
                         EXPECT_EQ(in.IsVisible(IDC_EQU_ORDER_LABEL), c.orderShown);
                         EXPECT_EQ(in.Text(IDC_EQU_EQUATION_LABEL), c.label);
                         EXPECT_EQ(in.Text(IDC_EQU_HINT), c.hint);
                         for (int k = 0; k < 6; ++k) {
                             // Rows beyond the order are hidden together with their labels; every
                             // initial value starts empty.
                             EXPECT_EQ(in.IsVisible(IDC_EQU_Y0 + k), k < c.rows) << "row " << k;
                             EXPECT_EQ(in.IsVisible(kRowLabels[k]), k < c.rows) << "row " << k;
                             EXPECT_EQ(in.Text(IDC_EQU_Y0 + k), L"");
                         }
                         EXPECT_EQ(in.Text(IDC_EQU_SHOWN), L"0");
                         // The shown-order field is enabled only when there is a derivative to
                         // show, that is from order 2 up.
                         EXPECT_EQ(in.IsEnabled(IDC_EQU_SHOWN), c.shownEnabled);
                         EXPECT_EQ(in.IsEnabled(IDC_EQU_EQUATION), c.mode != 222);
                         // OK starts disabled because an empty form never passes the checks; ? is
                         // its counterpart and starts enabled.
                         EXPECT_FALSE(in.IsEnabled(IDOK));
                         EXPECT_TRUE(in.IsEnabled(IDC_EQU_EXPLAIN));
                     })
                        .Click(IDC_EQU_EXPLAIN)
                        .Check([&](headless::Driver& in) {
                            // ? reports only the first fault in check order: an empty equation in
                            // the fixed orders, the order range in mode 222.
                            EXPECT_EQ(LastInformation(in), c.firstFault);
                        })
                        .PressTab()    // round to the first field
                        .PressEnter()  // OK is the default button, disabled: nothing happens
                        .Check([](headless::Driver& in) {
                            EXPECT_EQ(in.ActiveDialogId(), IDD_EQU_DIFF);
                        })
                        .PressEscape();
                },
                {IDOK});
        // Escape ends the form with IDCANCEL; the one queued IDOK closes the box raised by ?.
        EXPECT_EQ(result, IDCANCEL);
    }
}

TEST_F(EquDiffTest, StoredEquationRestoredByMode) {
    // The record holds a second-order equation, so only the modes that can show order 2 restore
    // it.
    ASSERT_TRUE(data_->equation.SetA(2, "-A"));
    struct Case {
        int mode;
        const wchar_t* order;
        const wchar_t* equation;
    };
    // Mode 220 keeps its fixed order 1 and does not offer the stored text; modes 221 and 222 take
    // order 2 and the text from the record.
    const Case cases[] = {{220, L"1", L""}, {221, L"2", L"-A"}, {222, L"2", L"-A"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Run(c.mode, [&](headless::DialogScript& s) {
            s.Check([&](headless::Driver& in) {
                 EXPECT_EQ(in.Text(IDC_EQU_ORDER), c.order);
                 EXPECT_EQ(in.Text(IDC_EQU_EQUATION), c.equation);
                 EXPECT_EQ(in.Text(IDC_EQU_EQUATION_LABEL),
                           c.order == std::wstring(L"2") ? L"Y\"=" : L"Y'=");
             }).Click(IDCANCEL);
        });
    }
}

TEST_F(EquDiffTest, LabelHintAndRowsFollowTheOrder) {
    struct Case {
        const wchar_t* order;
        const wchar_t* label;
        const wchar_t* hint;
    };
    const Case cases[] = {
        {L"1", L"Y'=", L"(avec Y=A)"},
        {L"2", L"Y\"=", L"(avec Y=A,Y'=B)"},
        {L"3", L"Y3=", L"(avec Y=A,Y'=B,Y\"=C)"},
        {L"4", L"Y4=", L"(avec Y=A,Y'=B,Y\"=C, ...)"},
        {L"5", L"Y5=", L"(avec Y=A,Y'=B,Y\"=C, ...)"},
        {L"6", L"Y6=", L"(avec Y=A,Y'=B,Y\"=C, ...)"},
    };
    // Typing an order in the free-order mode rebuilds the label, the hint, the rows and the
    // enabled states at once, before any OK.
    Run(ID_ODE_N, [&](headless::DialogScript& s) {
        for (const Case& c : cases) {
            // Each order here is a single digit, so its character minus '0' gives the number: "3"
            // gives 3.
            const int order = c.order[0] - L'0';
            s.Type(IDC_EQU_ORDER, c.order).Check([&c, order](headless::Driver& in) {
                SCOPED_TRACE(order);
                EXPECT_EQ(in.Text(IDC_EQU_EQUATION_LABEL), c.label);
                EXPECT_EQ(in.Text(IDC_EQU_HINT), c.hint);
                for (int k = 0; k < 6; ++k) {
                    EXPECT_EQ(in.IsVisible(IDC_EQU_Y0 + k), k < order) << "row " << k;
                    EXPECT_EQ(in.IsVisible(kRowLabels[k]), k < order) << "row " << k;
                }
                // Order 1 has no derivative to show, so that is the only order here that disables
                // the shown-order field.
                EXPECT_EQ(in.IsEnabled(IDC_EQU_SHOWN), order > 1);
                EXPECT_TRUE(in.IsEnabled(IDC_EQU_EQUATION));
            });
        }
        // Out of range: every row shown, every field but the order disabled, the texts kept.
        s.Type(IDC_EQU_ORDER, L"7").Check([](headless::Driver& in) {
            // The label keeps the text built for the last valid order, 6.
            EXPECT_EQ(in.Text(IDC_EQU_EQUATION_LABEL), L"Y6=");
            // Every field except the order is checked, including all six initial-value edits, so
            // none stays usable while the order is invalid.
            for (int id : kFields) {
                EXPECT_FALSE(in.IsEnabled(id)) << id;
                EXPECT_TRUE(in.IsVisible(id)) << id;
            }
            EXPECT_FALSE(in.IsEnabled(IDOK));
            EXPECT_TRUE(in.IsEnabled(IDC_EQU_EXPLAIN));
            EXPECT_TRUE(in.IsEnabled(IDC_EQU_ORDER));
            EXPECT_TRUE(in.IsEnabled(IDCANCEL));
        });
        s.Click(IDCANCEL);
    });
}

// Each check in turn, each failure told by "?"; with all passed OK takes over.
TEST_F(EquDiffTest, ChecksInOrderWithTheirMessages) {
    // One edit per step; fault is what ? must report after that edit, and the steps follow the
    // order in which the form checks its fields.
    struct Step {
        int id;
        std::wstring text;
        std::wstring fault;  // "" once every field is valid
    };
    // Fields are checked in this order: order, equation, start, end, points, finesse, shown order,
    // then the initial values from Y5 down to Y. A field still empty fails next, so each fix moves
    // the fault on. 4294967297 is 2^32 + 1 and 4294967298 is 2^32 + 2, which a 32-bit wrap would
    // turn into the valid 1 and 2.
    const std::vector<Step> steps = {
        {IDC_EQU_ORDER, L"x", L"Ordre Incorrect"},
        {IDC_EQU_ORDER, L"2x", L"Ordre Incorrect"},
        {IDC_EQU_ORDER, L"2 x", L"Ordre Incorrect"},
        {IDC_EQU_ORDER, L"4294967297", L"Ordre trop petit ou trop grand"},  // no wrap to 1
        {IDC_EQU_ORDER, L"7", L"Ordre trop petit ou trop grand"},
        {IDC_EQU_ORDER, L" 6 ", L"Equation Vide"},
        {IDC_EQU_EQUATION, std::wstring(255, L'A'), L"Equation trop grande"},
        {IDC_EQU_EQUATION, L"A)", L"Erreur Equation : Erreur de Syntaxe Generale"},
        {IDC_EQU_EQUATION, L"-A", L"XDébut Incorrect"},
        {IDC_EQU_X_START, L"0 x", L"XDébut Incorrect"},
        {IDC_EQU_X_START, L"0,5 x", L"XDébut Incorrect"},
        {IDC_EQU_X_START, L"0", L"XFin Incorrect"},
        {IDC_EQU_X_END, L"nan", L"XFin Incorrect"},
        {IDC_EQU_X_END, L"-0,5", L"XFin <= XDébut"},  // a decimal comma reads
        {IDC_EQU_X_END, L"0", L"XFin <= XDébut"},
        {IDC_EQU_X_END, L"1", L"Nombre de Points Incorrect"},
        {IDC_EQU_POINTS, L"1", L"Nombre de Points trop petit ou trop grand"},
        {IDC_EQU_POINTS, L"99", L"Nombre de Points trop petit ou trop grand"},
        {IDC_EQU_POINTS, L"4294967298", L"Nombre de Points trop petit ou trop grand"},
        {IDC_EQU_POINTS, L"10", L"Finesse Incorrect"},
        {IDC_EQU_FINESSE, L"0", L"Finesse trop petite ou trop grande"},
        {IDC_EQU_FINESSE, L"500", L"Finesse trop petite ou trop grande"},
        {IDC_EQU_FINESSE, L"10", L"Y5(XDébut) Incorrect"},
        {IDC_EQU_SHOWN, L"a", L"Ordre Visualisé Incorrect"},
        {IDC_EQU_SHOWN, L"6", L"Ordre Visualisé trop petit ou trop grand"},
        {IDC_EQU_SHOWN, L"-1", L"Ordre Visualisé trop petit ou trop grand"},
        {IDC_EQU_SHOWN, L"5", L"Y5(XDébut) Incorrect"},
        {IDC_EQU_Y0 + 5, L"1e999", L"Y5(XDébut) Incorrect"},
        {IDC_EQU_Y0 + 5, L"0", L"Y4(XDébut) Incorrect"},
        {IDC_EQU_Y0 + 4, L"0", L"Y3(XDébut) Incorrect"},
        {IDC_EQU_Y0 + 3, L"0", L"Y\"(XDébut) Incorrect"},
        {IDC_EQU_Y0 + 2, L"0", L"Y'(XDébut) Incorrect"},
        {IDC_EQU_Y0 + 1, L"0", L"Y(XDébut) Incorrect"},
        {IDC_EQU_Y0, L"1", L""},
    };
    // Each failing step clicks ? once and so raises one information box, closed with one IDOK; the
    // final step raises none.
    std::vector<int> answers;
    for (const Step& step : steps)
        if (!step.fault.empty()) answers.push_back(IDOK);
    const INT_PTR result = Run(
        ID_ODE_N,
        [&](headless::DialogScript& s) {
            // The form rechecks its fields after each edit without any click, so OK and ? change
            // state step by step.
            for (const Step& step : steps) {
                s.Type(step.id, step.text);
                if (step.fault.empty()) {
                    s.Check([](headless::Driver& in) {
                        EXPECT_TRUE(in.IsEnabled(IDOK));
                        EXPECT_FALSE(in.IsEnabled(IDC_EQU_EXPLAIN));
                    });
                    continue;
                }
                // While any field is invalid, OK is disabled and ? enabled; once every field is
                // valid the two swap.
                s.Check([](headless::Driver& in) {
                     EXPECT_FALSE(in.IsEnabled(IDOK));
                     EXPECT_TRUE(in.IsEnabled(IDC_EQU_EXPLAIN));
                 })
                    .Click(IDC_EQU_EXPLAIN)
                    .Check([&step](headless::Driver& in) {
                        // The typed text is printed with a failure so the failing step can be
                        // found.
                        EXPECT_EQ(LastInformation(in), step.fault) << WideToNarrow(step.text);
                    });
            }
            s.Click(IDCANCEL);
        },
        answers);
    EXPECT_EQ(result, IDCANCEL);
    // Exactly one box for each ? click proves that no other box, such as the points question,
    // appeared.
    EXPECT_EQ(Driver().MessageBoxes().size(), answers.size());
}

// With points in the document OK asks first; "Non" leaves the form open and the record as it was,
// "Oui" replaces the points, stores the equation and clears the old fit.
TEST_F(EquDiffTest, QuestionBeforeReplacingPoints) {
    // Two existing points and a finished fit make OK ask before it overwrites anything.
    SetPoints(*data_, {1, 2}, {3, 4});
    data_->fitDone = 1;
    data_->fitDistance = 0.5;
    const INT_PTR result = Run(ID_ODE_1,
                               [&](headless::DialogScript& s) {
                                   FillFirstOrder(s, L"Y");
                                   // The first OK is answered IDNO: the form must stay open with
                                   // OK still enabled and the points, the fit flag and the
                                   // equation untouched.
                                   s.Click(IDOK)
                                       .Check([&](headless::Driver& in) {
                                           EXPECT_EQ(in.ActiveDialogId(), IDD_EQU_DIFF);
                                           EXPECT_TRUE(in.IsEnabled(IDOK));
                                           EXPECT_EQ(data_->nPoints, 2);
                                           EXPECT_EQ(data_->fitDone, 1);
                                           EXPECT_EQ(data_->equation.hasEquation, 0);
                                       })
                                       .Click(IDOK);
                               },
                               {IDNO, IDYES});
    // The second OK, answered IDYES, closes the form; both boxes carry the same question with the
    // same style.
    EXPECT_EQ(result, IDOK);
    ASSERT_EQ(Driver().MessageBoxes().size(), 2u);
    for (const headless::MessageBoxRecord& box : Driver().MessageBoxes()) {
        EXPECT_EQ(box.text, kQuestion);
        EXPECT_EQ(box.type, static_cast<UINT>(MB_ICONQUESTION | MB_YESNO));
    }
    // Eleven points replace the two, because the points field 10 gives 11 table points from 0 to
    // 1.
    EXPECT_EQ(data_->nPoints, 11);
    EXPECT_EQ(data_->fitDone, 0) << "the distance belonged to the old points";
    std::wstring text;
    // Get answers the stored order and fills the text; the order is 1 here because the form ran in
    // first-order mode.
    EXPECT_EQ(data_->equation.Get(text), 1);
    EXPECT_EQ(text, L"Y");
}

// An equation that no evaluation can run keeps OK disabled: Enter asks nothing about the points,
// and "?" tells the compiler's text.
TEST_F(EquDiffTest, EquationThatCannotRunIsRefusedBeforeTheQuestion) {
    // Points are present so that a question would appear if OK were reached; its absence proves
    // the refusal came first.
    SetPoints(*data_, {1, 2}, {3, 4});
    const INT_PTR result =
        Run(ID_ODE_1,
            [&](headless::DialogScript& s) {
                // -A+ lacks the right operand of +, and the form refuses it with the compiler's
                // text.
                FillFirstOrder(s, L"-A+");
                s.PressEnter()
                    .Check([](headless::Driver& in) {
                        EXPECT_EQ(in.ActiveDialogId(), IDD_EQU_DIFF);
                        EXPECT_FALSE(in.IsEnabled(IDOK));
                        EXPECT_TRUE(in.MessageBoxes().empty()) << "no question";
                    })
                    .Click(IDC_EQU_EXPLAIN)
                    .Check([](headless::Driver& in) {
                        EXPECT_EQ(LastInformation(in),
                                  L"Erreur Equation : Erreur de chargement de la pile");
                    })
                    .PressEscape();
            },
            {IDOK});
    // Nothing is stored: the two old points remain and no equation is recorded.
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(data_->nPoints, 2);
    EXPECT_EQ(data_->equation.hasEquation, 0);
}

// One integration case: the mode, the equation, the shown order, the initial values and the exact
// solution the table must match.
struct RunCase {
    const char* name;
    int mode;
    const wchar_t* equation;
    const wchar_t* shown;
    std::vector<std::wstring> initial;  // y, y', ...
    double (*solution)(double);
};

// 11 points from 0 to 1 by 0.1; RK4 with h = 0.01 is within 1e-9 of these solutions.
TEST_F(EquDiffTest, IntegrationReplacesTheTable) {
    // y'' = -y with y(0) = 0 and y'(0) = 1 has y = sin x, so showing y gives the sine and showing
    // y' gives the cosine.
    const RunCase cases[] = {
        {"y' = y", ID_ODE_1, L"Y", L"0", {L"1"}, [](double x) { return std::exp(x); }},
        // Letters beyond the order are 0.
        {"y' = A + B + Z", ID_ODE_1, L"A+B+Z", L"0", {L"1"}, [](double x) { return std::exp(x); }},
        {"y'' = -y, shown y",
         ID_ODE_2,
         L"-A",
         L"0",
         {L"0", L"1"},
         [](double x) { return std::sin(x); }},
        {"y'' = -y, shown y'",
         ID_ODE_2,
         L"-A",
         L"1",
         {L"0", L"1"},
         [](double x) { return std::cos(x); }},
    };
    for (const RunCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset empties the record so that no question is asked and each case starts alone.
        data_->Reset();
        const INT_PTR result = Run(c.mode, [&](headless::DialogScript& s) {
            FillFirstOrder(s, c.equation);
            // Initial values go into consecutive edits from IDC_EQU_Y0, one for each order.
            for (size_t k = 0; k < c.initial.size(); ++k) s.Type(IDC_EQU_Y0 + k, c.initial[k]);
            // The first-order form keeps the shown field disabled, so only the higher orders type
            // into it.
            if (c.mode != ID_ODE_1) s.Type(IDC_EQU_SHOWN, c.shown);
            s.Click(IDOK);
        });
        EXPECT_EQ(result, IDOK);
        EXPECT_TRUE(Driver().MessageBoxes().empty()) << "no points: no question";
        ASSERT_EQ(data_->hasPoints, 1);
        ASSERT_EQ(data_->nPoints, 11);
        for (int i = 0; i <= 10; ++i) {
            // Each X value is start plus i times 0.1, to within rounding.
            EXPECT_NEAR(data_->pointX[i], 0.1 * i, 1e-12) << i;
            EXPECT_NEAR(data_->pointY[i], c.solution(0.1 * i), 1e-9) << i;
        }
        std::wstring text;
        // The stored order is 1 or 2 according to the mode, and the text is stored as typed, here
        // already in upper case.
        EXPECT_EQ(data_->equation.Get(text), c.mode == ID_ODE_1 ? 1 : 2);
        EXPECT_EQ(text, c.equation);
        // Clears the recorded boxes so that the next case's empty check looks only at its own run.
        Driver().ClearRecords();
    }
}

// An evaluation that fails is told; the form stays open, valid, with nothing stored.
TEST_F(EquDiffTest, FailedIntegrationIsToldAndStoresNothing) {
    // The existing points and the finished fit must survive a failed run intact.
    SetPoints(*data_, {1, 2}, {3, 4});
    data_->fitDone = 1;
    const INT_PTR result = Run(
        ID_ODE_1,
        [&](headless::DialogScript& s) {
            // y' = LN(y) with y(0) = 0 fails at the first evaluation, which is reported as an
            // error in LN.
            FillFirstOrder(s, L"LN(A)");
            s.Type(IDC_EQU_Y0, L"0")
                .Click(IDOK)
                .Check([](headless::Driver& in) {
                    // The failure leaves the form open and valid: OK stays enabled and ? disabled,
                    // so the values can be changed and tried again.
                    EXPECT_EQ(in.ActiveDialogId(), IDD_EQU_DIFF);
                    EXPECT_EQ(LastInformation(in), L"Erreur de calcul : Erreur de calcul dans LN");
                    EXPECT_TRUE(in.IsEnabled(IDOK));
                    EXPECT_FALSE(in.IsEnabled(IDC_EQU_EXPLAIN));
                })
                .Click(IDCANCEL);
        },
        {IDYES, IDOK});
    // IDYES answered the points question before the integration ran, and IDOK closed the error
    // box; the points, the fit and the equation are still unchanged, so nothing is written unless
    // the integration succeeds.
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(data_->nPoints, 2);
    EXPECT_EQ(data_->pointY[1], 4.0);
    EXPECT_EQ(data_->fitDone, 1);
    EXPECT_EQ(data_->equation.hasEquation, 0);
}

// No point that is not a finite number reaches the table: bounds whose difference overflows make
// a step of infinity, and a state may outgrow the doubles at the last point alone.
TEST_F(EquDiffTest, NonFiniteResultIsAnOverflow) {
    struct Case {
        const wchar_t* equation;
        const wchar_t* xStart;
        const wchar_t* xEnd;
        const wchar_t* y0;
    };
    // In case one, 1e308 - (-1e308) = 2e308 is beyond the largest double, about 1.797e308, so the
    // step is infinite. In case two, points 2 give three table points with a step of 1.2e272 / 2 =
    // 6e271, and each step adds 1e35 * 6e271 = 6e306.
    const Case cases[] = {
        {L"1", L"-1e308", L"1e308", L"1"},
        // y = 1.7E308, 1.76E308, then 1.82E308: only the third of the points overflows.
        {L"1E35", L"0", L"1.2E272", L"1.7E308"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.equation << " from " << c.xStart);
        const INT_PTR result =
            Run(ID_ODE_1,
                [&](headless::DialogScript& s) {
                    FillFirstOrder(s, c.equation);
                    s.Type(IDC_EQU_X_START, c.xStart)
                        .Type(IDC_EQU_X_END, c.xEnd)
                        .Type(IDC_EQU_POINTS, L"2")
                        .Type(IDC_EQU_FINESSE, L"1")
                        .Type(IDC_EQU_Y0, c.y0)
                        .Click(IDOK)
                        .Check([](headless::Driver& in) {
                            // Both overflows are reported with the same text, and OK stays
                            // enabled.
                            EXPECT_EQ(LastInformation(in),
                                      L"Erreur de calcul : Depassement Capacite Calcul");
                            EXPECT_TRUE(in.IsEnabled(IDOK));
                        })
                        .Click(IDCANCEL);
                },
                {IDOK});
        EXPECT_EQ(result, IDCANCEL);
        // No partial table is kept: hasPoints stays 0 even in case two, where two of the three
        // points were finite.
        EXPECT_EQ(data_->hasPoints, 0);
        EXPECT_EQ(data_->equation.hasEquation, 0);
        // Empties the box record before the next case, since LastInformation reads the latest box.
        Driver().ClearRecords();
    }
}

}  // namespace
