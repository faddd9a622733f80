// The floating-point fault's report and exit, for every kind: the bytes on the error device,
// nothing on standard output, the exit code, and where the report stands beside what the
// console wrote before it.
#include "numeric/float_fault.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/console.h"
#include "tests/in_memory/in_memory_run.h"

namespace {

std::string report(const std::string& digits, const std::string& kind_text) {
  return "\r\nLaufzeitfehler M61" + digits + ": MATH\r\n- Gleitkomma-Fehler: " + kind_text;
}

const std::string invalid_report = report("01", "ung\x81ltig\r\n");
const std::string overflow_report = report("04", "\x9A" "berlauf\r\n");

struct fault_case {
  fault_kind kind;
  bool error_is_terminal;
  const char* written_before;  // by the console, before the fault; null for nothing
  int exit_code;
  std::string error_bytes;     // code page 437
};

const fault_case fault_cases[] = {
    {fault_kind::invalid_operation, false, nullptr, 129, invalid_report},
    {fault_kind::overflow, false, nullptr, 132, overflow_report},
    {fault_kind::overflow, true, nullptr, 132, overflow_report},
    // The report goes past the buffer of a redirected stream: what it held follows at the exit.
    {fault_kind::invalid_operation, false, "\t7.00", 129, invalid_report + "\t7.00"},
    // A terminal's write went out when it ended, before the fault.
    {fault_kind::invalid_operation, true, "\t7.00", 129, "\t7.00" + invalid_report},
};

void fault_after_writes(void* context) {
  const auto* c = static_cast<const fault_case*>(context);
  if (c->written_before != nullptr) {
    console_write(console_stream::error, text_view{c->written_before, 5});
  }
  float_fault_exit(c->kind);
}

TEST(FloatFaultExit, Table) {
  for (const fault_case& c : fault_cases) {
    console_flush_all();  // the end of the run before
    reset_memory_devices(false, c.error_is_terminal);
    const int code = static_cast<int>(run_in_memory(fault_after_writes, const_cast<fault_case*>(&c)));
    const text_view error = memory_device_bytes(output_device::standard_error);
    EXPECT_EQ(std::string(error.bytes, error.size), c.error_bytes) << "kind " << int(c.kind);
    EXPECT_EQ(memory_device_bytes(output_device::standard_output).size, 0u);
    EXPECT_EQ(code, c.exit_code);
  }
}

}  // namespace
