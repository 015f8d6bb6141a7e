#include "app/ApplicationContexts.h"

#include "app/Logs.h"

void TApplicationContext::ReportProblem(const std::string& text) { log_.Write(text, 2); }
