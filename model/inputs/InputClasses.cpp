/*
 * Enters the input classes in a factory, so that objects can be made again from the class names in
 * stored files. Two of the classes are entered a second time under the names older files use.
 */
#include "model/ModelClasses.h"

#include "foundation/persistence/AdvFactories.h"
#include "model/inputs/CompressedFiles.h"
#include "model/inputs/Containers.h"
#include "model/inputs/GenericFiles.h"
#include "model/inputs/GenericFolders.h"
#include "model/inputs/Inputs.h"
#include "model/inputs/Issues.h"
#include "model/inputs/MsSqlLayers.h"
#include "model/inputs/MySqlLayers.h"
#include "model/inputs/Periods.h"
#include "model/inputs/SQLServers.h"
#include "model/inputs/SQLTables.h"
#include "model/inputs/ZipContainers.h"

void RegisterInputClasses(TAdvFactory& factory) {
  // An input class added to the model and stored by its name needs an entry here for this factory
  // to make it again.
  factory.RegisterArray({
      &TInput::ClassInfo(),
      &TInputs::ClassInfo(),
      &TInputIssue::ClassInfo(),
      &TInputIssues::ClassInfo(),
      &TIssue::ClassInfo(),
      &TIssues::ClassInfo(),
      &TPeriod::ClassInfo(),
      &TPeriods::ClassInfo(),
      &TGZipFile::ClassInfo(),
      &TBzipFile::ClassInfo(),
      &TZipContainer::ClassInfo(),
      &TZipContained::ClassInfo(),
      &TGenericFolder::ClassInfo(),
      &TGenericFolders::ClassInfo(),
      &TGenericFile::ClassInfo(),
      &TGenericFiles::ClassInfo(),
      &TMsSqlLayer::ClassInfo(),
      &TMySqlLayer::ClassInfo(),
      &TSQLServers::ClassInfo(),
      &TMsSqlServer::ClassInfo(),
      &TMySqlServer::ClassInfo(),
      &TMsSqlHost::ClassInfo(),
      &TMySqlHost::ClassInfo(),
      &TSqlDatabase::ClassInfo(),
      &TSQLTable::ClassInfo(),
      &TSQLTables::ClassInfo(),
  });
  // Older files name the folder and file inputs by their earlier names.
  factory.Register(&TGenericFolder::ClassInfo(), "TFolder");
  // The earlier name only leads to the class: what is made is a TGenericFile, and its Define copes
  // with the older stored form by looking at the type of the next value.
  factory.Register(&TGenericFile::ClassInfo(), "TFile");
  // Containers store their inputs in a contained list.
  factory.Register(&TContained::ClassInfo());
}
