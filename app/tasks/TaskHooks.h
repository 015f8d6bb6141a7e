#pragma once

// The batch tasks' part in the application: the tasks and result modules,
// and the look-up of "-Task" requests.

struct TModuleHooks;
class TTallador;
class TTasksModule;
class TResultModule;

void InstallTaskHooks(TModuleHooks& hooks);

// The application's modules of these kinds; nullptr when absent.
TTasksModule* TasksModuleOf(const TTallador& app);
TResultModule* ResultModuleOf(const TTallador& app);
