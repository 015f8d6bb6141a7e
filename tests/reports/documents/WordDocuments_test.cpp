/*
 * Writes a format 5 document into a temporary folder and checks that it is one ASCII XML file that
 * names no stylesheet or template. CopyTo must then reproduce it byte for byte, and raise
 * EAdvanced when the target cannot be made.
 */
#include "reports/documents/WordDocuments.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/foundation/support/FileTesting.h"
#include "tests/reports/documents/DocumentTesting.h"
#include "tests/reports/documents/WordTesting.h"

namespace {

using documents_testing::FolderFiles;
using documents_testing::HaveXmllint;
using documents_testing::RunCommand;
using support_testing::ReadWholeFile;

class WordDocuments : public ::testing::Test {
 protected:
  // Declared first because the initialisers below make their folders and the logo inside it.
  support_testing::TTempFolder folder_;
  std::string reports_ = folder_.MakeFolder("reports/");
  std::string styles_ = folder_.MakeFolder("styles/");
  std::string logo_ = documents_testing::WriteImageFile(folder_ / "logo.png", "PNG");
};

TEST_F(WordDocuments, AnXmlDocumentIsOneFileWithoutAStylesheetAndCopies) {
  TRef<TDocument> document = CreateDocument(5);
  document->SetFileName(reports_ + "Sales.doc");
  document->SetStylesFolder(styles_);
  document->Open();
  EXPECT_EQ(document->Writer()->FileName(), "Sales.doc");
  EXPECT_EQ(document->Writer()->StyleSheet(), "");
  document->Close();
  // The script opens and closes the document again under the same name, so the folder still holds
  // one file.
  word_testing::WriteWordScript(*document, logo_);
  EXPECT_EQ(FolderFiles(reports_), (std::vector<std::string>{"Sales.doc"}));
  const std::string text = ReadWholeFile(reports_ + "Sales.doc");
  EXPECT_TRUE(text.starts_with("<?xml version=\"1.0\" encoding=\"ASCII\""));
  EXPECT_EQ(text.find(".css"), std::string::npos);
  EXPECT_EQ(text.find(".dot"), std::string::npos);

  // Neither copies nor copies/new exists yet; CopyTo has to make both.
  document->CopyTo(folder_ / "copies/new/Weekly.doc");
  EXPECT_EQ(ReadWholeFile(folder_ / "copies/new/Weekly.doc"), text);
  // A file where the folder should be; a folder where the file should be.
  folder_.Write("blocker", "x");
  folder_.MakeFolder("copies/Taken.doc/");
  // The method name tells the two failures apart: Open when the folder cannot be made, Process
  // when the file itself cannot be written.
  for (auto [target, method] : std::vector<std::pair<std::string, std::string>>{
           {folder_ / "blocker/Weekly.doc", "Open"}, {folder_ / "copies/Taken.doc", "Process"}}) {
    SCOPED_TRACE(target);
    try {
      document->CopyTo(target);
      ADD_FAILURE() << "no error";
    } catch (const EAdvanced& e) {
      EXPECT_EQ(e.MethodName(), method);
      if (method == "Open") {
        EXPECT_EQ(e.Reason(), "Target folder could not be created.");
      }
      EXPECT_FALSE(e.Reason().empty());
    }
  }
  // Comes last, so a machine without xmllint has still run every check above.
  if (!HaveXmllint()) GTEST_SKIP() << "xmllint is not installed";
  EXPECT_EQ(RunCommand("xmllint --noout '" + reports_ + "Sales.doc'"), "");
}

}  // namespace
