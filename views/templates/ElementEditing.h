#pragma once

// The one entry of the template views into the element dialogs: edits an
// element modally in the dialog of its class. Main thread only.

class QWidget;
class TElement;
struct TElementSources;

// "Drilldown Properties" for a drilldown, "Detail Properties" for a detail,
// "Element Properties" for any other element. Answers whether the dialog
// closed with OK, the element then holding the edits; on Cancel it is
// unchanged.
bool EditElement(QWidget* parent, TElement& element, const TElementSources& sources);
