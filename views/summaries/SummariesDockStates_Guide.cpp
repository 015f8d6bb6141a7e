// The summaries dock's guide links: each command, the messages it answers
// with when there is nothing to act on.

#include "foundation/objects/AsciiCase.h"
#include "views/summaries/SummariesDockStates.h"

namespace {

constexpr int32_t kSummariesAboutHelpTopic = 3;
constexpr int32_t kSummariesDrilldownHelpTopic = 128;
constexpr int32_t kSummariesOverviewHelpTopic = 129;

// Stands in for a command's action when the facts rule it out; the dock then has just the text to
// show.
TSummariesGuideAction SummariesGuideMessage(const char* message) {
  TSummariesGuideAction action;
  action.kind = TSummariesGuideAction::TKind::Message;
  action.message = message;
  return action;
}

}  // namespace

// The link is matched against one command after another, and a command that needs data checks its
// facts before its kind is set. A link that matches none comes back as Inherited.
TSummariesGuideAction SummariesGuideAction(std::string_view link, const TSummariesGuideFacts& facts) {
  using TKind = TSummariesGuideAction::TKind;
  TSummariesGuideAction action;
  const auto is = [link](std::string_view command) { return AsciiEqualsIgnoreCase(link, command); };
  if (is("overview") || is("drilldown") || is("aboutSummaries")) {
    action.kind = TKind::Help;
    action.help_topic = is("overview")    ? kSummariesOverviewHelpTopic
                        : is("drilldown") ? kSummariesDrilldownHelpTopic
                                          : kSummariesAboutHelpTopic;
    return action;
  }
  if (is("analysis")) {
    action.kind = TKind::DefaultAction;
    return action;
  }
  for (const char* dock : {"Storages", "Profiles", "Aliases", "Templates"}) {
    if (is(dock)) {
      action.kind = TKind::SwitchDock;
      // Takes the spelling of the list and not the link's, so "storages" switches to "Storages".
      action.dock = dock;
      return action;
    }
  }
  if (is("lastAnalysis")) {
    if (!facts.can_analyse) {
      return SummariesGuideMessage(
          "There is no existing analysis to re-run. You must conduct a new analysis");
    }
    action.kind = TKind::RerunAnalysis;
    return action;
  }
  if (is("export")) {
    if (!facts.can_analyse) {
      return SummariesGuideMessage(
          "There is no existing analysis to export. You must conduct a new analysis");
    }
    action.kind = TKind::ExportAll;
    // An analysis that can run but has left no levels has nothing to export yet, so it is run
    // first.
    action.rerun_first = !facts.has_levels;
    return action;
  }
  if (is("newReport")) {
    // A report needs templates and storages but no finished analysis, so `can_analyse` isn't
    // asked.
    if (!facts.templates_and_storages) {
      return SummariesGuideMessage(
          "There is no existing analysis to report on. You must conduct a new analysis");
    }
    action.kind = TKind::NewReport;
    return action;
  }
  if (is("hideguide") || is("hideAllGuides")) {
    // Both hide commands depend on the guide button. When it is disabled, the message names the
    // step missing: a storage to open if none is, otherwise an analysis to run.
    if (!facts.guide_button_enabled) {
      return SummariesGuideMessage(facts.open_storages == 0
                                       ? "There is no data available. Please open a Storage."
                                       : "There are no Summaries available. Please run an Analysis.");
    }
    action.kind = is("hideguide") ? TKind::HideGuide : TKind::HideAllGuides;
    return action;
  }
  return action;
}
