// The run's environment variables, read from the vector that main received.
//
// Read there, not through the C library's getenv, whose first call costs its lazy binding
// (bench/README.md, "Lazy bindings").
#pragma once

// Keeps the environment vector (null-terminated "NAME=value" strings; null for none) for the
// lookups below.
void keep_environment(char** environment);

// The value of the variable in the kept vector (the first one of the name), or null where it is
// not set.
const char* environment_variable(const char* name);
