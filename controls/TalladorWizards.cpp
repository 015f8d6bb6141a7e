/*
 * Pairs a first and a last page with the stock wizard's flow. Initialise spreads the first page's
 * pictures over the others, Next lets the current page's handler run before following its link,
 * and page switches go to Host when one is set.
 */
#include "controls/TalladorWizards.h"

#include "controls/FontRules.h"

TwizTallador::TwizTallador(QWidget* owner) : TVorVisualWizard(owner) {
  pgFirst = new TVorOuterPage(pnlPages);
  pgLast = new TVorOuterPage(pnlPages);
  pgLast->SetTitle("Completing the Template Wizard");
}

void TwizTallador::Initialise() {
  TVorVisualWizard::Initialise();
  FirstPage = pgFirst;
  pgLast->SetLargeImage(pgFirst->LargeImage());
  pgLast->SetSmallImage(pgFirst->SmallImage());
  const auto inner_pages = findChildren<TVorInnerPage*>();
  for (TVorInnerPage* page : inner_pages) page->SetImage(pgFirst->SmallImage());
  ApplyFont(this);
}

void TwizTallador::Next() {
  if (TVorPage* page = Current()) page->DoNext();
  // The handler may have switched pages or changed the link.
  if (TVorPage* page = Current(); page && page->NextPage) {
    // Written before the switch, so Back returns to the page just left even when several pages
    // lead to the same next one.
    page->NextPage->BackPage = page;
    SetCurrent(page->NextPage);
  }
  UpdateButtons();
}

bool TwizTallador::Execute() {
  BeforeExecute();
  const bool finished = TVorVisualWizard::Execute();
  if (finished) AfterExecute();
  return finished;
}

void TwizTallador::SetCurrent(TVorPage* page) {
  if (Host) {
    Host->SetCurrent(page);
  } else {
    TVorVisualWizard::SetCurrent(page);
  }
}

void TwizTallador::SetBusy(bool flag) { busy_.Set(flag); }
