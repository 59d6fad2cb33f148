// The main function of every test program. A failing test says what broke in a few lines: the console shows
// its first failures, each cut to a readable length, and counts the others. The XML report keeps them all.

#include <gmock/gmock.h>

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace {

constexpr int kShownFailures = 5;
// A message keeps its start, which says what was compared, and its end, which says where.
constexpr size_t kShownHead = 3072;
constexpr size_t kShownTail = 1024;

std::string Cut(std::string_view message) {
  if (message.size() <= kShownHead + kShownTail) return std::string(message);
  return std::string(message.substr(0, kShownHead)) + "\n... (" + std::to_string(message.size()) +
         " bytes in all) ...\n" + std::string(message.substr(message.size() - kShownTail));
}

// Passes everything on to the console's printer, except the failures beyond the first few of a test.
class BriefFailures final : public testing::TestEventListener {
 public:
  explicit BriefFailures(testing::TestEventListener* printer) : m_printer(printer) {}

  void OnTestPartResult(const testing::TestPartResult& result) override {
    if (!result.failed()) return m_printer->OnTestPartResult(result);
    if (++m_failures > kShownFailures) return;
    m_printer->OnTestPartResult(testing::TestPartResult(result.type(), result.file_name(),
                                                        result.line_number(), Cut(result.message()).c_str()));
  }

  void OnTestStart(const testing::TestInfo& test) override {
    m_failures = 0;
    m_printer->OnTestStart(test);
  }

  void OnTestEnd(const testing::TestInfo& test) override {
    if (m_failures > kShownFailures) {
      std::printf("... and %d more failures, not shown\n", m_failures - kShownFailures);
      std::fflush(stdout);
    }
    m_printer->OnTestEnd(test);
  }

  void OnTestProgramStart(const testing::UnitTest& unit) override { m_printer->OnTestProgramStart(unit); }
  void OnTestIterationStart(const testing::UnitTest& unit, int iteration) override {
    m_printer->OnTestIterationStart(unit, iteration);
  }
  void OnEnvironmentsSetUpStart(const testing::UnitTest& unit) override {
    m_printer->OnEnvironmentsSetUpStart(unit);
  }
  void OnEnvironmentsSetUpEnd(const testing::UnitTest& unit) override {
    m_printer->OnEnvironmentsSetUpEnd(unit);
  }
  void OnTestSuiteStart(const testing::TestSuite& suite) override { m_printer->OnTestSuiteStart(suite); }
  void OnTestCaseStart(const testing::TestCase& suite) override { m_printer->OnTestCaseStart(suite); }
  void OnTestDisabled(const testing::TestInfo& test) override { m_printer->OnTestDisabled(test); }
  void OnTestSuiteEnd(const testing::TestSuite& suite) override { m_printer->OnTestSuiteEnd(suite); }
  void OnTestCaseEnd(const testing::TestCase& suite) override { m_printer->OnTestCaseEnd(suite); }
  void OnEnvironmentsTearDownStart(const testing::UnitTest& unit) override {
    m_printer->OnEnvironmentsTearDownStart(unit);
  }
  void OnEnvironmentsTearDownEnd(const testing::UnitTest& unit) override {
    m_printer->OnEnvironmentsTearDownEnd(unit);
  }
  void OnTestIterationEnd(const testing::UnitTest& unit, int iteration) override {
    m_printer->OnTestIterationEnd(unit, iteration);
  }
  void OnTestProgramEnd(const testing::UnitTest& unit) override { m_printer->OnTestProgramEnd(unit); }

 private:
  std::unique_ptr<testing::TestEventListener> m_printer;
  int m_failures = 0;
};

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleMock(&argc, argv);
  testing::TestEventListeners& listeners = testing::UnitTest::GetInstance()->listeners();
  listeners.Append(new BriefFailures(listeners.Release(listeners.default_result_printer())));
  return RUN_ALL_TESTS();
}
