#pragma once

// Registers the application core's persistent classes with the class
// factory (after the foundation, the model and the report engine). Called
// once at start-up and by tests; a second call does nothing.
void RegisterAppClasses();
