#pragma once

// The aliases, profiles and browse modules as parts of the application: the
// hooks that make and wire them, and where the rest of the program finds
// them.
//
// Wiring binds the aliases and profiles modules' shared-files guard to the
// application's shared files, and the browse module's support information
// to the application's. The drilldowns of the aliases module wait for the
// drilldown module.
//
// Main thread only.

class TAliasesModule;
class TBrowseModule;
class TProfilesModule;
class TTallador;
struct TModuleHooks;

// Sets the create and wire hooks of the three kinds.
void InstallWorkspaceModuleHooks(TModuleHooks& hooks);

// The application's module of each kind; none when absent.
TAliasesModule* AliasesModuleOf(const TTallador& app);
TProfilesModule* ProfilesModuleOf(const TTallador& app);
TBrowseModule* BrowseModuleOf(const TTallador& app);
