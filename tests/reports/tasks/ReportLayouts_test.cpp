// The report tasks at work: the simple layouts built into a template, the
// parameters matched and applied (a path that leads nowhere is refused), and
// the paths rebuilt for parameters of older files.

#include "reports/tasks/ReportTasks.h"

#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/objects/AdvExceptions.h"
#include "model/ModelContext.h"
#include "model/summaries/Drilldowns.h"
#include "model/summaries/Selections.h"
#include "reports/tasks/PublishTasks.h"
#include "reports/templates/Displays.h"
#include "reports/templates/Elements.h"
#include "reports/templates/Templates.h"
#include "tests/TestData.h"
#include "tests/reports/ReportTesting.h"

namespace {

using LayoutLines = std::vector<std::string>;

// One line per element, indented by depth: "D <name> <summaries>/<alias>
// top<keep>@<column>" or "B <summaries>/<alias> [<overview summaries>]".
void PrintLayout(const TElement& element, LayoutLines& lines) {
  const std::string indent(2 * element.GetDepth(), ' ');
  const std::string kind = element.Summaries() + "/" + element.Aliases();
  // Branches are tested first and return early, so the display format at the end of the function
  // is reached just by elements that are not branches. The overview keys are joined with commas,
  // and a branch without any prints "[]".
  if (const auto* branch = AdvCast<TBranchElement>(&element)) {
    std::string overview;
    for (int32_t i = 0; i < branch->Overview().Summaries().Count(); ++i) {
      overview += (i ? "," : "") + branch->Overview().Summaries().GetKey(i);
    }
    lines.push_back(indent + "B " + kind + " [" + overview + "]");
    // Children follow their branch in index order. The recursion passes no depth, because each
    // element reports its own through GetDepth: the root gets no indent, its children two spaces,
    // their children four.
    for (int32_t i = 0; i < branch->GetCount(); ++i) PrintLayout(*branch->GetElement(i), lines);
    return;
  }
  lines.push_back(indent + "D " + element.Name() + " " + kind + " top" +
                  std::to_string(element.Selection().Keep()) + "@" +
                  std::to_string(element.Selection().Column()));
}

// Keeps a missing path apart from an empty one: null gives "none", a path without entries gives
// "[]", and the entries 0 and 1 give "[0,1]".
std::string ParamPathText(const TAdvIntegers* path) {
  if (!path) return "none";
  std::string text;
  for (int32_t i = 0; i < path->Count(); ++i) text += (i ? "," : "") + std::to_string(path->GetInteger(i));
  return "[" + text + "]";
}

// Copies the flags by position into ShowLevel, so {true, false, true, false} shows the levels 0
// and 2. The vector must not be longer than ShowLevel. The layout's reference ends here, and the
// caller owns the returned template.
TRef<TTemplate> LayoutTemplate(const std::vector<bool>& shown) {
  auto layout = MakeRef<TSimpleReport>();
  int i = 0;
  for (bool show : shown) layout->ShowLevel[i++] = show;
  auto template_ = MakeRef<TTemplate>();
  layout->ApplyToTemplate(*template_);
  return template_;
}

class ReportLayouts : public ::testing::Test {
 protected:
  ReportLayouts() { RegisterAllClasses(); }
};

// Compares the printed tree as a whole, so a change of order, depth, alias or default selection
// shows up. Each shown level adds a display at index 0 and, if a further level follows, a nested
// branch at index 1. A branch's overview lists the levels still below it: with Users and Sites
// shown, the root has [Users,Sites] and the nested branch [Sites].
TEST_F(ReportLayouts, SimpleLayoutsBuildABranchPerLevelAndAnOverviewDisplayEach) {
  struct Case {
    std::vector<bool> shown;
    LayoutLines expected;
  };
  const std::vector<Case> cases = {
      {{true, false, false, false},
       {"B / [Users]", "  D Usernames Overview Users/Usernames top5@2"}},
      {{true, false, true, false},
       {"B / [Users,Sites]", "  D Usernames Overview Users/Usernames top5@2",
        "  B Users/Usernames [Sites]", "    D Sitenames Overview Sites/Sitenames top5@2"}},
      {{true, true, true, true},
       {"B / [Users,Profiles,Sites,Days]", "  D Usernames Overview Users/Usernames top5@2",
        "  B Users/Usernames [Profiles,Sites,Days]", "    D Profiles Overview Profiles/ top5@2",
        "    B Profiles/ [Sites,Days]", "      D Sitenames Overview Sites/Sitenames top5@2",
        "      B Sites/Sitenames [Days]", "        D Days Overview Days/ top5@2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.shown));
    auto template_ = LayoutTemplate(c.shown);
    LayoutLines lines;
    PrintLayout(template_->Root(), lines);
    EXPECT_EQ(lines, c.expected);
    // Each branch shares the selection of the display beside it.
    TBranchElement* branch = &template_->Root();
    // Walks down through index 1. The deepest branch holds a single display, which ends the loop;
    // with one shown level the body is not entered at all.
    while (branch->GetCount() > 1) {
      auto* next = AdvCast<TBranchElement>(branch->GetElement(1));
      ASSERT_NE(next, nullptr);
      // Compares addresses, not values: both elements must hold the same selection object, so that
      // a change made through one is seen through the other.
      EXPECT_EQ(&next->Selection(), &branch->GetElement(0)->Selection());
      branch = next;
    }
  }
}

TEST_F(ReportLayouts, AParameterAppliesAtItsPathAndAPathLeadingNowhereIsRefused) {
  auto template_ = LayoutTemplate({true, false, true, false});
  // The display inside the nested branch: index 1 of the root, then index 0 of that branch. The
  // path stores these steps from the element outwards, so it reads [0,1] and not [1,0].
  TElement& sites = *AdvCast<TBranchElement>(template_->Root().GetElement(1))->GetElement(0);
  auto param = TReportParam::CreateFromElement(sites);
  EXPECT_EQ(ParamPathText(param->Path.get()), "[0,1]");
  EXPECT_EQ(param->Title, "Sitenames Overview");
  EXPECT_EQ(param->ElementType, 1);
  EXPECT_TRUE(param->MatchesDisplay(sites));
  EXPECT_TRUE(param->MatchesBranch(sites));
  // The display of the first level has other summaries and another place, so the parameter must
  // not claim it.
  EXPECT_FALSE(param->MatchesDisplay(*template_->Root().GetElement(0)));

  param->SetRankBy(4);
  param->Direction = 1;
  param->Selection().SelectTop(3);
  // The template is changed in place, which is why the results can be read through the reference
  // taken before the call. The rank column 4 must reach both the sort column and the chart's
  // Versus.
  param->ApplyTo(*template_);
  EXPECT_EQ(sites.SortColumn(), 4);
  EXPECT_EQ(sites.SortDirection(), 1);
  EXPECT_EQ(sites.Selection().Keep(), 3);
  EXPECT_EQ(AdvCast<TDisplayElement>(&sites)->Chart().Versus, 4);

  struct Nowhere {
    std::vector<int32_t> path;  // empty: no path at all
  };
  // Paths are followed from their last entry. {5} is beyond the root's two children; {0, 0} picks
  // the root's display and then tries to go below it; {0, 1, 1} enters the nested branch and asks
  // for a second child where there is one; {-1} is negative; the last case leaves Path null.
  for (const Nowhere& c : std::vector<Nowhere>{{{5}}, {{0, 0}}, {{0, 1, 1}}, {{-1}}, {}}) {
    SCOPED_TRACE(testing::PrintToString(c.path));
    auto lost = MakeRef<TReportParam>();
    lost->Title = "Lost <element>";
    if (!c.path.empty()) {
      lost->Path = MakeRef<TAdvIntegers>();
      for (int32_t index : c.path) lost->Path->Add(index);
    }
    // Caught by hand rather than with EXPECT_THROW, since the message matters too: it must carry
    // the title unescaped and the name of the refusing method.
    try {
      lost->ApplyTo(*template_);
      ADD_FAILURE() << "applied";
    } catch (const EAdvanced& error) {
      EXPECT_NE(std::string(error.what()).find("Lost <element>"), std::string::npos) << error.what();
      EXPECT_NE(std::string(error.what()).find("ApplyTo"), std::string::npos) << error.what();
    }
  }
}

TEST_F(ReportLayouts, ASessionParameterReachesTheSiblingsOfTheSameSummaries) {
  auto template_ = MakeRef<TTemplate>();
  // Two siblings share the Users summaries with Sites between them. The parameter is made from
  // index 0 alone, so a Keep of 7 at index 2 shows that the value travelled by summaries, while
  // index 1 must keep its own.
  for (const char* summaries : {"Users", "Sites", "Users"}) {
    auto display = MakeRef<TDisplayElement>();
    display->SetSummaries(summaries);
    template_->Root().Add(display.release());
  }
  auto params = MakeRef<TReportParams>();
  auto param = TReportParam::CreateFromElement(*template_->Root().GetElement(0));
  param->Selection().SelectTop(7);
  params->Add(param.release());
  params->ReportType = 2;
  // The catalogue is reached here as const, but ApplyTo takes it by non-const reference, hence the
  // cast.
  params->ApplyTo(*template_, const_cast<TDrilldowns&>(ModelContext().DrilldownCatalogue()),
                  nullptr, nullptr);
  EXPECT_EQ(template_->Root().GetElement(0)->Selection().Keep(), 7);
  EXPECT_NE(template_->Root().GetElement(1)->Selection().Keep(), 7);
  EXPECT_EQ(template_->Root().GetElement(2)->Selection().Keep(), 7);

  // A summary no drilldown knows is refused when the template is checked.
  template_->Root().GetElement(1)->SetSummaries("Nonsense");
  try {
    params->ApplyTo(*template_, const_cast<TDrilldowns&>(ModelContext().DrilldownCatalogue()),
                    nullptr, nullptr);
    ADD_FAILURE() << "applied";
  } catch (const EAdvanced& error) {
    EXPECT_NE(std::string(error.what()).find("Summaries 'Nonsense' not registered"),
              std::string::npos);
  }
}

// A simple report task of the shown levels with `count` parameters, saved
// and cut back to the form of older files (no element paths).
std::string OldSimpleTask(const std::vector<bool>& shown, int count) {
  auto task = MakeRef<TReportTask>();
  task->SetReportType(1);
  int i = 0;
  for (bool show : shown) task->SimpleReport().ShowLevel[i++] = show;
  for (int p = 0; p < count; ++p) {
    auto param = MakeRef<TReportParam>();
    param->Title = "P" + std::to_string(p);
    task->Params().Add(param.release());
  }
  // [\s\S] also matches line breaks, which a dot would not. The lazy repeat stops at the first
  // ReportType after an Element Type, and regex_replace cuts every such stretch, leaving what
  // stands before it, such as the titles.
  const std::regex tail(R"(\s*<enumerated name="Element Type">[\s\S]*?<enumerated name="ReportType">\d+</enumerated>)");
  return std::regex_replace(XmlOf(*task), tail, "");
}

TEST_F(ReportLayouts, OlderParametersGetThePathsOfTheLayout) {
  struct Case {
    std::vector<bool> shown;
    int count;
    std::vector<std::string> paths;  // empty: refused
  };
  // One parameter is needed per shown level. Those before the last lead to the nested branches,
  // the last to the deepest display. With four levels the third gets [1,1,1], three steps through
  // index 1, and the fourth [0,1,1,1], the display inside that branch. Three levels with two
  // parameters are refused.
  const std::vector<Case> cases = {
      {{true, false, false, false}, 1, {"[0]"}},
      {{true, true, false, false}, 2, {"[1]", "[0,1]"}},
      {{true, true, true, true}, 4, {"[1]", "[1,1]", "[1,1,1]", "[0,1,1,1]"}},
      // A hidden level between: the paths of the template's elements.
      {{true, false, true, false}, 2, {"[1]", "[0,1]"}},
      {{true, true, true, false}, 2, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.shown));
    const std::string xml = OldSimpleTask(c.shown, c.count);
    // Makes sure the pattern really cut something; otherwise the stored paths would be read back
    // and the rebuilding would go untested.
    ASSERT_EQ(xml.find("Element Type"), std::string::npos);
    auto task = MakeRef<TReportTask>();
    if (c.paths.empty()) {
      try {
        // The refusal has to come while loading, before any template is prepared.
        ReadXml(xml, *task);
        ADD_FAILURE() << "loaded";
      } catch (const EAdvanced& error) {
        EXPECT_NE(std::string(error.what()).find("Not enough parameters"), std::string::npos);
      }
      continue;
    }
    ReadXml(xml, *task);
    EXPECT_TRUE(task->ParamsNeedPaths);
    // Every rebuilt path leads to an element of the layout's template.
    task->PrepareTemplate();
    for (int32_t p = 0; p < task->Params().Count(); ++p) {
      EXPECT_NO_THROW(task->Params().GetParam(p)->ApplyTo(task->TemplateInstance())) << p;
    }
    std::vector<std::string> paths;
    for (int32_t p = 0; p < task->Params().Count(); ++p) {
      paths.push_back(ParamPathText(task->Params().GetParam(p)->Path.get()));
    }
    EXPECT_EQ(paths, c.paths);
  }
  auto tasks = MakeRef<TReportTasks>();
  EXPECT_FALSE(tasks->GetLastParamsFlag());
  // Tasks compare by their template's name, ignoring case.
  auto weekly = MakeRef<TReportTask>();
  weekly->TemplateName = "Weekly";
  auto other = MakeRef<TReportTask>();
  other->TemplateName = "WEEKLY";
  tasks->Add(weekly.release());
  // The searched task was never added itself; it is found at 0 because "WEEKLY" and "Weekly" count
  // as equal.
  EXPECT_EQ(tasks->IndexOf(other.get()), 0);
  tasks->GetTask(0)->ParamsNeedPaths = true;
  EXPECT_TRUE(tasks->GetLastParamsFlag());
}

TEST_F(ReportLayouts, PreparingASimpleReportAppliesTheOverviewFlagsAndChartOptions) {
  auto task = MakeRef<TReportTask>();
  task->SetReportType(1);
  // Only index 2 is switched on here, yet the root gets two children: a new layout already shows
  // another level.
  task->SimpleReport().ShowLevel[2] = true;
  task->OrgOverview = false;
  task->DrillOverview = true;
  task->Chart().Keep = 7;
  task->PrepareTemplate();
  TBranchElement& root = task->TemplateInstance().Root();
  ASSERT_EQ(root.GetCount(), 2);
  // OrgOverview governs the root's overview and DrillOverview that of the branch below. Opposite
  // values show that the two are not mixed up, while the chart's Keep has to reach the displays of
  // both levels.
  EXPECT_FALSE(root.Overview().Visible());
  auto* users = AdvCast<TBranchElement>(root.GetElement(1));
  EXPECT_TRUE(users->Overview().Visible());
  EXPECT_EQ(AdvCast<TDisplayElement>(root.GetElement(0))->Chart().Keep, 7);
  EXPECT_EQ(AdvCast<TDisplayElement>(users->GetElement(0))->Chart().Keep, 7);

  // A template report keeps its template as it is.
  task->SetReportType(0);
  task->Chart().Keep = 3;
  task->PrepareTemplate();
  // The chart option is now 3, but the display still has the 7 of the first call: with report type
  // 0, preparing does not pass the options on.
  EXPECT_EQ(AdvCast<TDisplayElement>(root.GetElement(0))->Chart().Keep, 7);
}

// The xml_filer fuzz target starts from a report task of today's stored
// form: a session layout, two parameters (one with a path) and an e-mail.
TEST_F(ReportLayouts, TheFuzzSeedIsAReportTaskOfTheStoredForm) {
  auto task = MakeRef<TReportTask>();
  task->TemplateName = "Users and sites";
  task->SetReportType(2);
  task->SessionReport().ShowLevel[1] = true;
  // Has to precede the first parameter, which is created from an element of the prepared template.
  task->PrepareTemplate();
  TElement& users = *task->TemplateInstance().Root().GetElement(0);
  task->Params().Add(TReportParam::CreateFromElement(users).release());
  auto old = MakeRef<TReportParam>();
  old->Title = "Without a path";
  task->Params().Add(old.release());
  task->Publish().Email().SetEnabled(true);
  task->Publish().Email().Tos().Add("ann@example.com");
  const std::string xml = XmlOf(*task);
  // Compares the fresh text with the stored seed, so a change to the written form fails here until
  // the seed follows.
  EXPECT_EQ(xml, GoldenBytes("../fuzz/corpus/xml_filer/report-task.xml", xml));
  auto read = MakeRef<TReportTask>();
  ReadXml(xml, *read);
  // Reading and writing again must give identical text, including the parameter that has no path.
  EXPECT_EQ(XmlOf(*read), xml);
}

}  // namespace
