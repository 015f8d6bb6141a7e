#pragma once

// The one entry of the template views into the element dialogs: edits an
// element modally in the dialog of its class. Main thread only.

class QWidget;
class TElement;
struct TElementSources;

// "Drilldown Properties" for a drilldown, "Detail Properties" for a detail,
// "Element Properties" for any other element; help topic 91 for the root,
// 84 for another drilldown, 85 for the others. Answers whether the dialog
// closed with OK, the element then holding the edits; on Cancel it is
// unchanged.
bool EditElement(QWidget* parent, TElement& element, const TElementSources& sources);
