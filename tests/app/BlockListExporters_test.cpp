/*
 * Runs the block list exporters against real files in a temporary folder and compares the bytes
 * they leave. An exporter goes through create, Begin, WriteItem for its items, and End; the target
 * changes at End, and a further End does nothing. The golden test fixes the exact output of the
 * URL set and hosts file classes. The remaining tests cover hostile or malformed items, bad
 * addresses, replacement of an old file, failed saves and classes that cannot be created.
 */
#include "app/BlockListExporters.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "foundation/objects/AdvExceptions.h"
#include "tests/TestData.h"
#include "tests/foundation/support/FileTesting.h"
#include "tests/reports/documents/DocumentTesting.h"

namespace {

std::string ReadBlockListFile(const std::string& path) {
  // Binary mode keeps the bytes as written, so the checks can tell "\r\n" from "\n".
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Runs the caller's order: create, begin, the items, end.
TRef<TBlockListExporter> ExportBlockList(const TAdvClassInfo& exporter_class,
                                         const std::string& file, const std::string& parameter,
                                         const std::vector<std::string>& items) {
  auto exporter = TBlockListExporter::CreateExporter(exporter_class, "Block list", file, parameter);
  exporter->Begin();
  for (const auto& item : items) exporter->WriteItem(item);
  exporter->End();
  return exporter;
}

// One export and the file it must equal. The parameter is the address put before each host name in
// a hosts file; the URL set cases leave it empty.
struct BlockListGoldenCase {
  const TAdvClassInfo& exporter_class;
  const char* parameter;
  std::vector<std::string> items;
  const char* golden;
};

TEST(BlockListExporters, EveryClassWritesItsGoldenFile) {
  // The URL sets escape "&", "<" and ">"; the hosts file keeps host names only.
  const std::vector<std::string> url_items = {"ads.example.com",
                                              "shop.example.net/cart?a=1&b=<2>"};
  // The second name holds an "&", which is no host name character, so the hosts exporter has to
  // leave it out.
  const std::vector<std::string> host_items = {"ads.example.com", "a&b.example",
                                               "shop-1.example.net"};
  const BlockListGoldenCase cases[] = {
      {TISAStandardURLSetExporter::ClassInfo(), "", {}, "isa2004-standard-empty.xml"},
      {TISAStandardURLSetExporter::ClassInfo(), "", url_items, "isa2004-standard-items.xml"},
      {TISA06StandardURLSetExporter::ClassInfo(), "", {}, "isa2006-standard-empty.xml"},
      {TISA06StandardURLSetExporter::ClassInfo(), "", url_items, "isa2006-standard-items.xml"},
      {TISAEnterpriseURLSetExporter::ClassInfo(), "", {}, "isa-enterprise-empty.xml"},
      {TISAEnterpriseURLSetExporter::ClassInfo(), "", url_items, "isa-enterprise-items.xml"},
      {THostsFileExporter::ClassInfo(), "0.0.0.0", {}, "hosts-empty.txt"},
      {THostsFileExporter::ClassInfo(), "0.0.0.0", host_items, "hosts-items.txt"},
  };
  support_testing::TTempFolder folder;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.golden);
    const std::string file = folder / c.golden;
    // The exporter returned is not needed here: End has already run, so the file is complete.
    ExportBlockList(c.exporter_class, file, c.parameter, c.items);
    const std::string bytes = ReadBlockListFile(file);
    // A missing golden file reads as "" and fails the comparison. In update mode the golden file
    // is first written from these same bytes, so the comparison then says nothing about the
    // exporter.
    EXPECT_EQ(bytes, GoldenBytes(std::string("app/data/block-lists/") + c.golden, bytes));
  }
  // Nothing but the lists is left in the folder (no temporary file).
  EXPECT_EQ(folder.Entries().size(), std::size(cases));
}

