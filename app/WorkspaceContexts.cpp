/*
 * Asks the borrowed modules at each call and keeps no document pointer; the conversion to
 * TProfilerSource needs the module's full type.
 */
#include "app/WorkspaceContexts.h"

#include "app/modules/AliasesModules.h"
#include "app/modules/ProfilesModules.h"

TCatalogue* TWorkspaceContext::ApplicationCatalogue() { return &aliases_.Catalogue(); }

TProfiles* TWorkspaceContext::ApplicationProfiles() { return &profiles_.Profiles(); }

TProfilerSource& TWorkspaceContext::SharedProfiler() { return profiles_; }
