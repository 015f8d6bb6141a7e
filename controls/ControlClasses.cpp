/*
 * Hands the class infos of the caption, item, tree item and column classes to a factory, by
 * default the one Factory() answers.
 */
#include "controls/ControlClasses.h"

#include "controls/QelColumns.h"
#include "controls/QelItems.h"
#include "foundation/persistence/AdvFactories.h"

void RegisterControlClasses(TAdvFactory& factory) {
  factory.RegisterArray({&TQelCaptions::ClassInfo(), &TQelItem::ClassInfo(),
                         &TQelTreeItem::ClassInfo(), &TQelColumn::ClassInfo(),
                         &TQelColumns::ClassInfo()});
}

void RegisterControlClasses() { RegisterControlClasses(Factory()); }