// Items as a log may hold them (every byte value, bytes that are no UTF-8,
// the noncharacters U+FFFE and U+FFFF): every URL set is well-formed XML.
TEST(BlockListExporters, TheUrlSetsAreWellFormedWhateverTheItemsHold) {
  std::vector<std::string> items;
  // Puts each byte value between two letters, so the checks below can find what became of a given
  // one: "a<b" must come out as "a&lt;b".
  for (int byte = 0; byte < 256; ++byte) items.push_back("a" + std::string(1, static_cast<char>(byte)) + "b");
  // XML 1.0 allows neither U+FFFE nor U+FFFF, even escaped. Both are dropped, which leaves "xyz".
  items.push_back("x\xEF\xBF\xBEy\xEF\xBF\xBFz");
  // The lone byte E9 is not valid UTF-8 and comes out as the two bytes C3 A9, like the real
  // character before it. The "&amp;" is taken as plain text, so its "&" is escaped once more and
  // gives "&amp;amp;".
  items.push_back("caf\xC3\xA9 \xE9 &amp;");
  support_testing::TTempFolder folder;
  for (const TAdvClassInfo* exporter_class :
       {&TISAStandardURLSetExporter::ClassInfo(), &TISA06StandardURLSetExporter::ClassInfo(),
        &TISAEnterpriseURLSetExporter::ClassInfo()}) {
    SCOPED_TRACE(exporter_class->name);
    const std::string file = folder / "list.xml";
    ExportBlockList(*exporter_class, file, "", items);
    const std::string bytes = ReadBlockListFile(file);
    EXPECT_NE(bytes.find(">a&lt;b<"), std::string::npos);
    EXPECT_NE(bytes.find(">a&amp;b<"), std::string::npos);
    EXPECT_NE(bytes.find(">xyz<"), std::string::npos);
    EXPECT_NE(bytes.find(">caf\xC3\xA9 \xC3\xA9 &amp;amp;<"), std::string::npos);
    if (!documents_testing::HaveXmllint()) GTEST_SKIP() << "xmllint is not installed";
    // With --noout xmllint prints nothing for a well-formed file, so empty output is the pass.
    EXPECT_EQ(documents_testing::RunCommand("xmllint --noout '" + file + "'"), "");
  }
}

TEST(BlockListExporters, ReplacesAnExistingFileAndASecondEndDoesNothing) {
  support_testing::TTempFolder folder;
  const std::string file = folder / "hosts";
  // Longer than the new list on purpose: writing over it in place without cutting it off would
  // leave a tail that the comparison finds.
  std::ofstream(file, std::ios::binary) << "an older and much longer file than the new one\r\n";

  auto exporter = TBlockListExporter::CreateExporter(THostsFileExporter::ClassInfo(),
                                                     "Block list", file, "::1");
  exporter->Begin();
  exporter->WriteItem("ads.example.com");
  // Until End the old file stands whole.
  EXPECT_EQ(ReadBlockListFile(file), "an older and much longer file than the new one\r\n");
  exporter->End();
  const std::string written =
      "# BEGIN BLOCK LIST\r\n# \"Block list\" - Exported by Vorlex\r\n"
      "::1\tads.example.com\r\n# END BLOCK LIST\r\n";
  EXPECT_EQ(ReadBlockListFile(file), written);
  EXPECT_FALSE(exporter->IsOpen());

  // The file is changed behind the exporter's back, so a second End that wrote again would be
  // seen.
  std::ofstream(file, std::ios::binary) << "changed after End";
  exporter->End();
  EXPECT_EQ(ReadBlockListFile(file), "changed after End");
  EXPECT_THROW(exporter->WriteItem("late.example.com"), EAdvanced);
  // The one entry left also shows that no temporary file remains beside the target.
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"hosts"});
}

