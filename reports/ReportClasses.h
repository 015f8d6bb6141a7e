#pragma once

// Registers every persistent class of the report engine with the class
// factory, so that templates, tasks and documents stored by class name load
// again. Called once at start-up (and by tests), never from a static
// initialiser; a second call does nothing.
void RegisterReportClasses();
