/*
 * Tests a hit's category against the held names and supplies it as text.
 */
#include "model/selection/CategoriesFilters.h"

#include "model/hits/Hits.h"

bool TCategoriesFilter::Accepts(THit& hit) { return Matches(hit.Category()); }

void TCategoriesFilter::GetHitText(THit& hit, std::string& text) const {
  text.assign(hit.Category());
}
