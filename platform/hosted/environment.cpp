// The environment variables from main's vector.
#include "platform/environment.h"

namespace {

char** kept_environment;  // null until main keeps one

// The value where the entry is "name=value", else null.
const char* value_if_named(const char* entry, const char* name) {
  while (*name != '\0' && *entry == *name) {
    ++entry;
    ++name;
  }
  return *name == '\0' && *entry == '=' ? entry + 1 : nullptr;
}

}  // namespace

void keep_environment(char** environment) { kept_environment = environment; }

const char* environment_variable(const char* name) {
  if (kept_environment == nullptr) return nullptr;
  for (char** entry = kept_environment; *entry != nullptr; ++entry) {
    if (const char* const value = value_if_named(*entry, name)) return value;
  }
  return nullptr;
}
