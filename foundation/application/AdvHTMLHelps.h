#pragma once

// Help: the program's help is a folder of HTML pages that the desktop's
// opener (xdg-open) shows in the user's browser. The help binding stands in
// for the compiled-help control: it is "loaded" when the opener is found on
// PATH, and a help call opens the page a command asks for:
//
//   command                       page opened (below the help folder)
//   0  display a topic            the topic as given; without one the start
//                                 page, "index.htm"
//   1  contents, 2 index,         the start page (a browser has no separate
//   3  search                     contents, index or search panes)
//   15 help by context number n   "<n>.htm" when it exists, else the start
//                                 page
//   18 close all                  nothing (the browser's windows are the
//                                 user's); answers 0
//
// A call answers 1 when the opener was started with a page (the stand-in for
// the help window's handle), else 0; how the opener ends is told to the sink
// of unwatched openers (AdvShells.h). Main thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "foundation/collections/AdvNamedLists.h"
#include "foundation/support/UiServices.h"

// The help commands.
inline constexpr uint32_t kHHDisplayTopic = 0;
inline constexpr uint32_t kHHDisplayToc = 1;
inline constexpr uint32_t kHHDisplayIndex = 2;
inline constexpr uint32_t kHHDisplaySearch = 3;
inline constexpr uint32_t kHHHelpContext = 15;
inline constexpr uint32_t kHHCloseAll = 18;

// The start page of a help folder.
inline constexpr char kHelpStartPage[] = "index.htm";

// The path of the help viewer: the opener as found on PATH, or else the
// first file of its name on PATH that may not be executed; empty when there
// is none.
std::string HTMLHelpControlPath();

// Binds the help viewer once per process (when nothing is bound yet): with
// no opener on PATH nothing is bound and nothing shown; an opener file that
// cannot be executed shows "HtmlHelp control (HHCtrl.ocx) could not be
// loaded" (an error box) and binds nothing. The program's start-up runs it.
void HTMLHelpLoad();

// The page a help command opens below the help folder `folder` (see the
// table above); empty for a command that opens none.
std::string HTMLHelpPage(const std::string& folder, uint32_t command, std::string_view topic = {},
                         uint32_t context = 0);

// Carries out a help command on the help folder `file` (see the table
// above): `topic` for command 0, `context` for command 15. Without a bound
// viewer it shows "HtmlHelp API is not accessible" (an error box) and
// answers 0.
TWindowHandle HTMLHelpCall(TWindowHandle window, const std::string& file, uint32_t command,
                           std::string_view topic = {}, uint32_t context = 0);

// Forgets the bound viewer; the program's shut-down runs it.
void HTMLHelpUnload();

// True while a viewer is bound.
bool HTMLHelpBound();

// The program's help: Name is the help folder's path.
class TAdvHTMLHelp : public TAdvNamed {
  ADV_CLASS(TAdvHTMLHelp, TAdvNamed)

  // The window the help belongs to; the window handle of the last call.
  TWindowHandle Owner() const { return owner_; }
  void SetOwner(TWindowHandle owner) { owner_ = owner; }
  TWindowHandle LastResult() const { return last_result_; }

  // Told, instead of the viewer being started, when the page a command asks
  // for is not installed; the call then answers 0. Unset: the command goes
  // to the viewer whatever the page.
  using TMissingPageEvent = std::function<void(const std::string& page)>;
  void SetOnMissingPage(TMissingPageEvent event) { on_missing_page_ = std::move(event); }

  // LastResult := HTMLHelpCall(Owner, Name, command, topic, context), unless
  // the page is missing and OnMissingPage is set (above).
  virtual void Call(uint32_t command, std::string_view topic = {}, uint32_t context = 0);

  // Command 18, with no window and no help folder.
  virtual void CloseAll();
  // The platform's help event in the older command set: context help (1)
  // shows the contents when `data` is 0 and the context `data` otherwise;
  // contents (3) shows the contents; other commands do nothing. Answers false.
  virtual bool HandleHelp(uint32_t command, intptr_t data, bool& call_help);
  // Command 2, 1 and 3.
  virtual void ShowIndex();
  virtual void ShowContents();
  virtual void ShowSearch();
  // Command 0 with the topic, or without one when it is empty.
  virtual void ShowTopic(std::string_view topic);
  // Command 15 with the context number.
  virtual void ShowContext(uint32_t context);
  // The page of a topic: the help folder's path, '/', and the topic with
  // ".htm" appended unless it already ends with it (ignoring case).
  virtual std::string TopicURL(std::string_view topic) const;

 private:
  TWindowHandle owner_ = 0;
  TWindowHandle last_result_ = 0;
  TMissingPageEvent on_missing_page_;
};
