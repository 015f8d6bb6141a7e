/*
 * Hands a factory the class descriptions of the dictionaries, storages and their inputs, then
 * those of the storage names. Nothing collects classes by itself, so a new one has to be entered
 * in a list by hand; the base TBaseReference is not entered.
 */
#include "model/ModelClasses.h"

#include "foundation/persistence/AdvFactories.h"
#include "model/storage/MultiReferences.h"
#include "model/storage/References.h"
#include "model/storage/StorageLists.h"
#include "model/storage/StorageNames.h"
#include "model/storage/Storages.h"

void RegisterStorageClasses(TAdvFactory& factory) {
  factory.RegisterArray({&TStringReferences::ClassInfo(), &TCardinalReferences::ClassInfo(),
                         &TReferenceHashable::ClassInfo(), &TReference::ClassInfo(),
                         &TIPReference::ClassInfo(), &TMultiReference::ClassInfo(),
                         &TStorages::ClassInfo(), &TStorage::ClassInfo(),
                         &TStorageInputs::ClassInfo()});
  factory.RegisterArray({&TStorageName::ClassInfo(), &TStorageNameSelect::ClassInfo(),
                         &TStorageNames::ClassInfo(), &TStorageNameSelects::ClassInfo()});
}
