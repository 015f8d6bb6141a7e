#pragma once

// The storages and input modules in the application's steps: made, wired to
// each other and to the settings, given their folders, loaded and saved
// (ModuleHooks.h), and what the application asks of the storages module.

struct TModuleHooks;

void InstallImportHooks(TModuleHooks& hooks);