TEST(BlockListExporters, HostsFileSkipsItemsThatAreNoHostNames) {
  support_testing::TTempFolder folder;
  const std::string file = folder / "hosts";
  // Three of the ten are written: the plain name, the 253 letters and the "xn--" name. The seven
  // skipped hold a line break, a tab, an "&", nothing at all, 254 letters, non-ASCII bytes and a
  // NUL. The length limit thus lies between 253 and 254. The last item is built with its length,
  // 12, since a plain C string would end at the NUL.
  const std::vector<std::string> items = {
      "ads.example.com",
      "evil.example\r\n10.0.0.1 bank.example",  // a line of its own
      "evil.example\t10.0.0.1",
      "a&b.example",
      "",
      std::string(253, 'a'),
      std::string(254, 'a'),
      "xn--bcher-kva.example",
      "b\xC3\xBC" "cher.example",
      std::string("nul\0.example", 12),
  };
  auto exporter = ExportBlockList(THostsFileExporter::ClassInfo(), file, "127.0.0.1", items);
  // The cast holds because the exporter was created from the hosts file class; it is needed to
  // reach Skipped.
  const auto* hosts = static_cast<const THostsFileExporter*>(exporter.get());
  EXPECT_EQ(hosts->Skipped(), 7);
  EXPECT_EQ(ReadBlockListFile(file),
            "# BEGIN BLOCK LIST\r\n# \"Block list\" - Exported by Vorlex\r\n"
            "127.0.0.1\tads.example.com\r\n127.0.0.1\t" +
                std::string(253, 'a') +
                "\r\n127.0.0.1\txn--bcher-kva.example\r\n# END BLOCK LIST\r\n");
}

TEST(BlockListExporters, HostsFileTakesOnlyAnIPAddress) {
  support_testing::TTempFolder folder;
  const std::string file = folder / "hosts";
  // Near misses: a name, an address with a second line, a part above 255, three parts instead of
  // four, a trailing space, an address with a NUL and more behind it (7 + 1 + 1 = 9 bytes), and an
  // IPv6 address with "::" twice.
  const std::vector<std::string> not_addresses = {"", "localhost", "0.0.0.0\nbank.example", "256.1.1.1", "1.2.3", "0.0.0.0 ",
        std::string("0.0.0.0\0x", 9), "::1::2"};
  for (const std::string& address : not_addresses) {
    SCOPED_TRACE(address);
    auto exporter = TBlockListExporter::CreateExporter(THostsFileExporter::ClassInfo(),
                                                       "Block list", file, address);
    // The address is checked at Begin, not at creation. The exporter stays closed, so the End that
    // follows must neither raise nor write, as the empty folder confirms after the loop.
    EXPECT_THROW(exporter->Begin(), EAdvanced);
    EXPECT_FALSE(exporter->IsOpen());
    exporter->End();
  }
  EXPECT_TRUE(folder.Entries().empty());
  // IPv4 and IPv6 forms, also the mixed one, must appear in the file exactly as given. Each pass
  // replaces the file of the one before.
  for (const std::string address : {"0.0.0.0", "127.0.0.1", "::", "fe80::1", "::ffff:1.2.3.4"}) {
    SCOPED_TRACE(address);
    ExportBlockList(THostsFileExporter::ClassInfo(), file, address, {"ads.example.com"});
    EXPECT_NE(ReadBlockListFile(file).find(address + "\tads.example.com\r\n"), std::string::npos);
  }
}

TEST(BlockListExporters, FailuresLeaveNoFileAndRejectOtherClasses) {
  support_testing::TTempFolder folder;
  // A folder that does not exist: the save raises and nothing is written.
  auto exporter = TBlockListExporter::CreateExporter(
      TISAEnterpriseURLSetExporter::ClassInfo(), "Block list", folder / "missing/list.xml", "");
  // Begin and WriteItem succeed although the folder is missing; the failure shows at End, where
  // the file is saved. The exporter is closed even so, and a second End is quiet.
  exporter->Begin();
  exporter->WriteItem("ads.example.com");
  EXPECT_THROW(exporter->End(), EAdvanced);
  EXPECT_FALSE(exporter->IsOpen());
  EXPECT_NO_THROW(exporter->End());
  EXPECT_TRUE(folder.Entries().empty());

  // Creation itself raises for these two classes, so Begin is never reached.
  EXPECT_THROW(TBlockListExporter::CreateExporter(TISAURLSetExporter::ClassInfo(), "Block list",
                                                  folder / "x.xml", ""),
               EAdvanced);
  EXPECT_THROW(TBlockListExporter::CreateExporter(TAdvObject::ClassInfo(), "Block list",
                                                  folder / "x.xml", ""),
               EAdvanced);
}

}  // namespace
