// Fixtures for the gradual learners' report tests: a learner with named constraints, fixed learned
// values set directly (no learning, no randomness), and the expected HTML form of a small table.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "learners/gradual/GradualLearnerTestSupport.h"

namespace kestov::testing::gradualreports {

using gradual::Cand;
using gradual::CrLf;
using gradual::Form;
using gradual::LearnerForm;

struct NamedConstraint {
    std::string Name;
    std::string Abbrev;
};

class GradualReportsTest : public gradual::GradualLearnerTest {
  protected:
    // A learner of the given kind with these constraints and forms, its run arrays sized, Frequency
    // filled from the input frequencies (winner at 0) and the winners installed as candidate 0.
    GradualLearner& MakeNamed(LearnerKind kind, const std::vector<NamedConstraint>& constraints,
                              const std::vector<LearnerForm>& forms) {
        std::vector<std::string> names;
        for (const NamedConstraint& c : constraints) names.push_back(c.Name);
        GradualLearner& l = Make(kind, names, forms);
        for (long k = 1; k <= l.NumberOfConstraints; ++k) {
            l.ConstraintName(k) = constraints[k - 1].Name;
            l.Abbrev(k) = constraints[k - 1].Abbrev;
        }
        for (long f = 1; f <= l.NumberOfForms; ++f) {
            l.Rival(f, 0) = l.Winner(f);
            l.Frequency(f, 0) = l.WinnerFrequency(f);
            for (long k = 1; k <= l.NumberOfConstraints; ++k)
                l.RivalViolations(f, 0, k) = l.WinnerViolations(f, k);
            for (long c = 1; c <= l.NumberOfRivals(f); ++c) l.Frequency(f, c) = l.RivalFrequency(f, c);
        }
        l.GeneratedProportion.ReDim(l.NumberOfForms, l.MaximumNumberOfRivals);
        return l;
    }

    // A learner with the constraints and one trivial form, for the sections that list constraints.
    GradualLearner& MakeWithConstraints(LearnerKind kind, const std::vector<NamedConstraint>& constraints) {
        std::vector<long> none(constraints.size(), 0);
        return MakeNamed(kind, constraints, {Form("a", {Cand("a", 1, none), Cand("b", 0, none)})});
    }

    static void SetValues(Array1<double>& values, const std::vector<double>& list) {
        for (size_t i = 0; i < list.size(); ++i) values(static_cast<long>(i) + 1) = list[i];
    }

    std::string SideFile(const std::string& suffix) { return ReadBytes(Out(suffix)); }
};

// The HTML output file's form of a table given by rows: "<p>", the (empty) table tag line, then per
// row "<tr>", per cell "<td", the centring of columns after the first, ">", the text (bold in the
// first row when asked) and "</td>", then "</tr>"; "</table>" and "<p>".
inline std::string HtmlTable(const std::vector<std::vector<std::string>>& rows, bool boldFirstRow,
                             bool center) {
    std::vector<std::string> lines{"<p>", ""};
    for (size_t r = 0; r < rows.size(); ++r) {
        lines.push_back("<tr>");
        for (size_t c = 0; c < rows[r].size(); ++c) {
            const bool bold = boldFirstRow && r == 0;
            std::string td = "<td";
            if (center && c >= 1) {
                lines.push_back(td + " align=\"center\"");
                td.clear();
            }
            lines.push_back(td + ">");
            if (bold) lines.push_back("<b>");
            lines.push_back(rows[r][c].empty() ? "&nbsp;" : rows[r][c]);
            lines.push_back(bold ? "</b></td>" : "</td>");
        }
        lines.push_back("</tr>");
    }
    lines.push_back("</table>");
    lines.push_back("<p>");
    return CrLf(lines);
}

}  // namespace kestov::testing::gradualreports
