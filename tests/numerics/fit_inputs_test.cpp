// Both fits on a document they cannot fit: values that are no numbers (an old or damaged file) or
// fewer points than free coefficients. The fit fails at once, the coefficients as they were.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "numerics/gauss_newton.h"
#include "numerics/levenberg_marquardt.h"
#include "tests/numerics/fit_fixture.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

struct InputCase {
    const char* name;
    std::vector<double> coef;
    std::vector<int> fixed;
    std::vector<double> x;
    std::vector<double> y;
    const char* formula = "A*X+B";
    const char* answer = "Depassement Capacite Calcul";
};

using Fit = std::string (*)(FitData*);

std::string GaussNewton(FitData* data) {
    return LeastSquaresFitA(data);
}

std::string Marquardt(FitData* data) {
    LmSolver solver;
    std::string message;
    solver.Run(data, message);
    return message;
}

std::string Label(Fit fit, const char* name) {
    return std::string(fit == &GaussNewton ? "Gauss-Newton, " : "Marquardt, ") + name;
}

// Both fits refuse every case before their first evaluation, with the coefficients as they were.
template <size_t N>
void ExpectRefusedUntouched(const InputCase (&cases)[N]) {
    for (const Fit fit : {&GaussNewton, &Marquardt}) {
        for (const InputCase& c : cases) {
            auto data = MakeFitData(c.formula, c.coef, c.fixed, c.x, c.y);
            data->fitDone = 1;
            data->fitDistance = 0.5;
            double before[MAX_COEF];
            std::memcpy(before, data->function.coef, sizeof before);
            const std::string label = Label(fit, c.name);
            EXPECT_EQ(fit(data.get()), c.answer) << label;
            EXPECT_EQ(data->fitDone, 0) << label;
            EXPECT_EQ(data->fitDistance, 0.0) << label;
            // Bit for bit, so that a NaN kept counts as kept.
            EXPECT_EQ(std::memcmp(before, data->function.coef, sizeof before), 0) << label;
            EXPECT_TRUE(EvaluationLog().empty()) << label;
        }
    }
}

TEST(FitInputsTest, ValueThatIsNoNumberFailsWithoutTouchingTheCoefficients) {
    const InputCase cases[] = {
        {"NaN abscissa", {1.0, 0.5}, {}, {1, kNaN, 3}, {2, 4, 6}},
        {"infinite ordinate", {1.0, 0.5}, {}, {1, 2, 3}, {2, -kInf, 6}},
        {"NaN free coefficient", {kNaN, 0.5}, {}, {1, 2, 3}, {2, 4, 6}},
        {"infinite fixed coefficient", {1.0, kInf}, {0, 1}, {1, 2, 3}, {2, 4, 6}},
        {"every coefficient fixed", {1.0, 0.5}, {1, 1}, {1, 2, 3}, {2, kNaN, 6}},
        // EXP(-inf) is 0: only the check itself stops this fit.
        {"infinite last coefficient", {1.0, kInf}, {0, 1}, {1, 2, 3}, {2, 4, 6}, "A*X+EXP(-B)"},
    };
    ExpectRefusedUntouched(cases);
}

// With fewer points than free coefficients many answers fit the table equally well.
TEST(FitInputsTest, FewerPointsThanFreeCoefficientsAreRefused) {
    const char* formula = "A*EXP(-B*X)+C";
    const char* tooFew = "Pas assez de points";
    const InputCase cases[] = {
        {"2 points, 3 free", {1.0, 0.5, 0.5}, {}, {0, 1}, {3, 2.2}, formula, tooFew},
        {"1 point, 2 free", {1.0, 0.5, 1.0}, {0, 0, 1}, {0}, {3}, formula, tooFew},
        {"the finite check first", {1.0, 0.5, 0.5}, {}, {0, 1}, {3, kNaN}, formula},
    };
    ExpectRefusedUntouched(cases);
}

// As many points as free coefficients: the curve through them, a fixed coefficient counting
// for nothing.
TEST(FitInputsTest, AsManyPointsAsFreeCoefficientsFit) {
    struct Case {
        const char* name;
        std::vector<double> coef;
        std::vector<int> fixed;
        std::vector<double> x;
    };
    const Case cases[] = {
        {"3 points, 3 free", {1.0, 0.4, 0.5}, {}, {0, 1, 2}},
        {"2 points, C fixed", {1.0, 0.4, 1.0}, {0, 0, 1}, {0, 1}},
    };
    for (const Fit fit : {&GaussNewton, &Marquardt}) {
        for (const Case& c : cases) {
            std::vector<double> y;
            for (const double x : c.x) y.push_back(2.0 * std::exp(-0.5 * x) + 1.0);
            auto data = MakeFitData("A*EXP(-B*X)+C", c.coef, c.fixed, c.x, y);
            const std::string label = Label(fit, c.name);
            EXPECT_EQ(fit(data.get()), "") << label;
            EXPECT_EQ(data->fitDone, 1) << label;
            // Exact points of 2*exp(-x/2)+1, the one curve of the family through them: both fits
            // find it to about 1e-12, and 1e-9 leaves room for rounding.
            EXPECT_NEAR(data->function.coef[0], 2.0, 1e-9) << label;
            EXPECT_NEAR(data->function.coef[1], 0.5, 1e-9) << label;
            EXPECT_NEAR(data->function.coef[2], 1.0, 1e-9) << label;
        }
    }
}

// Values outside the table and letters the formula does not use are no part of the fit.
TEST(FitInputsTest, ValuesOutsideTheFitDoNotStopIt) {
    for (const Fit fit : {&GaussNewton, &Marquardt}) {
        auto data = MakeFitData("A*X+B", {1.0, 0.5}, {}, {1, 2, 3}, {2, 4, 6});
        data->pointX[3] = kNaN;
        data->pointY[3] = kInf;
        data->function.coef[2] = kNaN;
        const std::string label = fit == &GaussNewton ? "Gauss-Newton" : "Marquardt";
        EXPECT_EQ(fit(data.get()), "") << label;
        EXPECT_EQ(data->fitDone, 1) << label;
        EXPECT_NEAR(data->function.coef[0], 2.0, 1e-9) << label << ": the line y = 2x";
        EXPECT_NEAR(data->function.coef[1], 0.0, 1e-9) << label;
    }
}

}  // namespace
