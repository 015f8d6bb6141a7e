#pragma once

// Registers the foundation's persistent classes with the class factory under
// their own names. Called once at start-up, before anything is loaded and
// before the layers above register theirs; calling it again re-registers the
// same classes.
void RegisterFoundationClasses();
