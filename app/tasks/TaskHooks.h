#pragma once

// The batch tasks' part in the application: the tasks, task and result
// modules, the look-up of "-Task" requests and their queue.

struct TModuleHooks;
class TTallador;
class TTasksModule;
class TResultModule;
class TTaskModule;

void InstallTaskHooks(TModuleHooks& hooks);

// The application's modules of these kinds; nullptr when absent.
TTasksModule* TasksModuleOf(const TTallador& app);
TResultModule* ResultModuleOf(const TTallador& app);
TTaskModule* TaskModuleOf(const TTallador& app);
