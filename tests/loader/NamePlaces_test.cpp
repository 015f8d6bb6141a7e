#include "loader/NamePlaces.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "loader/LoaderSupport.h"

namespace {

// The table must answer as the plain search over the same names, including
// duplicates (the later place), absent, empty and differently cased names,
// and enough names that slots collide.
TEST(NamePlaces, AnswersAsThePlainSearch) {
  std::vector<std::string> texts = {"src", "dst", "msg", "src", "", "Src", "s", "sr"};
  for (int i = 0; i < 90; ++i) texts.push_back("name" + std::to_string(i));
  texts.push_back("name7");
  const std::vector<std::string_view> names(texts.begin(), texts.end());
  const TNamePlaces places(names);
  std::vector<std::string> asked = texts;
  for (const std::string text : {"SRC", "none", "name90", "src ", "ds", "dstx"}) asked.push_back(text);
  for (const std::string& name : asked) {
    SCOPED_TRACE(name);
    EXPECT_EQ(places.IndexOf(name), IndexOfText(names, name));
  }
  EXPECT_EQ(places.IndexOf("src"), 3);
  EXPECT_EQ(TNamePlaces().IndexOf("src"), -1);
}

}  // namespace
