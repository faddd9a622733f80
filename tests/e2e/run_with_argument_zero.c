/* Runs PROGRAM with ARGUMENT0 as its argument 0 and the ARGUMENTS after it, as the Windows
 * counterpart of exec: CreateProcess takes the program and its command line apart, so the
 * command line's first word can be any text. Exits with the program's exit code. */
#include <stdio.h>
#include <stdlib.h>
#include <wchar.h>
#include <windows.h>
#include <shellapi.h>

/* Appends one argument quoted as the C run time's parser reads it back. */
static wchar_t* append_quoted(wchar_t* out, const wchar_t* argument) {
  *out++ = L' ';
  *out++ = L'"';
  for (const wchar_t* p = argument;; ++p) {
    size_t backslashes = 0;
    while (*p == L'\\') {
      ++backslashes;
      ++p;
    }
    if (*p == L'\0') {
      /* Backslashes before the closing quote are doubled. */
      for (size_t i = 0; i < 2 * backslashes; ++i) *out++ = L'\\';
      break;
    }
    if (*p == L'"') {
      for (size_t i = 0; i < 2 * backslashes + 1; ++i) *out++ = L'\\';
    } else {
      for (size_t i = 0; i < backslashes; ++i) *out++ = L'\\';
    }
    *out++ = *p;
  }
  *out++ = L'"';
  return out;
}

int main(void) {
  int count = 0;
  wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  if (arguments == NULL || count < 3) {
    fputs("usage: run_with_argument_zero PROGRAM ARGUMENT0 [ARGUMENTS...]\n", stderr);
    return 2;
  }
  size_t length = wcslen(arguments[2]) + 3;
  for (int i = 3; i < count; ++i) length += 2 * wcslen(arguments[i]) + 4;
  wchar_t* command_line = calloc(length + 1, sizeof *command_line);
  if (command_line == NULL) return 2;
  /* Argument 0 is read up to the next quote, without any escapes. */
  wchar_t* out = command_line;
  *out++ = L'"';
  for (const wchar_t* p = arguments[2]; *p != L'\0'; ++p) *out++ = *p;
  *out++ = L'"';
  for (int i = 3; i < count; ++i) out = append_quoted(out, arguments[i]);
  *out = L'\0';

  STARTUPINFOW startup = {0};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {0};
  if (!CreateProcessW(arguments[1], command_line, NULL, NULL, TRUE, 0, NULL, NULL, &startup,
                      &process)) {
    fprintf(stderr, "CreateProcess failed: %lu\n", GetLastError());
    return 127;
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(process.hProcess, &code);
  return (int)code;
}
