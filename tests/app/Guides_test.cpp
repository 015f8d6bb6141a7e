/*
 * Checks how a list of guides is loaded from its XML file, searched by name and turned into the
 * HTML of a guide pane. The first test writes the sample text to a temporary folder, loads it and
 * compares the parsed fields and the pane. The second starts from an empty list, where a lookup
 * itself creates the entry. The last feeds in text that is cut off and expects an exception.
 */
#include "app/Guides.h"

#include <gtest/gtest.h>

#include "app/AppClasses.h"
#include "foundation/FoundationClasses.h"
#include "tests/foundation/support/FileTesting.h"

namespace {

// A guides file as the help folder ships it: "Default" off, two guides out
// of name order, one with line breaks, one with markup (stored encoded).
constexpr char kGuidesFile[] = R"(<object name="Guides" classname="TGuides">
    <boolean name="Default">False</boolean>
    <boolean name="Prevent">True</boolean>
    <item name="Item[0]">
      <object name="Object" classname="TGuide">
        <string name="Name"><![CDATA[Storages]]></string>
        <string name="Title"><![CDATA[Storing your logs]]></string>
        <string name="Text"><![CDATA[One)" "\r\n" R"(Two)" "\r\n" R"(Three]]></string>
        <integer name="Help">12</integer>
        <boolean name="Show">True</boolean>
      </object>
    </item>
    <item name="Item[1]">
      <object name="Object" classname="TGuide">
        <string name="Name"><![CDATA[Home]]></string>
        <string name="Title"><![CDATA[Welcome]]></string>
        <string name="Text"><![CDATA[Start &lt;b&gt;here&lt;/b&gt;]]></string>
        <integer name="Help">3</integer>
        <boolean name="Show">False</boolean>
      </object>
    </item>
</object>
)";

TEST(Guides, ReadsTheGuidesFileAndFindsByNameIgnoringCase) {
  // The file names the classes of its objects as text, so both sets of classes are registered
  // before the load.
  RegisterFoundationClasses();
  RegisterAppClasses();
  support_testing::TTempFolder folder;
  const std::string file = folder.Write("Tallador.Guides", kGuidesFile);
  TRef<TGuides> guides(new TGuides());
  guides->LoadFromGuidesFile(file);
  EXPECT_FALSE(guides->Default);
  EXPECT_TRUE(guides->Prevent);
  ASSERT_EQ(guides->Count(), 2);
  const struct {
    const char* asked;
    const char* title;
    int32_t help;
    bool show;
  } cases[] = {{"storages", "Storing your logs", 12, true}, {"HOME", "Welcome", 3, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.asked);
    TGuide* guide = guides->Find(c.asked);
    EXPECT_EQ(guide->Title, c.title);
    EXPECT_EQ(guide->Help, c.help);
    EXPECT_EQ(guide->Show, c.show);
  }
  // A lookup that finds nothing adds a guide, so a count still at 2 proves that "storages" and
  // "HOME" matched the stored entries instead of making new ones.
  EXPECT_EQ(guides->Count(), 2);
  // CDATA keeps &lt;b&gt; as literal characters, so this checks the extra decoding step that turns
  // them back into tags.
  EXPECT_EQ(guides->Find("Home")->Text, "Start <b>here</b>");
  // Three lines give two breaks, then one more before the link.
  EXPECT_EQ(GuidePaneHtml(*guides->Find("Storages")),
            "One<br>Two<br>Three<br><b><a hideAllGuides>Hide all guides</a></b>");
}

TEST(Guides, AMissingGuideIsMadeWithTheListsDefaultAndKept) {
  for (const bool default_show : {true, false}) {
    SCOPED_TRACE(default_show);
    TRef<TGuides> guides(new TGuides());
    // Set before the lookup, because the new guide takes its Show from the list at the moment it
    // is made.
    guides->Default = default_show;
    TGuide* made = guides->Find("Tasks");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Name(), "Tasks");
    EXPECT_EQ(made->Title, "Tasks");
    EXPECT_TRUE(made->Text.empty());
    EXPECT_EQ(made->Show, default_show);
    // The same pointer comes back for another spelling of the name, so the first lookup stored the
    // guide in the list and the second added nothing.
    EXPECT_EQ(guides->Find("tasks"), made);
    EXPECT_EQ(guides->Count(), 1);
    // With no guides file a dock shows an empty guide and the link.
    EXPECT_EQ(GuidePaneHtml(*made), "<br><b><a hideAllGuides>Hide all guides</a></b>");
  }
}

TEST(Guides, AFileThatIsNotAGuidesFileRaises) {
  support_testing::TTempFolder folder;
  // The text stops inside the opening tag, before the value of classname, so there is no complete
  // element to read.
  const std::string file = folder.Write("Broken.Guides", "<object name=\"Guides\" classname=");
  TRef<TGuides> guides(new TGuides());
  EXPECT_ANY_THROW(guides->LoadFromGuidesFile(file));
}

}  // namespace
